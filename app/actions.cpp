#include "app/actions.h"

namespace ostrel {

namespace {

QKeySequence K(const char* keys) {
    return QKeySequence(QString::fromLatin1(keys));
}

} // namespace

const std::vector<TActionDef>& ActionTable() {
    // clang-format off
    static const std::vector<TActionDef> table = {
        {"FileProjectManager", "File", "&Project Manager...", 2009, {K("Ctrl+N")}, 0, true, -1},
        {"FileExport", "File", "&Export...", 2043, {}, -1, false, -1},
        {"FileExportCsv", "File", "Export Cells as CS&V...", 7434, {}, -1, false, -1},
        {"FileSavePicture", "File", "Save Picture &As...", 7428, {}, -1, false, -1},
        {"FilePrint", "File", "P&rint...", 7429, {}, -1, false, -1},
        {"FileExit", "File", "E&xit", 2010, {K("Alt+F4")}, -1, true, -1},
        {"EditCopy", "Edit", "&Copy", 2011, {K("Ctrl+C")}, -1, false, -1},
        {"EditDelete", "Edit", "&Delete", 2012, {K("Del")}, -1, false, -1},
        {"DataGeological", "Data", "G&eological...", 2013, {}, -1, true, -1},
        {"DataConversionFormulas", "Data", "Conversion &Formulae...", 2014, {}, -1, true, -1},
        {"DataGeometry", "Data", "&Geometry/Geology...", 2015, {}, 1, false, -1},
        {"DataLithology", "Data", "&Lithology...", 2016, {}, 2, false, -1},
        {"DataCoalSeams", "Data", "&Coal Seams...", 2017, {}, 3, false, -1},
        {"DataImportLas", "Data", "&Import LAS Log...", 7427, {}, -1, false, -1},
        {"DataRoofLarge", "Data", "Roof - &Large Longwall", 2020, {K("Ctrl+L")}, -1, false, -1},
        {"DataRoofMedium", "Data", "Roof - &Medium Longwall", 2019, {K("Ctrl+M")}, -1, false, -1},
        {"DataFloor", "Data", "&Floor", 2018, {K("Ctrl+F")}, -1, false, -1},
        {"ViewVertical", "View", "&Vertical Cross-section", 2022, {K("Ctrl+F1"), K("Ctrl+1")}, 12, false, -1},
        {"ViewHorizontal", "View", "&Horizontal Cross-section", 2023, {K("Ctrl+F2"), K("Ctrl+2")}, 13, false, -1},
        {"ViewGoto", "View", "&Goto Cross-section...", 2024, {K("Ctrl+G")}, 11, false, -1},
        {"ViewAnimate", "View", "&Animate to Cross-section...", 2025, {}, -1, false, -1},
        {"ViewZoom", "View", "&Zoom...", 2042, {K("Ctrl+Z")}, 14, false, -1},
        {"DrawSelect", "Draw", "&Select", 2026, {}, 4, false, 0},
        {"DrawHand", "Draw", "&Drag", 2050, {}, 16, false, -1},
        {"DrawLine", "Draw", "&Line", 2027, {}, 5, false, 1},
        {"DrawRectangle", "Draw", "&Rectangle", 2028, {}, 6, false, 2},
        {"DrawBox", "Draw", "B&ox", 2048, {}, 7, false, 9},
        {"DrawEllipse", "Draw", "&Ellipse", 2029, {}, 8, false, 4},
        {"DrawTextBox", "Draw", "Te&xt Box", 2030, {}, 9, false, 6},
        {"DrawHole", "Draw", "&Hole", 2031, {}, 10, false, 8},
        {"DrawGasWell", "Draw", "&Gas Well", 2049, {}, 15, false, 3},
        {"DrawForward", "Draw", "Bring &Forward", 2032, {}, -1, false, -1},
        {"DrawBack", "Draw", "Send &Back", 2033, {}, -1, false, -1},
        {"DrawGrid", "Draw", "&Toggle Grid", 2044, {K("Ctrl+T")}, -1, false, -1},
        {"DrawProperties", "Draw", "&Properties...", 2034, {}, -1, false, -1},
        {"ToolsOptions", "Tools", "&Options...", 2035, {}, -1, false, -1},
        {"WindowArrange", "Window", "&Arrange Icons", 2036, {}, -1, false, -1},
        {"WindowCascade", "Window", "&Cascade", 2037, {}, -1, false, -1},
        {"WindowTileHorizontal", "Window", "Tile &Horizontal", 2038, {}, -1, false, -1},
        {"WindowTileVertical", "Window", "Tile &Vertical", 2039, {}, -1, false, -1},
        {"WindowClose", "Window", "C&lose", 2040, {K("Ctrl+F4")}, -1, false, -1},
        {"HelpContents", "Help", "Help &Contents...", 2047, {K("F1")}, -1, true, -1},
        {"HelpEmail", "Help", "&e-mail to Velmora...", 2045, {}, -1, true, -1},
        {"HelpWebSite", "Help", "Velmora &Web Site...", 2046, {}, -1, true, -1},
        {"HelpAbout", "Help", "&About...", 2041, {}, -1, true, -1},
    };
    // clang-format on
    return table;
}

const TActionDef* FindActionDef(const QString& name) {
    for (const TActionDef& d : ActionTable())
        if (name == QLatin1String(d.Name)) return &d;
    return nullptr;
}

const std::vector<QString>& DrawingToolActions() {
    static const std::vector<QString> names = {
        QStringLiteral("DrawSelect"),    QStringLiteral("DrawHand"), QStringLiteral("DrawLine"),
        QStringLiteral("DrawRectangle"), QStringLiteral("DrawBox"),  QStringLiteral("DrawEllipse"),
        QStringLiteral("DrawTextBox"),   QStringLiteral("DrawHole"), QStringLiteral("DrawGasWell")};
    return names;
}

const std::vector<QString>& AnalysisActions() {
    static const std::vector<QString> names = {QStringLiteral("DataRoofLarge"),
                                               QStringLiteral("DataRoofMedium"), QStringLiteral("DataFloor")};
    return names;
}

const std::vector<QString>& ViewActions() {
    static const std::vector<QString> names = {QStringLiteral("ViewVertical"),
                                               QStringLiteral("ViewHorizontal")};
    return names;
}

QString GlyphPath(int image) {
    static const char* const files[] = {
        "project_manager", "geometry",   "lithology", "coal_seams", "select", "line",
        "rectangle",       "box",        "ellipse",   "text_box",   "hole",   "goto",
        "vertical",        "horizontal", "zoom",      "gas_well",   "hand"};
    if (image < 0 || image >= static_cast<int>(std::size(files))) return QString();
    return QStringLiteral(":/icons/%1.svg").arg(QLatin1String(files[image]));
}

const std::vector<TMenuDef>& MenuTable() {
    static const std::vector<TMenuDef> menus = {
        {"File1", 2001, "&File"},         {"Edit1", 2002, "&Edit"},     {"Data1", 2003, "&Data"},
        {"Analysis1", 2021, "&Analysis"}, {"View1", 2004, "&View"},     {"Draw1", 2005, "D&raw"},
        {"Tools1", 2006, "&Tools"},       {"Window1", 2007, "&Window"}, {"Help1", 2008, "&Help"}};
    return menus;
}

} // namespace ostrel

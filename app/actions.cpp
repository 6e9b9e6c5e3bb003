#include "app/actions.h"

#include "app/main_form.h"

#include <string_view>

namespace ostrel {

namespace {

QKeySequence K(const char* keys) {
    return QKeySequence(QString::fromLatin1(keys));
}

} // namespace

const std::vector<TActionDef>& ActionTable() {
    using F = TMainForm;
    constexpr TEnabledRule Always = TEnabledRule::Always, NotBusy = TEnabledRule::NotBusy,
                           Project = TEnabledRule::NeedsProject, Section = TEnabledRule::NeedsSection,
                           Selection = TEnabledRule::NeedsSelection;
    // Name, category, default caption, text, shortcuts, glyph, tool number, enabled rule, writes to
    // the file, the main window's handler, carried out by the active project window.
    // clang-format off
    static const std::vector<TActionDef> table = {
        {"FileProjectManager", "File", "&Project Manager...", 2009, {K("Ctrl+N")}, 0, -1, NotBusy, false, &F::ShowProjectManager, false},
        {"FileOpenDatabase", "File", "&Open Database...", 6314, {K("Ctrl+O")}, -1, -1, NotBusy, false, &F::OpenDatabase, false},
        {"FileExport", "File", "&Export...", 2043, {}, -1, -1, Section, true, nullptr, true},
        {"FileExportCsv", "File", "Export Cells as CS&V...", 7434, {}, -1, -1, Section, false, nullptr, true},
        {"FileExportVolume", "File", "Export Vol&ume...", 6187, {}, -1, -1, Project, false, nullptr, true},
        {"FileSavePicture", "File", "Save Picture &As...", 6101, {}, -1, -1, Section, false, nullptr, true},
        {"FilePrint", "File", "P&rint...", 6102, {}, -1, -1, Section, false, nullptr, true},
        {"FileExit", "File", "E&xit", 2010, {K("Alt+F4"), K("Ctrl+Q")}, -1, -1, NotBusy, false, &F::Exit, false},
        {"EditCopy", "Edit", "&Copy", 2011, {K("Ctrl+C")}, -1, -1, Project, false, nullptr, true},
        {"EditDelete", "Edit", "&Delete", 2012, {K("Del")}, -1, -1, Selection, true, nullptr, true},
        {"DataGeological", "Data", "G&eological...", 2013, {}, -1, -1, NotBusy, true, &F::ShowGeologySets, false},
        {"DataConversionFormulas", "Data", "Conversion &Formulae...", 2014, {}, -1, -1, NotBusy, true, &F::ShowConversionFormulas, false},
        {"DataGeometry", "Data", "&Geometry/Geology...", 2015, {}, 1, -1, Project, true, nullptr, true},
        {"DataLithology", "Data", "&Lithology...", 2016, {}, 2, -1, Project, true, nullptr, true},
        {"DataCoalSeams", "Data", "&Coal Seams...", 2017, {}, 3, -1, Project, true, nullptr, true},
        {"DataImportLas", "Data", "&Import LAS Log...", 7427, {}, -1, -1, Project, true, nullptr, true},
        {"DataRoofLarge", "Data", "Roof - &Large Longwall", 2020, {K("Ctrl+L")}, -1, -1, Project, false, &F::ChooseAnalysis, true},
        {"DataRoofMedium", "Data", "Roof - &Medium Longwall", 2019, {K("Ctrl+M")}, -1, -1, Project, false, &F::ChooseAnalysis, true},
        {"DataFloor", "Data", "&Floor", 2018, {K("Ctrl+F")}, -1, -1, Project, false, &F::ChooseAnalysis, true},
        {"ViewVertical", "View", "&Vertical Cross-section", 2022, {K("Ctrl+F1"), K("Ctrl+1")}, 12, -1, Project, false, &F::ChooseView, true},
        {"ViewHorizontal", "View", "&Horizontal Cross-section", 2023, {K("Ctrl+F2"), K("Ctrl+2")}, 13, -1, Project, false, &F::ChooseView, true},
        {"ViewAlongPanel", "View", "Along the &Panel", 6212, {K("Ctrl+3")}, -1, -1, Project, false, &F::ChooseView, true},
        {"ViewSeamGas", "View", "&Seam Gas Table", 6100, {}, -1, -1, Project, false, nullptr, true},
        {"ViewGoto", "View", "&Goto Cross-section...", 2024, {K("Ctrl+G")}, 11, -1, Project, false, nullptr, true},
        {"ViewAnimate", "View", "&Animate to Cross-section...", 2025, {}, -1, -1, Project, false, nullptr, true},
        {"ViewZoom", "View", "&Zoom...", 2042, {K("Ctrl+Z")}, 14, -1, Section, false, nullptr, true},
        {"DrawSelect", "Draw", "&Select", 2026, {}, 4, 0, Section, false, &F::ChooseDrawingTool, false},
        {"DrawHand", "Draw", "&Drag", 2050, {}, 16, -1, Section, false, &F::ChooseDrawingTool, false},
        {"DrawLine", "Draw", "&Line", 2027, {}, 5, 1, Section, true, &F::ChooseDrawingTool, false},
        {"DrawRectangle", "Draw", "&Rectangle", 2028, {}, 6, 2, Section, true, &F::ChooseDrawingTool, false},
        {"DrawBox", "Draw", "B&ox", 2048, {}, 7, 9, Section, true, &F::ChooseDrawingTool, false},
        {"DrawEllipse", "Draw", "&Ellipse", 2029, {}, 8, 4, Section, true, &F::ChooseDrawingTool, false},
        {"DrawTextBox", "Draw", "Te&xt Box", 2030, {}, 9, 6, Section, true, &F::ChooseDrawingTool, false},
        {"DrawHole", "Draw", "&Hole", 2031, {}, 10, 8, Section, true, &F::ChooseDrawingTool, false},
        {"DrawGasWell", "Draw", "&Gas Well", 2049, {}, 15, 3, Section, true, &F::ChooseDrawingTool, false},
        {"DrawForward", "Draw", "Bring &Forward", 2032, {}, -1, -1, Selection, true, nullptr, true},
        {"DrawBack", "Draw", "Send &Back", 2033, {}, -1, -1, Selection, true, nullptr, true},
        {"DrawGrid", "Draw", "&Toggle Grid", 2044, {K("Ctrl+T")}, -1, -1, Section, false, nullptr, true},
        {"DrawProperties", "Draw", "&Properties...", 2034, {}, -1, -1, Section, true, nullptr, true},
        {"ToolsOptions", "Tools", "&Options...", 2035, {}, -1, -1, Project, true, nullptr, true},
        {"WindowArrange", "Window", "&Arrange Icons", 2036, {}, -1, -1, Project, false, &F::ArrangeIcons, false},
        {"WindowCascade", "Window", "&Cascade", 2037, {}, -1, -1, Project, false, &F::CascadeWindows, false},
        {"WindowTileHorizontal", "Window", "Tile &Horizontal", 2038, {}, -1, -1, Project, false, &F::TileHorizontally, false},
        {"WindowTileVertical", "Window", "Tile &Vertical", 2039, {}, -1, -1, Project, false, &F::TileVertically, false},
        {"WindowClose", "Window", "C&lose", 2040, {K("Ctrl+F4"), K("Ctrl+W")}, -1, -1, Project, false, &F::CloseWindow, false},
        {"HelpContents", "Help", "Help &Contents...", 2047, {K("F1")}, -1, -1, NotBusy, false, &F::ShowHelpContents, false},
        {"HelpEmail", "Help", "&e-mail to Velmora...", 2045, {}, -1, -1, NotBusy, false, &F::WriteEMail, false},
        {"HelpWebSite", "Help", "Velmora &Web Site...", 2046, {}, -1, -1, NotBusy, false, &F::OpenWebSite, false},
        {"HelpAbout", "Help", "&About...", 2041, {}, -1, -1, Always, false, &F::ShowAbout, false},
    };
    // clang-format on
    return table;
}

const TActionDef* FindActionDef(const QString& name) {
    for (const TActionDef& d : ActionTable())
        if (name == QLatin1String(d.Name)) return &d;
    return nullptr;
}

bool CommandEnabled(const TActionDef& command, const TCommandContext& context) {
    const TProjectWindowState* active = context.Active;
    if (command.Writes && (context.ReadOnlyFile || (active && active->ViewOnly))) return false;
    if (command.Rule == TEnabledRule::Always) return true;
    if (active && active->Busy) return false;
    // A page without drawables: nothing to draw, pick, zoom or export into the database.
    if (active && !active->DrawablesPage &&
        (command.Category == std::string_view("Draw") || command.Name == std::string_view("ViewZoom") ||
         command.Name == std::string_view("EditDelete") || command.Name == std::string_view("FileExport")))
        return false;
    switch (command.Rule) {
    case TEnabledRule::NotBusy:
        return true;
    case TEnabledRule::NeedsProject:
        return context.HasProjectWindow;
    case TEnabledRule::NeedsSection:
        return context.HasProjectWindow && (!active || active->HasSection);
    case TEnabledRule::NeedsSelection:
        return context.HasProjectWindow && (!active || active->HasSelection);
    case TEnabledRule::Always:
        break;
    }
    return true;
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
    static const std::vector<QString> names = {
        QStringLiteral("ViewVertical"), QStringLiteral("ViewHorizontal"), QStringLiteral("ViewAlongPanel")};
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

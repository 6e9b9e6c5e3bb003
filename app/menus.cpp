/*
 * Turns the command table into one shared set of QAction objects and hangs them into the menu bar
 * and the toolbar by name. CreateActions has to run first, since BuildMainMenu and BuildToolBar
 * only look names up in the map it returns; a command shown in both places is therefore one
 * object, and its caption, enabled state or check mark changes in both at once. LocaliseCaptions
 * may follow at any time after that, replacing the default captions in place.
 */
#include "app/menus.h"

#include "app/actions.h"
#include "data/string_table.h"

#include <QActionGroup>
#include <QIcon>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>

#include <string_view>

namespace ostrel {

namespace {

// Reduces a menu caption to tool tip text: "&Open..." becomes "Open". Every ampersand goes, a
// doubled one included, and only three dots at the very end are cut.
QString Plain(QString caption) {
    caption.remove(QLatin1Char('&'));
    if (caption.endsWith(QLatin1String("..."))) caption.chop(3);
    return caption;
}

void SetCaption(QAction* a, const TActionDef& d, const QString& caption) {
    // Qt shows only the primary shortcut beside a menu item. Text after a tab takes that column
    // instead, so a caption "Copy" with Ctrl+C and Ctrl+Ins becomes "Copy", a tab, then "Ctrl+C,
    // Ctrl+Ins".
    if (d.Shortcuts.size() > 1) {
        QStringList keys;
        for (const QKeySequence& k : d.Shortcuts)
            keys << k.toString(QKeySequence::NativeText);
        a->setText(caption + QLatin1Char('\t') + keys.join(QStringLiteral(", ")));
    } else {
        a->setText(caption);
    }
    // No status tip: it would cover the status bar panels that project windows write.
    a->setToolTip(Plain(caption));
}

} // namespace

// Each name must match a row of the command table, because the actions are found by it. The empty
// name closing Data1 sets off the analysis submenu that BuildMainMenu appends there.
const std::vector<TMenuItems>& MenuItems() {
    static const std::vector<TMenuItems> items = {
        {"File1",
         {"FileProjectManager", "FileOpenDatabase", "", "FileExport", "FileExportCsv", "FileExportVolume", "",
          "FileSavePicture", "FilePrint", "", "FileExit"}},
        {"Edit1", {"EditCopy", "", "EditDelete"}},
        {"Data1",
         {"DataGeological", "DataConversionFormulas", "", "DataGeometry", "DataLithology", "DataCoalSeams",
          "DataImportLas", ""}},
        {"Analysis1", {"DataRoofLarge", "DataRoofMedium", "DataFloor"}},
        {"View1",
         {"ViewVertical", "ViewHorizontal", "ViewAlongPanel", "ViewSeamGas", "", "ViewGoto", "ViewAnimate",
          "", "ViewZoom"}},
        {"Draw1",
         {"DrawSelect", "DrawHand", "DrawLine", "DrawRectangle", "DrawBox", "DrawEllipse", "DrawTextBox",
          "DrawHole", "DrawGasWell", "", "DrawForward", "DrawBack", "", "DrawGrid", "", "DrawProperties"}},
        {"Tools1", {"ToolsOptions"}},
        {"Window1",
         {"WindowArrange", "WindowCascade", "WindowTileHorizontal", "WindowTileVertical", "WindowClose"}},
        {"Help1", {"HelpContents", "", "HelpWebSite", "HelpEmail", "", "HelpAbout"}},
    };
    return items;
}

const QStringList& ToolBarItems() {
    static const QStringList items = [] {
        // The drawing tools come from the same list that CreateActions groups, so a tool added
        // there gets its button and its radio behaviour together.
        QStringList names = {"FileProjectManager", "", "DataGeometry", "DataLithology", "DataCoalSeams", ""};
        for (const QString& n : DrawingToolActions())
            names << n;
        names << ""
              << "ViewGoto"
              << "ViewZoom";
        return names;
    }();
    return items;
}

TActionMap CreateActions(QWidget* parent) {
    TActionMap actions;
    for (const TActionDef& d : ActionTable()) {
        auto* a = new QAction(parent);
        a->setObjectName(QLatin1String(d.Name));
        SetCaption(a, d, QString::fromUtf8(d.DefaultCaption));
        a->setShortcuts(d.Shortcuts);
        // The shortcuts work while the window holding the action's parent is active, whichever
        // child has the focus.
        a->setShortcutContext(Qt::WindowShortcut);
        const QString glyph = GlyphPath(d.Image);
        if (!glyph.isEmpty()) a->setIcon(QIcon(glyph));
        actions.insert(QLatin1String(d.Name), a);
    }
    // Shown or hidden beside the section, per user.
    actions.value(QStringLiteral("ViewSeamGas"))->setCheckable(true);
    // This has to follow the loop above, as the grouped names are looked up among the actions just
    // made.
    for (const auto* group : {&DrawingToolActions(), &AnalysisActions(), &ViewActions()}) {
        // The group makes menus draw radio marks; the checked states are kept by hand (CheckInGroup),
        // and the group agrees with them.
        auto* radio = new QActionGroup(parent);
        radio->setExclusionPolicy(QActionGroup::ExclusionPolicy::Exclusive);
        for (const QString& n : *group) {
            actions.value(n)->setCheckable(true);
            radio->addAction(actions.value(n));
        }
    }
    return actions;
}

TMenuMap BuildMainMenu(QMenuBar* bar, const TActionMap& actions) {
    TMenuMap menus;
    // All menus are made before any is filled: Data1 takes in Analysis1, which stands after it in
    // MenuItems.
    for (const TMenuDef& m : MenuTable()) {
        auto* menu = new QMenu(QString::fromUtf8(m.DefaultCaption), bar);
        menu->setObjectName(QLatin1String(m.Name));
        menus.insert(QLatin1String(m.Name), menu);
    }
    for (const TMenuItems& m : MenuItems()) {
        QMenu* menu = menus.value(QLatin1String(m.Menu));
        for (const QString& n : m.Items) {
            if (n.isEmpty())
                menu->addSeparator();
            else
                menu->addAction(actions.value(n));
        }
        // The analysis choice is a submenu at the end of the Data menu.
        if (m.Menu == std::string_view("Data1")) menu->addMenu(menus.value(QStringLiteral("Analysis1")));
    }
    // Analysis1 is left out here because it is reached through the Data menu.
    for (const char* top : {"File1", "Edit1", "Data1", "View1", "Draw1", "Tools1", "Window1", "Help1"})
        bar->addMenu(menus[QLatin1String(top)]);
    return menus;
}

void BuildToolBar(QToolBar* toolBar, const TActionMap& actions) {
    toolBar->setObjectName(QStringLiteral("ToolBar1"));
    toolBar->setMovable(false);
    toolBar->setIconSize(QSize(20, 20));
    for (const QString& n : ToolBarItems()) {
        if (n.isEmpty())
            toolBar->addSeparator();
        else
            toolBar->addAction(actions.value(n));
    }
    // The buttons exist only once their actions are added, hence a second pass. A separator's
    // widget is no QToolButton, so the cast skips it.
    for (QAction* a : toolBar->actions())
        if (auto* b = qobject_cast<QToolButton*>(toolBar->widgetForAction(a))) {
            b->setAutoRaise(true);
            b->setFixedSize(27, 26);
        }
}

// Can be repeated, for instance after a language change: SetCaption builds the text anew from the
// bare caption, so shortcut lists do not pile up. Menus and actions absent from the maps are
// passed over.
void LocaliseCaptions(const TActionMap& actions, const TMenuMap& menus) {
    for (const TMenuDef& m : MenuTable())
        if (QMenu* menu = menus.value(QLatin1String(m.Name)))
            menu->setTitle(GetStringTableText(m.TextID, false));
    for (const TActionDef& d : ActionTable())
        if (QAction* a = actions.value(QLatin1String(d.Name)))
            SetCaption(a, d, GetStringTableText(d.TextID, false));
}

} // namespace ostrel

// The command table: every command name in use is one of its rows, and one rule gives every command's
// enabled state in the main window's and the active project window's states.

#include "app/actions.h"
#include "app/command_check.h"
#include "app/menus.h"
#include "desktop_fixture.h"

#include <QMenu>
#include <QToolBar>

#include <map>

namespace ostrel {

namespace {

QStringList Named(const QList<QAction*>& actions) {
    QStringList names;
    for (const QAction* a : actions)
        if (!a->isSeparator() && !a->menu()) names << a->objectName();
    return names;
}

QStringList Commands(const QStringList& items) {
    QStringList names;
    for (const QString& n : items)
        if (!n.isEmpty()) names << n;
    return names;
}

TEST_F(DesktopTest, EveryCommandNameInUseIsARowOfTheCommandTableWithItsHandler) {
    CreateWindows();
    auto row = [](const QString& name) { return FindActionDef(name); };
    // What the menus and the toolbar were built with is what they hold: no name was dropped.
    for (const TMenuItems& m : MenuItems()) {
        const QStringList built = Named(MainForm->Menus.value(QLatin1String(m.Menu))->actions());
        EXPECT_EQ(built, Commands(m.Items)) << m.Menu;
        for (const QString& n : built)
            EXPECT_TRUE(row(n)) << m.Menu << " " << n.toStdString();
    }
    const QStringList toolBar = Named(MainForm->ToolBar1->actions());
    EXPECT_EQ(toolBar, Commands(ToolBarItems()));
    for (const QString& n : toolBar)
        EXPECT_TRUE(row(n)) << n.toStdString();
    for (const auto* group : {&DrawingToolActions(), &AnalysisActions(), &ViewActions()})
        for (const QString& n : *group)
            EXPECT_TRUE(row(n) && MainForm->Action(n)->isCheckable()) << n.toStdString();
    for (const char* n : kProjectWindowCheckedCommands)
        EXPECT_TRUE(row(QLatin1String(n)) && MainForm->Action(QLatin1String(n))->isCheckable()) << n;
    // The project window's handlers and the rows dispatched to it are the same commands.
    QStringList handled = ProjectWindowCommandNames();
    QStringList dispatched;
    for (const TActionDef& d : ActionTable()) {
        EXPECT_TRUE(d.Main || d.ProjectWindow) << d.Name << " has no handler";
        if (d.ProjectWindow) dispatched << QLatin1String(d.Name);
    }
    handled.sort();
    dispatched.sort();
    EXPECT_EQ(handled, dispatched);
    EXPECT_EQ(CommandTableFaults(), QStringList());
}

// The states the enabled rules are checked in, in the order of the expectations below.
struct TState {
    const char* Name;
    bool HasProjectWindow;
    bool ReadOnlyFile;
    bool HasActive;
    TProjectWindowState Active;
};
const TState kStates[] = {
    {"no project window", false, false, false, {}},
    {"project window, nothing computed", true, false, true, {false, false, false, false}},
    {"busy", true, false, true, {true, true, true, false}},
    {"section computed", true, false, true, {false, true, false, false}},
    {"selection", true, false, true, {false, true, true, false}},
    {"view-only project", true, false, true, {false, true, true, true}},
    {"read-only file, no project window", false, true, false, {}},
    {"read-only file, section and selection", true, true, true, {false, true, true, false}},
};

// One character per state of kStates: 1 enabled, 0 disabled.
const std::map<QString, const char*> kExpected = {
    {"FileProjectManager", "11011111"},
    {"FileOpenDatabase", "11011111"},
    {"FileExport", "00011000"},
    {"FileExportCsv", "00011101"},
    {"FileSavePicture", "00011101"},
    {"FilePrint", "00011101"},
    {"FileExit", "11011111"},
    {"EditCopy", "01011101"},
    {"EditDelete", "00001000"},
    {"DataGeological", "11011000"},
    {"DataConversionFormulas", "11011000"},
    {"DataGeometry", "01011000"},
    {"DataLithology", "01011000"},
    {"DataCoalSeams", "01011000"},
    {"DataImportLas", "01011000"},
    {"DataRoofLarge", "01011101"},
    {"DataRoofMedium", "01011101"},
    {"DataFloor", "01011101"},
    {"ViewVertical", "01011101"},
    {"ViewHorizontal", "01011101"},
    {"ViewSeamGas", "01011101"},
    {"ViewAlongPanel", "01011101"},
    {"ViewGoto", "01011101"},
    {"ViewAnimate", "01011101"},
    {"ViewZoom", "00011101"},
    {"DrawSelect", "00011101"},
    {"DrawHand", "00011101"},
    {"DrawLine", "00011000"},
    {"DrawRectangle", "00011000"},
    {"DrawBox", "00011000"},
    {"DrawEllipse", "00011000"},
    {"DrawTextBox", "00011000"},
    {"DrawHole", "00011000"},
    {"DrawGasWell", "00011000"},
    {"DrawForward", "00001000"},
    {"DrawBack", "00001000"},
    {"DrawGrid", "00011101"},
    {"DrawProperties", "00011000"},
    {"ToolsOptions", "01011000"},
    {"WindowArrange", "01011101"},
    {"WindowCascade", "01011101"},
    {"WindowTileHorizontal", "01011101"},
    {"WindowTileVertical", "01011101"},
    {"WindowClose", "01011101"},
    {"HelpContents", "11011111"},
    {"HelpEmail", "11011111"},
    {"HelpWebSite", "11011111"},
    {"HelpAbout", "11111111"},
    {"FileExportVolume", "01011101"},
};

TEST(CommandTable, EveryCommandIsEnabledByItsRuleInEachState) {
    EXPECT_EQ(kExpected.size(), ActionTable().size())
        << "expectations for commands that are not in the table";
    for (const TActionDef& d : ActionTable()) {
        const auto expected = kExpected.find(QLatin1String(d.Name));
        ASSERT_NE(expected, kExpected.end()) << d.Name << " has no expected states";
        for (std::size_t i = 0; i < std::size(kStates); ++i) {
            const TState& s = kStates[i];
            TCommandContext context;
            context.HasProjectWindow = s.HasProjectWindow;
            context.ReadOnlyFile = s.ReadOnlyFile;
            context.Active = s.HasActive ? &s.Active : nullptr;
            EXPECT_EQ(CommandEnabled(d, context), expected->second[i] == '1')
                << d.Name << " in state " << s.Name;
        }
    }
}

TEST_F(DesktopTest, TheMainWindowEvaluatesTheRulesFromTheActiveWindowsState) {
    CreateWindows();
    ASSERT_TRUE(OpenDemo());
    auto* window = dynamic_cast<TPlaceholderChildForm*>(MainForm->ActiveProjectWindow());
    ASSERT_TRUE(window);
    window->Busy = true;
    MainForm->ScreenActiveFormChange();
    for (const TActionDef& d : ActionTable())
        EXPECT_EQ(MainForm->Action(QLatin1String(d.Name))->isEnabled(), d.Rule == TEnabledRule::Always)
            << d.Name;
    window->Busy = false;
    MainData->Access = schema::TFileAccess::ReadOnly;
    MainForm->ScreenActiveFormChange();
    for (const TActionDef& d : ActionTable())
        EXPECT_EQ(MainForm->Action(QLatin1String(d.Name))->isEnabled(), !d.Writes) << d.Name;
}

} // namespace

} // namespace ostrel

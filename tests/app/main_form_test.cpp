/*
 * Drives the main window through its actions, much as a user would, and checks command states,
 * project windows, closing, captions, layout and the help window. The fixture supplies the
 * windows, the demo project and the database file; project windows are placeholders that record
 * the chosen tool and can pretend to be busy. Tests replace the window factory to provoke
 * failures, and a scoped answerer replies to message boxes and records them. Several tests change
 * the database through a second connection, to reach states the program cannot produce by itself.
 */
#include "app/actions.h"
#include "app/help_window.h"
#include "app/menus.h"
#include "app/settings.h"
#include "data/seed_texts.h"
#include "desktop_fixture.h"
#include "dialogs/geology_sets_form.h"
#include "dialogs/options_form/options_form.h"
#include "placeholder_child_form.h"
#include "platform/db/errors.h"
#include "platform/ui/dialog_runner.h"

#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QScreen>
#include <QTextBrowser>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

namespace ostrel {

using namespace ui;

namespace {

// The commands that need no project window. The order is free, since the test sorts both lists
// before comparing them.
const QStringList kAlwaysEnabled = {
    "FileProjectManager", "FileOpenDatabase", "FileExit",  "DataGeological", "DataConversionFormulas",
    "HelpContents",       "HelpWebSite",      "HelpEmail", "HelpAbout"};

QStringList Enabled(const TMainForm& form) {
    QStringList names;
    for (const TActionDef& d : ActionTable())
        if (form.Action(QLatin1String(d.Name))->isEnabled()) names << QLatin1String(d.Name);
    return names;
}

// Returns the names in the order of the group. Comparing the result with a list of one name
// therefore proves both that this action is checked and that no other in the group is.
QStringList Checked(const TMainForm& form, const std::vector<QString>& group) {
    QStringList names;
    for (const QString& n : group)
        if (form.Action(n)->isChecked()) names << n;
    return names;
}

// Null when no project window is active or the active one is of another type, so callers open a
// project first.
TPlaceholderChildForm* Placeholder(TMainForm& form) {
    return dynamic_cast<TPlaceholderChildForm*>(form.ActiveProjectWindow());
}

TEST_F(DesktopTest, OnlyTheAlwaysCommandsAreEnabledWithoutAProjectWindow) {
    CreateWindows();
    QStringList always = kAlwaysEnabled;
    always.sort();
    QStringList enabled = Enabled(*MainForm);
    enabled.sort();
    EXPECT_EQ(enabled, always);
    ASSERT_TRUE(OpenDemo());
    // Enabled gives at most one name for each entry of the table, so equal sizes mean that every
    // command is enabled.
    EXPECT_EQ(Enabled(*MainForm).size(), static_cast<qsizetype>(ActionTable().size()));
    // Closing the last project window must disable the commands again, not just leave them as they
    // were while it was open.
    Action("WindowClose")->trigger();
    enabled = Enabled(*MainForm);
    enabled.sort();
    EXPECT_EQ(enabled, always);
}

TEST_F(DesktopTest, DrawingToolsAreOneRadioGroupAndTheToolbarShowsOnlyTheirButtonDown) {
    CreateWindows();
    ASSERT_TRUE(OpenDemo());
    EXPECT_EQ(Checked(*MainForm, DrawingToolActions()), QStringList{"DrawSelect"});
    Action("DrawBox")->trigger();
    // The action must also reach the window: its tool number is checked along with the mark on the
    // command.
    EXPECT_EQ(Placeholder(*MainForm)->DrawingTool, 9);
    Action("DrawLine")->trigger();
    EXPECT_EQ(Checked(*MainForm, DrawingToolActions()), QStringList{"DrawLine"});
    EXPECT_EQ(Placeholder(*MainForm)->DrawingTool, 1);
    // Triggering a checkable action normally toggles it, and a second trigger would then leave the
    // group with nothing checked.
    Action("DrawLine")->trigger(); // again: stays down
    EXPECT_EQ(Checked(*MainForm, DrawingToolActions()), QStringList{"DrawLine"});
    for (const QString& n : DrawingToolActions()) {
        // The toolbar makes its own button for an action, so the button's state is checked apart
        // from the action's.
        auto* button = qobject_cast<QToolButton*>(MainForm->ToolBar1->widgetForAction(MainForm->Action(n)));
        ASSERT_NE(button, nullptr) << n.toStdString();
        EXPECT_EQ(button->isChecked(), n == QLatin1String("DrawLine")) << n.toStdString();
    }
    Action("DrawHand")->trigger(); // the drag tool is the window's too, so that the marks follow it
    EXPECT_EQ(Checked(*MainForm, DrawingToolActions()), QStringList{"DrawHand"});
    EXPECT_EQ(Placeholder(*MainForm)->DrawingTool, -1);
}

TEST_F(DesktopTest, AnalysisAndViewCommandsAreRadioGroupsIncludingTheMediumModel) {
    CreateWindows();
    ASSERT_TRUE(OpenDemo());
    EXPECT_EQ(Checked(*MainForm, AnalysisActions()), QStringList{"DataRoofLarge"});
    // The list leaves the starting choice, returns to it, and triggers DataRoofMedium twice, so
    // that a repeated choice is seen to stay checked.
    const struct {
        const char* Execute;
        const char* Checked;
    } steps[] = {{"DataFloor", "DataFloor"},
                 {"DataRoofLarge", "DataRoofLarge"},
                 {"DataRoofMedium", "DataRoofMedium"},
                 {"DataRoofMedium", "DataRoofMedium"},
                 {"DataFloor", "DataFloor"}};
    for (const auto& s : steps) {
        Action(s.Execute)->trigger();
        EXPECT_EQ(Checked(*MainForm, AnalysisActions()), QStringList{QLatin1String(s.Checked)}) << s.Execute;
    }
    // The medium model is a visible choice of the Analysis submenu.
    EXPECT_TRUE(
        MainForm->Menus.value(QStringLiteral("Analysis1"))->actions().contains(Action("DataRoofMedium")));
    EXPECT_TRUE(Action("DataRoofMedium")->isVisible());
    EXPECT_TRUE(Action("DataRoofMedium")->isEnabled());

    EXPECT_EQ(Checked(*MainForm, ViewActions()), QStringList{"ViewVertical"});
    Action("ViewHorizontal")->trigger();
    EXPECT_EQ(Checked(*MainForm, ViewActions()), QStringList{"ViewHorizontal"});
    // Both shortcuts of the views work and are shown in the menu.
    EXPECT_EQ(Action("ViewVertical")->shortcuts(),
              (QList<QKeySequence>{QKeySequence(QStringLiteral("Ctrl+F1")),
                                   QKeySequence(QStringLiteral("Ctrl+1"))}));
    // Qt menus show the text after a tab in the shortcut column, which is how a second shortcut
    // can be displayed.
    EXPECT_TRUE(Action("ViewVertical")->text().contains(QLatin1Char('\t')));
}

TEST_F(DesktopTest, AProjectIsOpenedOnceWhateverTheLetterCase) {
    CreateWindows();
    ASSERT_TRUE(OpenDemo());
    EXPECT_EQ(MainForm->MdiArea()->currentSubWindow()->windowTitle(), DemoProjectName());
    // Without an answerer the warning would wait for a user. It also records the request, so that
    // text, caption and icon can be checked below.
    TScopedAnswerer answers([](const TMessageRequest&) { return mrOk; });
    // Only the case differs, so an exact comparison would open a second window for the same
    // project.
    const QString other = DemoProjectName().toUpper();
    EXPECT_FALSE(Open(DemoProjectName(), other));
    ASSERT_EQ(answers.Messages().size(), 1u);
    EXPECT_EQ(answers.Messages()[0].Text, MainData->GetStringTableText(206, false));
    // The caption is the name as it was asked for, in capitals, not as the open window shows it.
    EXPECT_EQ(answers.Messages()[0].Caption, other);
    EXPECT_EQ(answers.Messages()[0].Icon, TMessageIcon::Warning);
    EXPECT_EQ(MainForm->ProjectWindowCount(), 1);
}

// A window that cannot be made, or whose project cannot be loaded, is closed and freed.
class TFailingWindow : public TPlaceholderChildForm {
public:
    // The flag belongs to the test and must outlive the window, because the destructor writes to
    // it.
    TFailingWindow(const QString& file, bool* destroyed)
        : TPlaceholderChildForm(file), Destroyed(destroyed) {}
    ~TFailingWindow() override { *Destroyed = true; }
    bool LoadProject(int) override { return false; }
    bool* Destroyed;
};

// Goes through three failures in turn: the window refuses to load, the factory throws, and the
// project's row is gone. After each one OpenProject must report false and leave no project window
// behind.
TEST_F(DesktopTest, AWindowThatCannotLoadItsProjectIsFreedAndOpenProjectFails) {
    CreateWindows();
    bool destroyed = false;
    MainForm->ProjectWindowFactory = [&destroyed](const QString& file) {
        return std::make_unique<TFailingWindow>(file, &destroyed);
    };
    EXPECT_FALSE(OpenDemo());
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(MainForm->ProjectWindowCount(), 0);
    EXPECT_TRUE(MainForm->MdiArea()->subWindowList().isEmpty());
    // A window that failed to load must not leave the commands of a project window enabled.
    EXPECT_FALSE(Action("EditCopy")->isEnabled());

    // Here no window is ever made. The exception has to be caught inside the opening code and
    // turned into a false result, or it would end the test.
    MainForm->ProjectWindowFactory = [](const QString&) -> std::unique_ptr<TProjectWindow> {
        throw EDatabaseError(QStringLiteral("cannot open the project's tables"));
    };
    EXPECT_FALSE(OpenDemo());
    EXPECT_EQ(MainForm->ProjectWindowCount(), 0);

    // The project's row deleted by another connection after the list was read: the locate finds nothing.
    MainForm->ProjectWindowFactory = [](const QString& file) {
        return std::make_unique<TPlaceholderChildForm>(file);
    };
    // Puts the dataset on the project while the row still exists, so that the module has read it
    // before the other connection deletes it.
    ASSERT_TRUE(MainData->PROJECTTbl->Locate(QStringLiteral("Project Name"), DemoProjectName()));
    {
        TConnection other;
        other.Open(File);
        other.ExecuteScript(QStringLiteral("DELETE FROM PROJECT"));
    }
    EXPECT_FALSE(MainForm->OpenProject(DemoProjectName()));
    EXPECT_EQ(MainForm->ProjectWindowCount(), 0);
    EXPECT_TRUE(MainForm->MdiArea()->subWindowList().isEmpty());
}

// Alt+F then a letter reaches one command each: every File command has its own mnemonic.
TEST_F(DesktopTest, EveryFileCommandHasItsOwnMnemonic) {
    CreateWindows();
    QMap<QChar, QString> taken;
    const auto file = std::find_if(MenuItems().begin(), MenuItems().end(),
                                   [](const TMenuItems& m) { return QLatin1String(m.Menu) == "File1"; });
    ASSERT_NE(file, MenuItems().end());
    for (const QString& name : file->Items) {
        if (name.isEmpty()) continue;
        const QString text = MainForm->Action(name)->text();
        // The mnemonic is the letter after the ampersand: in "E&xit" the index is 1 and the key is
        // x. A caption without one gives -1, which the assertion stops before the letter is read.
        const qsizetype amp = text.indexOf(QLatin1Char('&'));
        ASSERT_GE(amp, 0) << name.toStdString();
        // Lower case makes "&P" and "&p" the same key, as they are for the keyboard.
        const QChar key = text.at(amp + 1).toLower();
        EXPECT_FALSE(taken.contains(key)) << name.toStdString() << " and " << taken.value(key).toStdString();
        taken.insert(key, name);
    }
    EXPECT_EQ(taken.value(QLatin1Char('e')), QStringLiteral("FileExport"));
}

TEST_F(DesktopTest, ClosingTheMainWindowWhileAProjectWindowIsBusyKeepsTheProgramRunning) {
    CreateWindows();
    ASSERT_TRUE(OpenDemo());
    MainForm->show();
    Placeholder(*MainForm)->Busy = true;
    std::vector<TMessageRequest> told;
    {
        // The answerer lives only in this block. The second close below, with the window no longer
        // busy, is expected to succeed without a question.
        TScopedAnswerer answer([&](const TMessageRequest& r) {
            told.push_back(r);
            return int(mrOk);
        });
        EXPECT_FALSE(MainForm->close());
    }
    ASSERT_EQ(told.size(), 1u); // why the program stays
    EXPECT_EQ(told[0].Text, MainData->GetStringTableText(6106, false));
    EXPECT_EQ(MainForm->ProjectWindowCount(), 1);
    EXPECT_TRUE(MainForm->isVisible());
    Placeholder(*MainForm)->Busy = false;
    // The same window closes once Busy is cleared, so the earlier refusal came from that flag and
    // left nothing blocking.
    EXPECT_TRUE(MainForm->close());
    EXPECT_EQ(MainForm->ProjectWindowCount(), 0);
}

// A value typed into the geology window and left in its cell is stored when the program exits; one
// that cannot be stored asks, and No keeps the program running with it.
TEST_F(DesktopTest, ExitingStoresTheValueTypedInTheGeologyWindowOrAsks) {
    CreateWindows();
    TDataSet& rocks = *MainData->GEOLOGYTbl;
    // Leaves the cell editor open with the text in it and posts nothing, so the later close has to
    // commit it. Returns the ID of the edited rock, or 0 if the geology window is not there.
    const auto typeIntoFirstRock = [&](const QString& text) {
        MainForm->show();
        Action("DataGeological")->trigger();
        auto* geology = MainForm->findChild<TGeoTblForm*>();
        EXPECT_TRUE(geology && geology->isVisible());
        if (!geology) return 0;
        // The dataset and the grid must stand on the same row: the ID returned below comes from
        // the dataset, while the text goes into row 0 of the grid.
        rocks.First();
        const QModelIndex cell = geology->GeologyGrid->model()->index(0, 0);
        geology->GeologyGrid->setCurrentIndex(cell);
        geology->GeologyGrid->edit(cell);
        if (auto* editor = qobject_cast<QLineEdit*>(geology->GeologyGrid->indexWidget(cell)))
            editor->setText(text);
        return rocks.FieldByName(QStringLiteral("Geology ID"))->AsInteger();
    };
    // Reads the table with SQL, since the dataset could show a value that was typed but not
    // stored. A missing row gives an empty string.
    const auto stored = [&](int id) {
        TStatement st(MainData->ADOConnection1,
                      QStringLiteral("SELECT Description FROM GEOLOGY WHERE [Geology ID] = ?1"));
        st.Bind(1, id);
        return st.Step() ? st.Column(0).toString() : QString();
    };
    const int first = typeIntoFirstRock(QStringLiteral("Coarse sandstone"));
    EXPECT_TRUE(MainForm->close());
    EXPECT_EQ(stored(first), QStringLiteral("Coarse sandstone"));

    const int again = typeIntoFirstRock(QStringLiteral("Fine sandstone"));
    {
        // Deletes the rock while its new text is still in the editor. The row to update no longer
        // exists, so the value cannot be stored and closing has to ask.
        TConnection other;
        other.Open(File);
        TStatement del(other, QStringLiteral("DELETE FROM GEOLOGY WHERE [Geology ID] = ?1"));
        del.BindAll({again});
        del.Step();
    }
    // The answerer captures this by reference, so changing the variable later changes the reply to
    // the next question.
    int answer = mrNo;
    TScopedAnswerer answers([&](const TMessageRequest&) { return answer; });
    EXPECT_FALSE(MainForm->close());
    EXPECT_TRUE(MainForm->isVisible());
    EXPECT_EQ(answers.Messages().size(), 1u);
    // No must keep the typed value: the dataset is still editing, and the user can go on from
    // there.
    EXPECT_EQ(rocks.GetState(), TDataSetState::Edit);
    // Yes gives the value up. The program closes and the dataset is back in browsing, with no edit
    // pending.
    answer = mrYes;
    EXPECT_TRUE(MainForm->close());
    EXPECT_EQ(rocks.GetState(), TDataSetState::Browse);
}

TEST_F(DesktopTest, WindowCommandsTileSideBySideThenOneAboveTheOther) {
    CreateWindows();
    MainForm->show();
    ASSERT_TRUE(OpenDemo());
    // A project opens in one window at most, so a second window needs a second project.
    MainData->PROJECTTbl->Append();
    MainData->PROJECTTbl->FieldByName(QStringLiteral("Project Name"))->SetValue(QStringLiteral("Second"));
    MainData->PROJECTTbl->Post();
    ASSERT_TRUE(Open(QStringLiteral("Second"), QStringLiteral("Second")));
    const QList<QMdiSubWindow*> subs = MainForm->MdiArea()->subWindowList();
    ASSERT_EQ(subs.size(), 2);
    Action("WindowTileVertical")->trigger();
    EXPECT_EQ(subs[0]->y(), subs[1]->y());
    // The right edge of the first window may touch the second but not overlap it. With x 0 and
    // width 400, a neighbour at 400 passes, because 400 < 401, and one at 399 fails.
    EXPECT_LT(subs[0]->x() + subs[0]->width(), subs[1]->x() + 1);
    Action("WindowTileHorizontal")->trigger();
    EXPECT_EQ(subs[0]->x(), subs[1]->x());
    // The same rule turned by a quarter: equal left edges, and the lower edge of the first window
    // no further down than the top of the second.
    EXPECT_LT(subs[0]->y() + subs[0]->height(), subs[1]->y() + 1);
    // Closing the main window closes every project window.
    EXPECT_TRUE(MainForm->close());
    EXPECT_EQ(MainForm->ProjectWindowCount(), 0);
}

TEST_F(DesktopTest, CaptionsFollowTheChosenLanguage) {
    AddSecondLanguage(File);
    // The language and its texts are in place before the windows are created, so the captions are
    // checked as they come out of the start, without a switch of language.
    SetLanguageSetting(2);
    CreateWindows();
    EXPECT_EQ(MainForm->windowTitle(), QStringLiteral("Ostrel v1.0 (de)"));
    EXPECT_EQ(MainForm->Menus.value(QStringLiteral("File1"))->title(), QStringLiteral("&Datei"));
    EXPECT_EQ(MainForm->Menus.value(QStringLiteral("Analysis1"))->title(), QStringLiteral("&Analyse"));
    for (const TActionDef& d : ActionTable()) {
        // Cuts off the shortcut that may follow a tab, so that only the caption is compared with
        // the string table.
        const QString caption =
            MainForm->Action(QLatin1String(d.Name))->text().section(QLatin1Char('\t'), 0, 0);
        EXPECT_EQ(caption, MainData->GetStringTableText(d.TextID, false)) << d.Name;
        EXPECT_NE(caption, QStringLiteral("undef")) << d.Name;
        // Being equal to the table's text is not enough, as the table could still hold the English
        // one; the caption must also differ from the built-in default.
        EXPECT_NE(caption, QString::fromUtf8(d.DefaultCaption)) << d.Name;
    }
    // The options dialog's seam gas settings, the newest captions of a dialog, are translated too.
    const auto english = [](int id) {
        for (int i = 0; i < kEnglishTextCount; ++i)
            if (kEnglishTexts[i].Identifier == id) return QString::fromUtf8(kEnglishTexts[i].Text);
        return QString();
    };
    // The options form is found as a child of the main window without being opened, so its
    // captions must be set when it is created.
    const auto* options = MainForm->findChild<TOptionsForm*>();
    ASSERT_NE(options, nullptr);
    for (const auto& [caption, id] : {std::pair{options->SeamGasGroup->title(), 7624},
                                      {options->RelaxationThresholdLbl->text(), 7625},
                                      {options->CoalDensityLbl->text(), 7626}}) {
        EXPECT_EQ(caption, MainData->GetStringTableText(id, false)) << id;
        EXPECT_NE(caption, QStringLiteral("undef")) << id;
        EXPECT_NE(caption, english(id)) << id;
    }
    EXPECT_NE(MainData->GetStringTableText(7627, false), QStringLiteral("undef"));
}

TEST_F(DesktopTest, MainWindowStartsOnMostOfTheScreenAndThenRemembersItsSize) {
    CreateWindows();
    const QSize free = QGuiApplication::primaryScreen()->availableGeometry().size();
    // Expects nine tenths of the free screen, at least 641 by 480, but no more than the screen
    // has. A free width of 1920 gives 1728; 700 gives 641, since 630 is too small; 600 gives 600.
    EXPECT_GE(MainForm->width(), std::min(free.width(), std::max(641, free.width() * 9 / 10)));
    EXPECT_GE(MainForm->height(), std::min(free.height(), std::max(480, free.height() * 9 / 10)));
    const int widths[] = {250, 250, 75, 50};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(MainForm->StatusPanel(i)->width(), widths[i]) << i;
    MainForm->show();
    MainForm->resize(800, 560);
    EXPECT_TRUE(MainForm->close());
    // The first window is gone before the second is made, so the size can only come from what was
    // saved on closing. MainData is kept and serves both windows.
    MainForm.reset();
    MainForm = std::make_unique<TMainForm>(*MainData, File);
    EXPECT_EQ(MainForm->size(), QSize(800, 560));
}

TEST_F(DesktopTest, HelpWindowShowsTheGuideWithItsContentsAndIndex) {
    CreateWindows();
    Action("HelpContents")->trigger();
    THelpWindow* help = MainForm->HelpWindow();
    EXPECT_TRUE(help->isVisible());
    // Lower bounds, so that topics and index entries can be added to the guide without changing
    // the test.
    EXPECT_GE(help->ContentsTree->topLevelItemCount(), 8);
    EXPECT_GE(help->IndexList->count(), 10);
    EXPECT_TRUE(help->Browser->toPlainText().contains(QStringLiteral("project manager")));
    EXPECT_FALSE(
        help->ContentsTree->findItems(QStringLiteral("The command line"), Qt::MatchExactly).isEmpty());
}

} // namespace

} // namespace ostrel

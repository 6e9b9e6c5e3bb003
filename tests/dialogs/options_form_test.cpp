/*
 * Drives the options dialog against a demo database and checks what reaches the OPTIONS row. A
 * test usually stores starting values, runs the dialog through Show, whose callback plays the
 * user, and then reads the row back. OK is expected to post the pending edits and Cancel to drop
 * them, so a field may be read both inside and after a showing. Dialog and test share one
 * TChildData, so both see the same table cursors and edit state.
 */
#include "common/ordered_scales.h"
#include "data/child_data.h"
#include "dialogs/options_form/option_lists.h"
#include "dialogs/options_form/options_form.h"
#include "platform/ui/dialog_runner.h"
#include "tests/dialogs/seed_text_lookup.h"
#include "tests/support/demo_database.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace ostrel {

using namespace ui;

namespace {

class OptionsFormTest : public ::testing::Test {
protected:
    // A failed ASSERT returns from here with Form still null; GoogleTest then skips the test body
    // but still runs TearDown, where resetting a null pointer does nothing.
    void SetUp() override {
        Child = std::make_unique<TChildData>(Db.File());
        ASSERT_TRUE(Child->LocateProject(1));
        Form = std::make_unique<TOptionsForm>();
    }
    // The dialog goes before the data it works on. ChooseColour is static and outlives the
    // fixture, so a chooser that captures a test's locals by reference has to be replaced before
    // the next test runs.
    void TearDown() override {
        Form.reset();
        Child.reset();
        TColourCombo::ChooseColour = Saved;
    }
    // Posts at once, so the dialog later finds a stored value and not an open edit. A default
    // QVariant stores null.
    void Store(const char* field, const QVariant& value) {
        TDataSet& o = *Child->OPTIONSTbl;
        o.Edit();
        o.FieldByName(QLatin1String(field))->SetValue(value);
        o.Post();
    }
    // Reads the open table's current row, not the file. During a showing this already gives a
    // choice that has not been posted; after Cancel it gives the earlier value again.
    QVariant Stored(const char* field) const {
        return Child->OPTIONSTbl->FieldByName(QLatin1String(field))->Value();
    }
    // Compares names by content, since equal literals need not share an address. An unknown name
    // gives null, and the tests dereference the result unchecked, so the name must match exactly.
    TColourCombo* List(const char* field) const {
        for (const auto& l : Form->ColourLists)
            if (QLatin1String(l.Field) == QLatin1String(field)) return l.Combo;
        return nullptr;
    }
    // Runs the dialog with a scripted user: the answerer calls user in place of a person and hands
    // back answer as the dialog's result, while message boxes get OK. Returns true after an
    // accepted OK and false after Cancel. If a refused value brings the dialog up again, user runs
    // again too.
    bool Show(std::function<void()> user, int answer = mrOk, bool unitsEnabled = true) {
        TScopedAnswerer answers([](const TMessageRequest&) { return mrOk; },
                                [&](QDialog&) {
                                    user();
                                    return answer;
                                });
        return Form->ShowForProject(*Child, unitsEnabled);
    }

    TSeedTextLookup Texts;
    TDemoDatabase Db;
    std::unique_ptr<TChildData> Child;
    std::unique_ptr<TOptionsForm> Form;
    decltype(TColourCombo::ChooseColour) Saved = TColourCombo::ChooseColour;
};

} // namespace

TEST_F(OptionsFormTest, ListsHoldTheirEntries) {
    EXPECT_EQ(Form->ColourLists.size(), 23u);
    for (const auto& l : Form->ColourLists) {
        ASSERT_EQ(l.Combo->count(), 22);
        EXPECT_EQ(l.Combo->itemText(21), GetStringTableText(6031));
    }
    EXPECT_EQ(Form->CoalPatternCombo->count(), 7);
    for (int i = 0; i < Form->CoalPatternCombo->count(); ++i)
        EXPECT_NE(Form->CoalPatternCombo->itemData(i).toInt(), 1) << "the clear pattern is not offered";
    EXPECT_EQ(Form->CoalAlignmentCombo->count(), 3);
}

// OK is pressed without touching a control, so changes in the row come from loading and writing
// back alone: an unlisted colour survives, null becomes the fallback, and a code without an entry
// stays as it was.
TEST_F(OptionsFormTest, OtherColoursFallbacksAndTheirWritingBack) {
    Store("Gas Colour", 0x123456);              // not in the list
    Store("Shear Colour", 0x00ABCDEF);          // another one
    Store("Low Relaxation Colour", QVariant()); // null: fallback grey
    Store("Coal Seam Pattern", 0x105);          // compared in its low 8 bits: backward diagonal
    Store("Mined Coal Seam Pattern", 1);        // clear: not in the list
    Store("Coal Seam Alignment", 9);            // no such alignment

    EXPECT_TRUE(Show([&] {
        EXPECT_EQ(List("Gas Colour")->currentIndex(), 21);
        EXPECT_EQ(*List("Gas Colour")->SelectedColour(), 0x123456);
        EXPECT_EQ(*List("Shear Colour")->SelectedColour(), 0x00ABCDEF)
            << "each list has its own other colour";
        EXPECT_EQ(*List("Low Relaxation Colour")->SelectedColour(), 0x808080);
        EXPECT_EQ(*SelectedCode(*Form->CoalPatternCombo), 5);
        EXPECT_EQ(Form->MinedPatternCombo->currentIndex(), -1);
        EXPECT_EQ(Form->CoalAlignmentCombo->currentIndex(), -1);
    }));
    EXPECT_EQ(Stored("Gas Colour").toInt(), 0x123456) << "written back unchanged";
    EXPECT_EQ(Stored("Shear Colour").toInt(), 0x00ABCDEF);
    EXPECT_EQ(Stored("Low Relaxation Colour").toInt(), 0x808080);
    // 0x105 & 0xFF is 5, and the list writes its own code, so the row changes although the user
    // chose nothing.
    EXPECT_EQ(Stored("Coal Seam Pattern").toInt(), 5);
    EXPECT_EQ(Stored("Mined Coal Seam Pattern").toInt(), 1) << "a list without a selection writes nothing";
    EXPECT_EQ(Stored("Coal Seam Alignment").toInt(), 9);
}

TEST_F(OptionsFormTest, OrderedScalesFillTheMapColoursAndReachTheRowOnOk) {
    // A project of before, with the classic colours stored: they stay until the user asks.
    Store("Low Relaxation Colour", 0x808080);
    Store("Stress 5 Colour", 0x808080);
    Store("Gas Colour", 0x123456);
    EXPECT_TRUE(Show([&] {
        EXPECT_EQ(*List("Low Relaxation Colour")->SelectedColour(), 0x808080);
        Form->OrderedScalesBtn->click();
    }));
    const char* const relaxation[] = {"No Relaxation Colour", "Low Relaxation Colour",
                                      "Medium Relaxation Colour", "High Relaxation Colour",
                                      "Full Relaxation Colour"};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(Stored(relaxation[i]).toInt(), kOrderedRelaxationColours[i]) << relaxation[i];
    EXPECT_EQ(Stored("Curve Fit Colour").toInt(), kOrderedCurveFitColour);
    // Ten fields in steps of five: i = 0 reads "Stress 0 Colour", i = 1 the "Stress 5 Colour"
    // stored above, i = 9 "Stress 45 Colour".
    for (int i = 0; i < 10; ++i) {
        // Kept in a variable because constData() points into the array, which must outlive the
        // checks that use it.
        const QByteArray field = QStringLiteral("Stress %1 Colour").arg(5 * i).toLatin1();
        EXPECT_EQ(Stored(field.constData()).toInt(), kOrderedStressColours[i]) << field.constData();
    }
    EXPECT_EQ(Stored("Gas Colour").toInt(), 0x123456) << "the other colours are not the scales'";
}

TEST_F(OptionsFormTest, ChoosingTheOtherColour) {
    Store("Gas Colour", 0x123456);
    int asked = 0;
    // Stands in for the colour chooser: an empty optional means cancelled, a value means chosen.
    // Both calls expect the same starting colour, since the first is cancelled and so changes
    // nothing.
    TColourCombo::ChooseColour = [&](int initial, QWidget*) -> std::optional<int> {
        ++asked;
        EXPECT_EQ(initial, 0x123456);
        return asked == 1 ? std::optional<int>() : std::optional<int>(0x00FEDCBA);
    };
    EXPECT_TRUE(Show([&] {
        TColourCombo* gas = List("Gas Colour");
        gas->setCurrentIndex(3);
        // Cancelling the chooser keeps the other entry with its previous colour.
        gas->activated(21);
        // Emitting activated does not move the index, and setCurrentIndex does not emit activated,
        // so this selects the entry without asking again. That leaves two calls to the chooser, as
        // checked after the showing.
        gas->setCurrentIndex(21);
        EXPECT_EQ(*gas->SelectedColour(), 0x123456);
        gas->activated(21);
        EXPECT_EQ(*gas->SelectedColour(), 0x00FEDCBA);
    }));
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(Stored("Gas Colour").toInt(), 0x00FEDCBA);
}

TEST_F(OptionsFormTest, CancelDiscardsEveryPageAndTheGridChoices) {
    const QVariant before[] = {Stored("Gas Colour"), Stored("Units"), Stored("Show SV"),
                               Stored("Geology Set ID")};
    // A second geology set to choose.
    TConnection c;
    c.Open(Db.File());
    c.ExecuteScript(QStringLiteral("INSERT INTO GEOLOGY_SET ([Geology Set Name]) VALUES ('Second');"));
    Child->GEOLOGY_SETTbl->Refresh();
    EXPECT_FALSE(Show(
        [&] {
            List("Gas Colour")->setCurrentIndex(2);
            Form->UnitsRadio->Button(1)->click();
            Form->ShowSVCheck->click();
            Form->GeologySetGrid->setFocus();
            Form->GeologySetGrid->setCurrentIndex(Form->GeologySetGrid->model()->index(1, 0));
            // Shows that the choice was already pending in the row; otherwise the comparisons
            // after Cancel would also pass if the grid had ignored it.
            EXPECT_NE(Child->OPTIONSTbl->FieldByName(QStringLiteral("Geology Set ID"))->Value(), before[3]);
        },
        mrCancel));
    const QVariant after[] = {Stored("Gas Colour"), Stored("Units"), Stored("Show SV"),
                              Stored("Geology Set ID")};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(after[i], before[i]) << i;
    EXPECT_EQ(Child->GEOLOGY_SETTbl->FieldByName(QStringLiteral("Geology Set ID"))->Value(), before[3])
        << "the table stands on the stored set again";
}

TEST_F(OptionsFormTest, KeyboardChoiceOfAFormulaIsStoredAndMarksTheResults) {
    ASSERT_GT(Child->CONVERSION_FORMULATbl->RecordCount(), 1);
    const int first = Stored("Conversion Formula ID").toInt();
    EXPECT_TRUE(Show([&] {
        Form->PageControl->setCurrentIndex(3);
        Form->ConversionFormulaGrid->setFocus();
        Form->ConversionFormulaGrid->setCurrentIndex(Form->ConversionFormulaGrid->model()->index(0, 0));
        QTest::keyClick(Form->ConversionFormulaGrid, Qt::Key_Down);
    }));
    EXPECT_NE(Stored("Conversion Formula ID").toInt(), first);
    EXPECT_EQ(Child->CONVERSION_FORMULATbl->FieldByName(QStringLiteral("Conversion Formula ID"))->AsInteger(),
              Stored("Conversion Formula ID").toInt());
    EXPECT_TRUE(Form->FormulaChanged());
    // FormulaChanged speaks of the latest showing: one confirmed without a new choice clears it.
    EXPECT_TRUE(Show([] {}));
    EXPECT_FALSE(Form->FormulaChanged());
}

TEST_F(OptionsFormTest, UnitsAreDisabledWhileTheProjectHoldsAnnotations) {
    Show([&] { EXPECT_FALSE(Form->UnitsRadio->isEnabled()); }, mrCancel, false);
    Show([&] { EXPECT_TRUE(Form->UnitsRadio->isEnabled()); }, mrCancel, true);
}

TEST_F(OptionsFormTest, SeamGasSettingsAreBoundAndReachTheRowOnOkOnly) {
    Store("Relaxation Threshold", 10.0);
    Store("Coal Density", 1.4);
    // setText clears the modified flag, as in QLineEdit, so the flag is set by hand to make the
    // text count as typed.
    const auto type = [](TDBEdit* edit, const char* text) {
        edit->setText(QLatin1String(text));
        edit->setModified(true);
    };
    // Typed values reach the edit buffer, then Cancel throws them away.
    EXPECT_FALSE(Show(
        [&] {
            EXPECT_EQ(Form->RelaxationThresholdEdt->text(), QStringLiteral("10"));
            EXPECT_EQ(Form->CoalDensityEdt->text(), QStringLiteral("1.4"));
            type(Form->RelaxationThresholdEdt, "30");
            EXPECT_TRUE(Form->RelaxationThresholdEdt->UpdateRecord());
            EXPECT_FLOAT_EQ(Child->OPTIONSTbl->FieldByName(QStringLiteral("Relaxation Threshold"))->AsFloat(),
                            30);
        },
        mrCancel));
    EXPECT_FLOAT_EQ(Stored("Relaxation Threshold").toFloat(), 10);
    // OK stores them, including a value still being typed when OK was pressed.
    EXPECT_TRUE(Show([&] {
        EXPECT_EQ(Form->RelaxationThresholdEdt->text(), QStringLiteral("10")) << "the stored value again";
        type(Form->RelaxationThresholdEdt, "30");
        EXPECT_TRUE(Form->RelaxationThresholdEdt->UpdateRecord());
        // UpdateRecord is not called for this one, so the value gets to the row only if OK itself
        // takes over what the edit still holds.
        type(Form->CoalDensityEdt, "1.6");
    }));
    EXPECT_FLOAT_EQ(Stored("Relaxation Threshold").toFloat(), 30);
    EXPECT_FLOAT_EQ(Stored("Coal Density").toFloat(), 1.6f);
    EXPECT_EQ(Form->CoalDensityEdt->Field(), nullptr) << "unbound after the showing";
}

TEST_F(OptionsFormTest, SeamGasSettingsOutOfRangeAreRefusedNamingTheField) {
    const struct {
        const char* Field;
        const char* Typed;
        const char* Reason; // empty: accepted
    } cases[] = {
        {"Relaxation Threshold", "0", "Relaxation threshold must be greater than 0 and not more than 100 %."},
        {"Relaxation Threshold", "101",
         "Relaxation threshold must be greater than 0 and not more than 100 %."},
        {"Relaxation Threshold", "abc", "\"abc\" is not a number."},
        {"Relaxation Threshold", "100", ""},
        {"Coal Density", "5", "Coal density must be between 0.5 and 3 t/m³."},
        {"Coal Density", "0.49", "Coal density must be between 0.5 and 3 t/m³."},
        {"Coal Density", "0.5", ""},
    };
    TScopedAnswerer answers([](const TMessageRequest&) { return mrOk; });
    // Binds and loads the form by hand instead of through ShowForProject, so one binding serves
    // the whole table of cases; the calls after the loop undo it.
    Form->Bind(*Child, true);
    Form->FormShow();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.Field) + " = " + c.Typed);
        const bool threshold = QLatin1String(c.Field) == QLatin1String("Relaxation Threshold");
        TDBEdit* edit = threshold ? Form->RelaxationThresholdEdt : Form->CoalDensityEdt;
        const QString label =
            threshold ? QStringLiteral("Relaxation threshold (%)") : QString::fromUtf8("Coal density (t/m³)");
        // Read afresh per case, because an accepted value stays in the edit buffer and changes
        // what a later refusal would have to preserve.
        const QVariant before = Child->OPTIONSTbl->FieldByName(QLatin1String(c.Field))->Value();
        const size_t asked = answers.Messages().size();
        edit->setText(QLatin1String(c.Typed));
        edit->setModified(true);
        const bool accepted = edit->UpdateRecord();
        EXPECT_EQ(accepted, *c.Reason == 0);
        if (accepted) continue;
        ASSERT_EQ(answers.Messages().size(), asked + 1);
        // A reason that names the field is not prefixed with the label a second time.
        const QString reason = QString::fromUtf8(c.Reason);
        // The leading quote tells the two kinds apart: "abc" is reported with the label and a
        // colon in front, while 101 gives its reason alone.
        EXPECT_EQ(answers.Messages().back().Text,
                  reason.startsWith(QLatin1Char('"')) ? label + QStringLiteral(": ") + reason : reason);
        EXPECT_EQ(answers.Messages().back().Caption, GetStringTableText(219));
        EXPECT_EQ(Child->OPTIONSTbl->FieldByName(QLatin1String(c.Field))->Value(), before);
    }
    Form->FormClose(false);
    // The accepted 100 and 0.5 are still pending here; cancelling drops them before the form lets
    // go of the tables.
    Child->OPTIONSTbl->Cancel();
    Form->Unbind();
}

TEST_F(OptionsFormTest, ARefusedSeamGasValueAtOkKeepsTheDialogOpen) {
    const QVariant before = Stored("Coal Density");
    // Counts the showings: the first types 5 and answers OK, the refusal brings the dialog up
    // again on the page concerned, and the second ends the run with Cancel.
    int shown = 0;
    TScopedAnswerer answers([](const TMessageRequest&) { return mrOk; },
                            [&](QDialog&) {
                                if (++shown > 1) {
                                    EXPECT_EQ(Form->PageControl->currentWidget(), Form->ModelTab);
                                    return int(mrCancel);
                                }
                                Form->CoalDensityEdt->setText(QStringLiteral("5"));
                                Form->CoalDensityEdt->setModified(true);
                                return int(mrOk);
                            });
    EXPECT_FALSE(Form->ShowForProject(*Child, true));
    EXPECT_EQ(shown, 2);
    EXPECT_EQ(answers.Messages().size(), 1u);
    EXPECT_EQ(Stored("Coal Density"), before);
}

// An unusual coal density is allowed, but listed once at OK: Cancel goes back to the edit, OK stores it,
// and what was accepted is not asked again.
TEST_F(OptionsFormTest, AnUnusualCoalDensityAtOkIsListedAndStoredOnceAccepted) {
    QStringList accepted;
    // The form keeps a pointer to this local list and outlives the test body, so the pointer is
    // cleared again at the end.
    Form->AcceptedUnusual = &accepted;
    int shown = 0;
    // Captured by reference and changed between showings. Showing 1 types 2.5 and ends with OK,
    // and the question is answered Cancel; showing 2 switches the answer to OK, so the second
    // question is accepted and 2.5 is stored.
    int answer = mrCancel;
    TScopedAnswerer answers([&](const TMessageRequest&) { return answer; },
                            [&](QDialog&) {
                                if (++shown == 1) {
                                    Form->CoalDensityEdt->setText(QStringLiteral("2.5"));
                                    Form->CoalDensityEdt->setModified(true);
                                }
                                if (shown == 2) {
                                    EXPECT_EQ(Form->PageControl->currentWidget(), Form->ModelTab);
                                    answer = mrOk;
                                }
                                return int(mrOk);
                            });
    EXPECT_TRUE(Form->ShowForProject(*Child, true));
    EXPECT_EQ(shown, 2);
    ASSERT_EQ(answers.Messages().size(), 2u);
    EXPECT_TRUE(answers.Messages()[0].Text.contains(QStringLiteral("2.5")))
        << answers.Messages()[0].Text.toStdString();
    EXPECT_DOUBLE_EQ(Stored("Coal Density").toDouble(), 2.5);
    EXPECT_EQ(accepted.size(), 1);
    // Shown again unchanged: nothing more to accept.
    shown = 10;
    // shown goes from 10 to 11, past both branches of the callback, so nothing is typed. The
    // message count staying at 2 shows that the accepted value is remembered.
    EXPECT_TRUE(Form->ShowForProject(*Child, true));
    EXPECT_EQ(answers.Messages().size(), 2u);
    Form->AcceptedUnusual = nullptr;
}

// Another program (or the reference windows) changed the shared lists after the project was opened:
// the dialog offers what the file holds, and says so when the project's own set is gone.
TEST_F(OptionsFormTest, ListsAreReadAgainAndAChoiceThatIsGoneIsSaidAndChosenByAClick) {
    {
        // The project's row still points at set 1, so after this script the one set left is 7 and
        // the stored choice has no match.
        TConnection other;
        other.Open(Db.File());
        other.ExecuteScript(QStringLiteral(
            "INSERT INTO GEOLOGY_SET ([Geology Set ID], [Geology Set Name]) VALUES (7, 'Added set');"
            "DELETE FROM GEOLOGY_SET WHERE [Geology Set ID] = 1;"
            "INSERT INTO CONVERSION_FORMULA ([Conversion Formula Name]) VALUES ('Added formula');"));
    }
    const auto names = [](const TDBGrid* grid) {
        QStringList listed;
        for (int r = 0; r < grid->model()->rowCount(); ++r)
            listed << grid->model()->index(r, 0).data().toString();
        return listed;
    };
    EXPECT_TRUE(Show([&] {
        EXPECT_EQ(names(Form->GeologySetGrid), QStringList{QStringLiteral("Added set")});
        EXPECT_TRUE(names(Form->ConversionFormulaGrid).contains(QStringLiteral("Added formula")));
        // isHidden tells the label's own state; isVisible would also be false whenever the form
        // itself is not on screen.
        EXPECT_FALSE(Form->GeologySetMissingLbl->isHidden());
        EXPECT_EQ(Form->GeologySetMissingLbl->text(), GetStringTableText(6161));
        EXPECT_TRUE(Form->FormulaMissingLbl->isHidden()) << "the project's formula is still there";
        // The only set is highlighted already; clicking it chooses it.
        EXPECT_EQ(Stored("Geology Set ID").toInt(), 1);
        // The click needs a laid-out grid on its visible page. visualRect gives viewport
        // coordinates, which is why the click goes to the viewport and not to the grid.
        Form->show();
        Form->PageControl->setCurrentIndex(2);
        TDBGrid* grid = Form->GeologySetGrid;
        const QPoint row = grid->visualRect(grid->model()->index(0, 0)).center();
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, row);
        EXPECT_EQ(Stored("Geology Set ID").toInt(), 7);
        EXPECT_TRUE(Form->GeologySetMissingLbl->isHidden());
        Form->hide();
    }));
    // Reads the row again, so that the last check sees what OK posted and not what the table held
    // in memory.
    Child->OPTIONSTbl->Refresh();
    EXPECT_EQ(Stored("Geology Set ID").toInt(), 7);
}

} // namespace ostrel

/*
 * Drives the goto, zoom and LAS import dialogs through their widgets and checks what they hand
 * back: distances, steps, an accepted or refused OK, and the help chapter asked for. Most tests
 * set a dialog up directly, in the order units, range, distance, because each call builds on the
 * one before. One test goes through the window's own commands with an answerer that types keys,
 * and compares the sections the window then computes. Distances go in and come out in metres even
 * when the widgets show feet.
 */
#include "tests/window/window_fixture.h"

#include "dialogs/help_topic.h"
#include "dialogs/las_import_form.h"
#include "render/static_drawables.h"
#include "render/static_roof_map.h"

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QSlider>
#include <QTest>

namespace ostrel {

namespace test {
namespace {

// 300 m is 984.25 ft and is cut to 984; 984 ft is 299.92 m, which only rounding brings back to
// 300. Truncating both ways would lose a metre at each end of the range.
TEST(UnitConversion, MetresToFeetTruncatesAndFeetToMetresRounds) {
    EXPECT_EQ(MetresToFeet(300), 984);
    EXPECT_EQ(MetresToFeet(-50), -164);
    EXPECT_EQ(FeetToMetres(984), 300);
    EXPECT_EQ(FeetToMetres(-164), -50);
    EXPECT_EQ(FeetToMetres(3), 1);
    EXPECT_EQ(FeetToMetres(1), 0);
}

class GotoFormTest : public TWindowTest {};

TEST_F(GotoFormTest, ImperialSliderRunsInFeetAndAnswersInMetres) {
    TGotoForm& f = Host.Goto;
    f.SetAnimateMode(false);
    f.SetUnitSystem(2);
    f.SetDistanceRange(-50, 300);
    f.SetDistance(100);
    EXPECT_EQ(f.DistanceTrack->minimum(), -164);
    EXPECT_EQ(f.DistanceTrack->maximum(), 984);
    // 100 m is 328.08 ft, cut to 328.
    EXPECT_EQ(f.DistanceEdit->text(), QStringLiteral("328"));
    f.DistanceTrack->setValue(984);
    EXPECT_EQ(f.GetDistance(), 300);

    // Steps: 3 ft is 1 m, 1 ft (0.3 m) is raised to 1 m; 30 ft is 9 m.
    for (auto [text, metres] : {std::pair{"3", 1}, {"1", 1}, {"30", 9}}) {
        // A step that rounds to 0 m would never advance, hence the raise: 1 ft is 0.30 m and 30 ft
        // is 9.14 m.
        f.StepEdit->setText(QString::fromLatin1(text));
        EXPECT_EQ(f.GetStep(), metres) << text;
    }
}

TEST_F(GotoFormTest, RangeIsSetBeforeTheDistanceSoTheDistanceIsNotClampedToTheOldRange) {
    TGotoForm& f = Host.Goto;
    f.SetUnitSystem(1);
    f.SetDistanceRange(5, 100); // a previous, shorter panel
    f.SetDistance(50);
    // The next project: 2000 m long, last computed at 1500 m.
    f.SetDistanceRange(5, 2000);
    // With this call ahead of the new range, 1500 would be held to the old maximum of 100.
    f.SetDistance(1500);
    EXPECT_EQ(f.GetDistance(), 1500);
    // SetDistance sets the start of a run as well as the current distance.
    EXPECT_EQ(f.GetStartDistance(), 1500);
}

TEST_F(GotoFormTest, StepAndDelayAreCheckedOnlyInTheAnimateLayout) {
    TGotoForm& f = Host.Goto;
    f.SetUnitSystem(1);
    f.SetDistanceRange(5, 2000);
    struct TCase {
        bool animate;
        const char* step;
        const char* delay;
        bool closes;
    };
    // Each row spoils one field at a time, so a refusal points at that field. The words nan and
    // inf parse as numbers in Qt, and nan is not less than zero, so a parse and a sign test alone
    // would let them through.
    for (const TCase& c :
         {TCase{true, "1", "0", true}, TCase{true, "x", "0", false}, TCase{true, "0", "0", false},
          TCase{true, "-2", "0", false}, TCase{true, "1", "-1", false}, TCase{true, "1", "nan", false},
          TCase{true, "1", "inf", false}, TCase{true, "1", "abc", false}, TCase{true, "2", "0.5", true},
          // A bad delay left from an animation does not block Goto's OK.
          TCase{false, "x", "-1", true}}) {
        f.SetAnimateMode(c.animate);
        f.StepEdit->setText(QString::fromLatin1(c.step));
        f.DelayEdit->setText(QString::fromLatin1(c.delay));
        EXPECT_EQ(PressOk(f) == ui::mrOk, c.closes) << c.animate << " " << c.step << " " << c.delay;
    }
    // Cancel always closes.
    f.SetAnimateMode(true);
    f.StepEdit->setText(QStringLiteral("x"));
    // The step is still unreadable here, so this shows that leaving by Cancel skips the check.
    f.reject();
    EXPECT_EQ(f.result(), QDialog::Rejected);
}

TEST_F(GotoFormTest, EditAndSliderFollowEachOtherAndTheSelectionEndsAtTheChosenDistance) {
    TGotoForm& f = Host.Goto;
    f.SetAnimateMode(true);
    f.SetUnitSystem(1);
    f.SetDistanceRange(5, 2000);
    f.SetDistance(100);
    // Moving the slider changes the end only; the start stays at the 100 given to SetDistance.
    f.DistanceTrack->setValue(130);
    EXPECT_EQ(f.DistanceEdit->text(), QStringLiteral("130"));
    EXPECT_EQ(f.GetStartDistance(), 100);
    EXPECT_EQ(f.GetEndDistance(), 130);
    f.DistanceEdit->setText(QStringLiteral("x"));
    // setText does not emit textEdited, which Qt keeps for typing by the user, so the signal is
    // raised by hand. Unreadable text sends the slider to its minimum, 5.
    f.DistanceEdit->textEdited(QStringLiteral("x"));
    EXPECT_EQ(f.DistanceTrack->value(), 5);
    // A number beyond the range stops at the maximum, 2000.
    f.DistanceEdit->textEdited(QStringLiteral("99999"));
    EXPECT_EQ(f.DistanceTrack->value(), 2000);
}

// Opens the dialog as the window does and answers with keys only, into whatever has the focus.
int AnswerByKeys(QDialog& d, QLineEdit* field, const QString& keys) {
    d.show();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&d));
    QApplication::processEvents();
    EXPECT_EQ(d.minimumSize(), d.maximumSize()) << "fixed in size";
    EXPECT_FALSE(d.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(QApplication::focusWidget(), field);
    // The whole text must be selected so that the typed keys replace it; otherwise 150 would be
    // joined to the old value.
    EXPECT_EQ(field->selectedText(), field->text());
    // Keys go to whatever has the focus, not to the field by name, so a misplaced focus shows up
    // in the result.
    QTest::keyClicks(QApplication::focusWidget(), keys);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_TRUE(d.isHidden());
    return d.result() == QDialog::Accepted ? int(ui::mrOk) : int(ui::mrCancel);
}

// Escape with the focus moved to Cancel: a reused dialog must not remember it.
int CancelByEscape(QDialog& d, QPushButton* cancel) {
    d.show();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&d));
    cancel->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_TRUE(d.isHidden());
    return d.result() == QDialog::Accepted ? int(ui::mrOk) : int(ui::mrCancel);
}

TEST_F(GotoFormTest, EveryOpeningPutsTheFocusInTheFirstFieldAndEnterAppliesWhatWasTyped) {
    Form->show();
    // Puts section 100 on show before the callback is attached, so it is not counted among the
    // computed ones.
    Goto(100);
    std::vector<int> computed;
    Form->OnSectionComputed = [&](int d) { computed.push_back(d); };
    // Opens the dialog twice by the same command: first Escape with the focus on Cancel, then
    // typing, which succeeds only if the focus is back in the field. The list must be empty on
    // entry, so callers clear it between runs.
    const auto run = [&](void (TChildForm::*command)(), QDialog& dialog, QLineEdit* field,
                         QPushButton* cancel, const char* keys) {
        {
            // The inner block ends this answerer before the typing one is created.
            ui::TScopedAnswerer escape({}, [&](QDialog& d) { return CancelByEscape(d, cancel); });
            (Form.get()->*command)();
        }
        EXPECT_TRUE(computed.empty()) << "Escape cancels";
        ui::TScopedAnswerer typed({}, [&](QDialog& d) {
            EXPECT_EQ(&d, &dialog);
            return AnswerByKeys(d, field, QString::fromLatin1(keys));
        });
        (Form.get()->*command)();
        // The command may return before an animation has ended, so the list is complete only after
        // this wait.
        WaitForAnimation(*Form);
    };
    TGotoForm& g = Host.Goto;
    run(&TChildForm::GotoSection, g, g.DistanceEdit, g.CancelBtn, "150");
    EXPECT_EQ(computed, (std::vector<int>{150}));
    computed.clear();
    // The animation starts at the section shown and runs to the end typed.
    g.DelayEdit->setText(QStringLiteral("0"));
    g.PauseCheck->setChecked(false);
    run(&TChildForm::AnimateSections, g, g.DistanceEdit, g.CancelBtn, "153");
    // Both ends are included: from the 150 left by the goto above to the typed 153.
    EXPECT_EQ(computed, (std::vector<int>{150, 151, 152, 153}));
    computed.clear();
    TZoomForm& z = Host.Zoom;
    run(&TChildForm::ZoomSections, z, z.ZoomEdt, z.CancelBtn, "120");
    float x = 0, y = 0;
    Form->Statics()->Map->GetScale(x, y);
    EXPECT_EQ(x, 120.0f);
    // The callback holds a reference to the local list, and the form outlives this body.
    Form->OnSectionComputed = {};
}

TEST_F(GotoFormTest, TheAnimateSliderMarksTheRunsStart) {
    TGotoForm& f = Host.Goto;
    f.SetAnimateMode(true);
    f.SetUnitSystem(1);
    f.SetDistanceRange(5, 300);
    f.show();
    // SetDistance moves the start and the handle together, then setValue moves the handle alone.
    // So slider(100, 200) leaves the start at 100 with the handle at 200.
    const auto slider = [&](int start, int end) {
        f.SetDistance(start);
        f.DistanceTrack->setValue(end);
        return f.DistanceTrack->grab().toImage();
    };
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    slider(200, 200); // the first picture after showing is the focus's and layout's
    // The handle at 200 each time; only the start differs.
    const QImage atHandle = slider(200, 200);
    const QImage fromStart = slider(100, 200);
    // Going back to the first state must give the same picture, which ties the difference below to
    // the start mark and not to drawing noise.
    EXPECT_EQ(slider(200, 200), atHandle);
    ASSERT_EQ(fromStart.size(), atHandle.size());
    EXPECT_NE(fromStart, atHandle);
    f.hide();
}

TEST_F(GotoFormTest, ZoomEditFollowsTheSliderAndFitDisablesBoth) {
    TZoomForm& z = Host.Zoom;
    z.ZoomTrack->setValue(120);
    // Prepare copies the slider's value into the edit; called again below, it also clears the fit
    // choice and enables both controls.
    z.Prepare();
    EXPECT_EQ(z.ZoomEdt->text(), QStringLiteral("120"));
    z.ZoomEdt->textEdited(QStringLiteral("nope"));
    EXPECT_EQ(z.GetZoom(), 50);
    z.FitChk->setChecked(true);
    EXPECT_FALSE(z.ZoomTrack->isEnabled());
    EXPECT_FALSE(z.ZoomEdt->isEnabled());
    z.Prepare();
    EXPECT_FALSE(z.GetFit());
    EXPECT_TRUE(z.ZoomTrack->isEnabled());
}

TEST_F(GotoFormTest, F1AsksForTheDialogsOwnChapter) {
    std::vector<std::pair<QString, QWidget*>> asked;
    SetHelpTopicHandler([&asked](const QString& anchor, QWidget* w) { asked.emplace_back(anchor, w); });
    TLasImportForm las;
    struct TCase {
        QDialog* dialog;
        bool animate;
        const char* anchor;
    };
    // The goto dialog appears twice because its chapter depends on the mode; the animate flag is
    // read for that dialog alone.
    for (const TCase& c : {TCase{&Host.Goto, false, "computing"}, TCase{&Host.Goto, true, "stepping"},
                           TCase{&Host.Zoom, false, "zooming"}, TCase{&las, false, "las-import"}}) {
        if (c.dialog == &Host.Goto) Host.Goto.SetAnimateMode(c.animate);
        c.dialog->show();
        c.dialog->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(c.dialog)) << c.anchor;
        // Drops anything asked while the dialog was opening, so the count of one belongs to the F1
        // press.
        asked.clear();
        // From a value field, where the user types.
        QWidget* focus = c.dialog->focusWidget() ? c.dialog->focusWidget() : c.dialog;
        QTest::keyClick(focus, Qt::Key_F1);
        ASSERT_EQ(asked.size(), 1u) << c.anchor;
        EXPECT_EQ(asked[0].first, QString::fromLatin1(c.anchor));
        // The key is pressed in a child field, yet the handler must receive the dialog itself.
        EXPECT_EQ(asked[0].second, c.dialog);
        c.dialog->hide();
    }
    SetHelpTopicHandler({});
}

} // namespace
} // namespace test

} // namespace ostrel

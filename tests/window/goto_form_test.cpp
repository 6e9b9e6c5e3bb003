#include "tests/window/window_fixture.h"

#include "dialogs/help_topic.h"
#include "dialogs/las_import_form.h"

#include <QCheckBox>
#include <QSlider>
#include <QTest>

namespace ostrel {

namespace test {
namespace {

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
    EXPECT_EQ(f.DistanceEdit->text(), QStringLiteral("328"));
    f.DistanceTrack->setValue(984);
    EXPECT_EQ(f.GetDistance(), 300);

    // Steps: 3 ft is 1 m, 1 ft (0.3 m) is raised to 1 m; 30 ft is 9 m.
    for (auto [text, metres] : {std::pair{"3", 1}, {"1", 1}, {"30", 9}}) {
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
    f.SetDistance(1500);
    EXPECT_EQ(f.GetDistance(), 1500);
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
    f.reject();
    EXPECT_EQ(f.result(), QDialog::Rejected);
}

TEST_F(GotoFormTest, EditAndSliderFollowEachOtherAndTheSelectionEndsAtTheChosenDistance) {
    TGotoForm& f = Host.Goto;
    f.SetAnimateMode(true);
    f.SetUnitSystem(1);
    f.SetDistanceRange(5, 2000);
    f.SetDistance(100);
    f.DistanceTrack->setValue(130);
    EXPECT_EQ(f.DistanceEdit->text(), QStringLiteral("130"));
    EXPECT_EQ(f.GetStartDistance(), 100);
    EXPECT_EQ(f.GetEndDistance(), 130);
    f.DistanceEdit->setText(QStringLiteral("x"));
    f.DistanceEdit->textEdited(QStringLiteral("x"));
    EXPECT_EQ(f.DistanceTrack->value(), 5);
    f.DistanceEdit->textEdited(QStringLiteral("99999"));
    EXPECT_EQ(f.DistanceTrack->value(), 2000);
}

TEST_F(GotoFormTest, ZoomEditFollowsTheSliderAndFitDisablesBoth) {
    TZoomForm& z = Host.Zoom;
    z.ZoomTrack->setValue(120);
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
    for (const TCase& c : {TCase{&Host.Goto, false, "computing"}, TCase{&Host.Goto, true, "stepping"},
                           TCase{&Host.Zoom, false, "zooming"}, TCase{&las, false, "las-import"}}) {
        if (c.dialog == &Host.Goto) Host.Goto.SetAnimateMode(c.animate);
        c.dialog->show();
        c.dialog->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(c.dialog)) << c.anchor;
        asked.clear();
        // From a value field, where the user types.
        QWidget* focus = c.dialog->focusWidget() ? c.dialog->focusWidget() : c.dialog;
        QTest::keyClick(focus, Qt::Key_F1);
        ASSERT_EQ(asked.size(), 1u) << c.anchor;
        EXPECT_EQ(asked[0].first, QString::fromLatin1(c.anchor));
        EXPECT_EQ(asked[0].second, c.dialog);
        c.dialog->hide();
    }
    SetHelpTopicHandler({});
}

} // namespace
} // namespace test

} // namespace ostrel

// The LAS import dialog: the preview follows the curve and the settings, the compressional curve is
// chosen, a unit can be given, a typed file name is read, a malformed file is shown with its line and
// cannot be confirmed, and OK closes only after the confirmation.

#include "dialogs/las_import_form.h"
#include "dialogs/las_preview.h"
#include "platform/ui/dialog_runner.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace ostrel {

namespace {

const QString kFixtures = QStringLiteral(OSTREL_FIXTURES "/las/");

TEST(LasImportForm, PreviewFollowsCurveAndSettings) {
    TLasImportForm form;
    form.Bind(350.0f, 3.0f, nullptr, 25);
    EXPECT_FALSE(form.Buttons->button(QDialogButtonBox::Ok)->isEnabled());
    form.LoadFile(kFixtures + QStringLiteral("demo_bore_feet.las"));
    ASSERT_TRUE(form.Error().isEmpty()) << form.Error().toStdString();
    EXPECT_EQ(form.CurveCombo->count(), 1); // GR is not a sonic curve
    EXPECT_EQ(form.Intervals().size(), 5u);
    EXPECT_EQ(form.IntervalGrid->rowCount(), 5);
    EXPECT_EQ(form.IntervalGrid->item(3, 0)->text(), QStringLiteral("350.00"));
    EXPECT_EQ(form.IntervalGrid->item(3, 1)->text(), QStringLiteral("353.00"));
    EXPECT_DOUBLE_EQ(form.FromEdt->value(), 150.0);
    EXPECT_DOUBLE_EQ(form.ToEdt->value(), 460.0);
    EXPECT_TRUE(form.Buttons->button(QDialogButtonBox::Ok)->isEnabled());
    // A narrower range and a wide tolerance: above the seam one interval, the seam, below it one.
    form.FromEdt->setValue(300);
    form.ToleranceEdt->setValue(3000);
    ASSERT_EQ(form.Intervals().size(), 3u);
    EXPECT_DOUBLE_EQ(form.Intervals().front().DepthFrom, 300.0);
    EXPECT_DOUBLE_EQ(form.Intervals()[1].DepthFrom, 350.0);
}

TEST(LasImportForm, ListsTheSonicCurvesAndTakesTheCompressionalOne) {
    TLasImportForm form;
    form.Bind(350.0f, 3.0f, nullptr, 25);
    form.LoadFile(kFixtures + QStringLiteral("shear_first.las"));
    ASSERT_TRUE(form.Error().isEmpty()) << form.Error().toStdString();
    ASSERT_EQ(form.CurveCombo->count(), 2);
    EXPECT_TRUE(form.CurveCombo->itemText(0).startsWith(QStringLiteral("DTSM (US/F)")));
    EXPECT_TRUE(form.CurveCombo->itemText(0).endsWith(QStringLiteral("shear wave")));
    EXPECT_TRUE(form.CurveCombo->itemText(1).startsWith(QStringLiteral("DTCO (US/F)")));
    EXPECT_EQ(form.CurveCombo->currentIndex(), 1);
    EXPECT_EQ(form.Intervals().front().SonicVelocity, 3036);
    for (const QString& shown : QStringList{form.SummaryLbl->text(), form.Preview->Caption()}) {
        EXPECT_TRUE(shown.contains(QStringLiteral("DTCO (US/F)"))) << shown.toStdString();
        EXPECT_TRUE(shown.contains(QStringLiteral("%1 intervals").arg(form.Intervals().size())))
            << shown.toStdString();
        EXPECT_TRUE(shown.contains(QStringLiteral("3.00 m")))
            << shown.toStdString(); // the seam, the thinnest
    }
    // The user's choice is used.
    form.CurveCombo->setCurrentIndex(0);
    EXPECT_EQ(form.Intervals().front().SonicVelocity, 1666);
    EXPECT_TRUE(form.Preview->Caption().startsWith(QStringLiteral("Curve DTSM (US/F)")));
}

TEST(LasImportForm, ACurveWithoutAUnitWaitsForTheChosenUnit) {
    TLasImportForm form;
    form.LoadFile(kFixtures + QStringLiteral("no_unit.las"));
    ASSERT_EQ(form.CurveCombo->count(), 1);
    EXPECT_TRUE(form.Error().contains(QStringLiteral("Curve DT gives no unit")))
        << form.Error().toStdString();
    EXPECT_FALSE(form.Buttons->button(QDialogButtonBox::Ok)->isEnabled());
    form.MinThicknessEdt->setValue(0);
    form.UnitCombo->setCurrentIndex(1); // us/ft
    ASSERT_TRUE(form.Error().isEmpty()) << form.Error().toStdString();
    ASSERT_EQ(form.Intervals().size(), 2u);
    EXPECT_EQ(form.Intervals()[0].SonicVelocity, 3000);
    EXPECT_EQ(form.Intervals()[1].SonicVelocity, 4000);
    EXPECT_TRUE(form.SummaryLbl->text().contains(QStringLiteral("DT (us/ft)")));
    EXPECT_TRUE(form.Buttons->button(QDialogButtonBox::Ok)->isEnabled());
}

TEST(LasImportForm, ATypedFileIsReadAndTheToleranceFollowsTheVelocity) {
    TLasImportForm form;
    form.Bind(350.0f, 3.0f, nullptr, 25);
    form.FileEdt->setText(kFixtures + QStringLiteral("noisy_12_strata.las"));
    // Enter reads the file; it does not confirm the dialog.
    ui::TScopedAnswerer answerer([](const ui::TMessageRequest&) { return int(ui::mrNo); });
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(form.FileEdt, &enter);
    EXPECT_TRUE(answerer.Messages().empty());
    ASSERT_TRUE(form.Error().isEmpty()) << form.Error().toStdString();
    EXPECT_GE(form.Intervals().size(), 10u);
    EXPECT_LE(form.Intervals().size(), 14u);
    // In m/s the tolerance starts at 150 m/s, which splits the noisy strata.
    form.ToleranceUnitCombo->setCurrentIndex(1);
    EXPECT_DOUBLE_EQ(form.ToleranceEdt->value(), 150.0);
    EXPECT_GT(form.Intervals().size(), 14u);
}

TEST(LasImportForm, MalformedFileNamesItsLineAndCannotBeConfirmed) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("bad.las"));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("~V\nVERS. 2.0 : v\nWRAP. NO : w\n~W\nNULL. -999.25 : n\n~C\nDEPT.M : d\nDT.US/M : s\n~A\n100 "
            "250\n101\n");
    f.close();
    TLasImportForm form;
    form.LoadFile(file);
    EXPECT_TRUE(form.Error().startsWith(QStringLiteral("line 11:"))) << form.Error().toStdString();
    EXPECT_TRUE(form.SummaryLbl->text().contains(QStringLiteral("line 11:")));
    EXPECT_TRUE(form.Intervals().empty());
    EXPECT_FALSE(form.Buttons->button(QDialogButtonBox::Ok)->isEnabled());
}

TEST(LasImportForm, OkAsksBeforeItCloses) {
    for (const int answer : {int(ui::mrNo), int(ui::mrYes)}) {
        TLasImportForm form;
        form.Bind(350.0f, 3.0f, nullptr, 25);
        form.LoadFile(kFixtures + QStringLiteral("demo_bore_feet.las"));
        ui::TScopedAnswerer answerer([answer](const ui::TMessageRequest&) { return answer; },
                                     [](QDialog& d) {
                                         d.accept();
                                         return d.result();
                                     });
        form.accept();
        ASSERT_EQ(answerer.Messages().size(), 1u);
        EXPECT_TRUE(answerer.Messages()[0].Text.contains(QStringLiteral("(25 intervals)")))
            << answerer.Messages()[0].Text.toStdString();
        EXPECT_EQ(form.result(), answer == ui::mrYes ? QDialog::Accepted : QDialog::Rejected);
    }
}

// A log no analysis could use beside the project's seam is named in the dialog, and OK warns with the
// reason before it replaces the lithology; the user may still go on.
TEST(LasImportForm, ALogNoAnalysisCouldUseIsWarnedOfBeforeReplacing) {
    TLasImportForm form;
    form.Bind(2000.0f, 3.0f, nullptr, 25); // far below the log
    form.LoadFile(kFixtures + QStringLiteral("demo_bore_feet.las"));
    ASSERT_FALSE(form.Intervals().empty());
    EXPECT_TRUE(form.Refusal().contains(QStringLiteral("above the working seam's roof at 2000 m")))
        << form.Refusal().toStdString();
    EXPECT_TRUE(form.SummaryLbl->text().contains(form.Refusal()));
    ui::TScopedAnswerer answerer([](const ui::TMessageRequest&) { return int(ui::mrYes); });
    form.accept();
    ASSERT_EQ(answerer.Messages().size(), 1u);
    EXPECT_TRUE(answerer.Messages()[0].Text.startsWith(form.Refusal()));
    EXPECT_EQ(answerer.Messages()[0].Icon, ui::TMessageIcon::Warning);
    EXPECT_EQ(form.result(), QDialog::Accepted);

    TLasImportForm usable;
    usable.Bind(350.0f, 3.0f, nullptr, 25);
    usable.LoadFile(kFixtures + QStringLiteral("demo_bore_feet.las"));
    EXPECT_TRUE(usable.Refusal().isEmpty()) << usable.Refusal().toStdString();
}

} // namespace

} // namespace ostrel

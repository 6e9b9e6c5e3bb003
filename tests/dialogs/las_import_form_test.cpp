// The LAS import dialog: the preview follows the settings, a malformed file is shown with its line and
// cannot be confirmed, and OK closes only after the confirmation.

#include "dialogs/las_import_form.h"
#include "platform/ui/dialog_runner.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLabel>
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

} // namespace

} // namespace ostrel

#include "dialogs/export_csv.h"
#include "dialogs/export_delay_form.h"

#include "data/all_data.h"
#include "data/child_data.h"
#include "data/string_table.h"
#include "platform/ui/dialog_runner.h"
#include "tests/support/demo_database.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QProgressBar>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace ostrel {

namespace {

// The demo project with a snapshot whose result vectors are filled by hand.
class ExportDelayFormTest : public ::testing::Test {
protected:
    void SetUp() override {
        Child = std::make_unique<TChildData>(Demo.File());
        ASSERT_TRUE(Child->LocateProject(1));
        All = std::make_unique<TAllData>(Child.get());
        All->Load();
        Form.SetAllData(All.get());
    }

    int Count(const QString& sql) {
        TStatement st(Child->Connection, sql);
        st.Step();
        return st.Column(0).toInt();
    }

    void Fill(std::uint8_t option, int fracture, int stress) {
        All->CalculationSetData->ModelOption = option;
        All->CalculationSetData->Distance = 100;
        All->CalculationSetData->Resolution = 1;
        All->CalculatedFractureData->Items.assign(static_cast<size_t>(fracture), {});
        for (int i = 0; i < fracture; ++i)
            All->CalculatedFractureData->Items[size_t(i)].x = float(i);
        All->CalculatedStressData->Items.assign(static_cast<size_t>(stress), {});
        for (int i = 0; i < stress; ++i)
            All->CalculatedStressData->Items[size_t(i)].x = float(i);
    }

    // Runs the export as the project window does, the modal dialog shown for real (offscreen); the
    // message boxes asked are kept in Answers until the next export.
    int Export(std::function<int(const ui::TMessageRequest&)> messages = {}) {
        Shown = false;
        Answers.reset(); // answerers nest: the old one goes before the new one comes
        Answers = std::make_unique<ui::TScopedAnswerer>(
            messages ? messages : [](const ui::TMessageRequest&) { return ui::mrOk; },
            [this](QDialog& d) {
                Shown = true;
                return d.exec() == QDialog::Accepted ? ui::mrOk : ui::mrCancel;
            });
        return Form.Execute();
    }

    TDemoDatabase Demo;
    std::unique_ptr<TChildData> Child;
    std::unique_ptr<TAllData> All;
    TExportDelayForm Form;
    std::unique_ptr<ui::TScopedAnswerer> Answers;
    bool Shown = false;
};

TEST_F(ExportDelayFormTest, ExportsAndClosesItself) {
    Fill(3, 2500, 0);
    EXPECT_EQ(Export(), ui::mrOk);
    EXPECT_TRUE(Shown);
    EXPECT_FALSE(Form.isVisible());
    EXPECT_FALSE(Form.StartTimer.isActive());
    EXPECT_TRUE(Answers->Messages().empty());
    EXPECT_EQ(Form.ProgressBar->value(), 2500);
    const int first = All->CalculationSetData->CalculationSetID;

    // Twice: one set row with a new number; the cells of the set it replaced went with it.
    EXPECT_EQ(Export(), ui::mrOk);
    const int second = All->CalculationSetData->CalculationSetID;
    EXPECT_NE(first, second);
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM CALCULATION_SET WHERE [Project ID] = 1")), 1);
    EXPECT_EQ(Count(QStringLiteral("SELECT [Calculation Set ID] FROM CALCULATION_SET")), second);
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM CALCULATED_FRACTURE")), 2500);
}

TEST_F(ExportDelayFormTest, AFailedExportClosesThenReportsAndLeavesThePreviousExportWhole) {
    Fill(1, 0, 200);
    EXPECT_EQ(Export(), ui::mrOk);
    const int kept = All->CalculationSetData->CalculationSetID;
    Child->Connection.ExecuteScript(
        QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON CALCULATED_STRESS WHEN NEW.x = 70 "
                       "BEGIN SELECT RAISE(ABORT, 'disk full'); END;"));
    bool closedBeforeReport = false;
    const int result = Export([&](const ui::TMessageRequest&) {
        closedBeforeReport = !Form.isVisible();
        return ui::mrOk;
    });
    EXPECT_EQ(result, ui::mrAbort);
    EXPECT_FALSE(Form.isVisible());
    ASSERT_EQ(Answers->Messages().size(), 1u);
    EXPECT_TRUE(closedBeforeReport);
    EXPECT_TRUE(Answers->Messages()[0].Text.contains(QStringLiteral("disk full")));
    EXPECT_EQ(Answers->Messages()[0].Icon, ui::TMessageIcon::Error);
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM CALCULATED_STRESS")), 200);
    EXPECT_EQ(Count(QStringLiteral("SELECT [Calculation Set ID] FROM CALCULATION_SET")), kept);
    EXPECT_EQ(All->CalculationSetData->CalculationSetID, kept);
    EXPECT_FALSE(Child->Connection.InTransaction());
}

TEST_F(ExportDelayFormTest, OnlyTheCellsOfTheSetsModelAreFiled) {
    // A floor run then a roof run: the snapshot still holds the floor cells of the earlier distance.
    Fill(1, 0, 40);
    All->CalculationSetData->ModelOption = 2;
    All->CalculatedFractureData->Items.assign(30, {});
    EXPECT_EQ(Export(), ui::mrOk);
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM CALCULATED_FRACTURE")), 30);
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM CALCULATED_STRESS")), 0);
}

TEST_F(ExportDelayFormTest, OutOfDateResultsAreExportedOnlyWhenConfirmed) {
    Fill(3, 10, 0);
    Form.SetResultsOutOfDate(true);
    for (int answer : {ui::mrNo, ui::mrYes}) {
        const int result = Export([answer](const ui::TMessageRequest&) { return answer; });
        ASSERT_EQ(Answers->Messages().size(), 1u);
        EXPECT_TRUE(Answers->Messages()[0].Text.startsWith(GetStringTableText(207)));
        EXPECT_EQ(result, answer == ui::mrNo ? ui::mrCancel : ui::mrOk);
        EXPECT_EQ(Shown, answer == ui::mrYes);
        EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM CALCULATED_FRACTURE")),
                  answer == ui::mrNo ? 0 : 10);
    }
}

TEST_F(ExportDelayFormTest, TheUserCannotCloseIt) {
    Form.show();
    Form.StartTimer.stop();
    Form.reject();
    EXPECT_TRUE(Form.isVisible());
    Form.hide();
    EXPECT_FALSE(Form.StartTimer.isActive());
}

} // namespace

namespace {

TEST(ExportCellsCsv, WritesTheCellsOfTheSetsModelAndReportsAFailure) {
    TAllData data;
    data.CalculationSetData->ModelOption = 1;
    data.CalculatedStressData->Items.resize(2);
    data.CalculatedStressData->Items[1].x = 1.5f;
    data.CalculatedStressData->Items[1].Gas = true;
    data.CalculatedFractureData->Items.resize(5); // of an earlier roof run: not this set's
    QTemporaryDir dir;
    QString target = dir.filePath(QStringLiteral("cells"));
    ui::TScopedAnswerer answers([](const ui::TMessageRequest&) { return ui::mrOk; },
                                [&](QDialog& d) {
                                    static_cast<QFileDialog&>(d).selectFile(target);
                                    return ui::mrOk;
                                });
    ASSERT_TRUE(ExportCellsCsv(nullptr, data));
    QFile file(target + QStringLiteral(".csv"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("x,z,Stress,Shear,Gas\n0,0,0,0,0\n1.5,0,0,0,1\n"));
    EXPECT_TRUE(answers.Messages().empty());

    target = dir.filePath(QStringLiteral("missing/folder/cells.csv"));
    EXPECT_FALSE(ExportCellsCsv(nullptr, data));
    ASSERT_EQ(answers.Messages().size(), 1u);
    EXPECT_TRUE(answers.Messages()[0].Text.contains(QStringLiteral("missing/folder")));
}

// The file's name is proposed from the section shown, and the next export starts where the last one
// was written, with the type chosen there.
TEST(ExportCellsCsv, ProposesTheSectionsNameAndKeepsTheFolderAndTypeChosen) {
    QTemporaryDir dir;
    QStandardPaths::setTestModeEnabled(true);
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.filePath(QStringLiteral("home")));
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir.filePath(QStringLiteral("home")));
    TAllData data;
    data.ProjectData->ProjectName = QStringLiteral(" LW101/2 ");
    data.CalculationSetData->ModelOption = 3;
    data.CalculationSetData->Distance = 150;
    const QString folder = dir.filePath(QStringLiteral("results"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString allFiles = GetStringTableText(6319);
    struct TSeen {
        QString Name, Folder, Type;
    };
    std::vector<TSeen> seen;
    ui::TScopedAnswerer answers(
        [](const ui::TMessageRequest&) { return ui::mrOk; },
        [&](QDialog& d) {
            auto& chooser = static_cast<QFileDialog&>(d);
            const auto* name = chooser.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            seen.push_back(
                {name ? name->text() : QString(), chooser.directory().path(), chooser.selectedNameFilter()});
            chooser.setDirectory(folder);
            chooser.selectNameFilter(allFiles);
            chooser.selectFile(QStringLiteral("cells.txt"));
            return ui::mrOk;
        });
    ASSERT_TRUE(ExportCellsCsv(nullptr, data));
    EXPECT_TRUE(QFileInfo::exists(QDir(folder).filePath(QStringLiteral("cells.txt"))));
    ASSERT_TRUE(ExportCellsCsv(nullptr, data));
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].Name, QStringLiteral("LW101-2-roof-large-150m.csv"));
    EXPECT_EQ(seen[0].Type, GetStringTableText(5406));
    EXPECT_EQ(seen[1].Name, seen[0].Name);
    EXPECT_EQ(seen[1].Folder, folder);
    EXPECT_EQ(seen[1].Type, allFiles);
}

} // namespace

} // namespace ostrel

// The project window's page "Along the panel": a page without drawables whose plot the picture
// commands take, computed from the window's project on the worker threads, out of date after a data
// change, and stopped by Cancel.

#include "window/along_panel_page.h"

#include "data/string_table.h"
#include "section/project_loading.h"
#include "tests/window/window_fixture.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QTabWidget>

#include <string_view>

namespace ostrel {

namespace test {

namespace {

class AlongPanelTest : public TWindowTest {
protected:
    TAlongPanelPage& Page() { return *Form->AlongPanelTab; }
    // Shows the page with a short range and waits for its plot.
    void ShowPlot(const TAlongPanelRange& range = {5, 65, 20}) {
        Page().SetRange(range);
        Form->ExecuteCommand(QStringLiteral("ViewAlongPanel"));
        // Only the first plot starts by itself.
        if (!Page().IsComputing()) Page().ComputeButton->click();
        Page().WaitForRun();
    }
};

TEST_F(AlongPanelTest, APageWithoutDrawablesWhosePlotThePictureCommandsTake) {
    Goto(100);
    Form->SelectTool(dmLine);
    ShowPlot();
    ASSERT_TRUE(Page().HasPlot());
    EXPECT_EQ(Form->PageControl1->currentWidget(), Form->AlongPanelTab);
    EXPECT_TRUE(Host.ActionChecked(QStringLiteral("ViewAlongPanel")));
    EXPECT_FALSE(Host.ActionChecked(QStringLiteral("ViewVertical")));
    for (const char* off :
         {"DrawSelect", "DrawLine", "DrawGrid", "DrawProperties", "ViewZoom", "EditDelete", "FileExport"})
        EXPECT_FALSE(Host.Enabled[QLatin1String(off)]) << off;
    for (const char* on : {"EditCopy", "FileSavePicture", "FilePrint", "FileExportCsv", "ViewGoto"})
        EXPECT_TRUE(Host.Enabled[QLatin1String(on)]) << on;

    // A press on the page reaches no drawable: nothing is drawn with the line tool chosen before.
    const std::size_t drawables = Form->Manager()->GetDrawables().size();
    Form->OutputAreaMouseDown(ui::TMouseButton::Left, ui::ssLeft, 300, 300);
    Form->OutputAreaMouseUp(ui::TMouseButton::Left, 0, 320, 320);
    EXPECT_EQ(Form->Manager()->GetDrawables().size(), drawables);

    QGuiApplication::clipboard()->clear();
    Form->CopyToClipboard();
    const QMimeData* copied = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(copied, nullptr);
    const QImage picture = qvariant_cast<QImage>(copied->imageData());
    EXPECT_EQ(picture.size(), QSize(Page().PlotSize().cx, Page().PlotSize().cy));
    // The plot, not the section: the first line of the CSV names the distance column.
    EXPECT_TRUE(copied->text().startsWith(QStringLiteral("distance,RelaxedHeight")))
        << copied->text().left(40).toStdString();
    EXPECT_EQ(copied->text(), Page().Csv());

    // Back on the section the Draw commands come back.
    Form->ExecuteCommand(QStringLiteral("ViewVertical"));
    EXPECT_TRUE(Host.Enabled[QStringLiteral("DrawLine")]);
    EXPECT_FALSE(Host.ActionChecked(QStringLiteral("ViewAlongPanel")));
}

TEST_F(AlongPanelTest, ThePlotIsTheSweepOfTheProjectWithTheChosenAnalysis) {
    for (const char* analysis : {"DataRoofLarge", "DataFloor"}) {
        Host.Choose(analysis);
        Form->AnalysisChanged();
        ShowPlot({5, 125, 10});
        TChildData child(File);
        ASSERT_TRUE(child.LocateProject(ProjectId()));
        const TLoadedProject project = LoadProject(child);
        const bool floor = analysis == std::string_view("DataFloor");
        const TAlongPanelData expected = AlongPanelData(
            RunSweep(*project.AllData, *project.Conversion, floor ? TModelKind::Floor : TModelKind::RoofLarge,
                     0, AlongPanelSweepRange({5, 125, 10})),
            floor);
        const TAlongPanelData& shown = Page().PlotData();
        EXPECT_EQ(shown.Floor, floor);
        EXPECT_EQ(shown.Distances, expected.Distances);
        EXPECT_EQ(shown.Zone, expected.Zone);
        EXPECT_EQ(shown.Total, expected.Total);
        ASSERT_EQ(shown.Seams.size(), expected.Seams.size());
        for (std::size_t s = 0; s < shown.Seams.size(); ++s) {
            EXPECT_EQ(shown.Seams[s].FirstGas, expected.Seams[s].FirstGas) << analysis << s;
            EXPECT_EQ(shown.Seams[s].Gas, expected.Seams[s].Gas) << analysis << s;
        }
        Form->ExecuteCommand(QStringLiteral("ViewVertical"));
    }
}

TEST_F(AlongPanelTest, ADataChangeMarksThePlotOutOfDateUntilItIsComputedAgain) {
    ShowPlot();
    ASSERT_TRUE(Page().IsCurrent());
    EXPECT_EQ(Host.Status[1], QString());
    Host.OptionsAnswer = [](TChildForm& f) {
        TDataSet& o = *f.Data()->OPTIONSTbl;
        o.Edit();
        o.FieldByName(QStringLiteral("Relaxation Threshold"))->SetAsFloat(30);
        o.Post();
        return true;
    };
    Form->ShowOptionsForm();
    EXPECT_FALSE(Page().IsCurrent());
    EXPECT_TRUE(Page().HasPlot()); // still shown, marked
    EXPECT_EQ(Host.Status[1], GetStringTableText(207));
    EXPECT_TRUE(Page().StateLbl->text().contains(GetStringTableText(6228)));
    Page().ComputeButton->click();
    Page().WaitForRun();
    EXPECT_TRUE(Page().IsCurrent());
    EXPECT_EQ(Host.Status[1], QString());
    // The analysis is part of what the plot shows.
    Host.Choose("DataFloor");
    Form->ExecuteCommand(QStringLiteral("DataFloor"));
    EXPECT_FALSE(Page().IsCurrent());
}

TEST_F(AlongPanelTest, CancelStopsTheRunAndKeepsThePlotShown) {
    ShowPlot();
    const std::vector<int> before = Page().PlotData().Distances;
    Page().SetRange({5, 2000, 1});
    Page().ComputeButton->click();
    EXPECT_TRUE(Page().IsComputing());
    EXPECT_FALSE(Page().ComputeButton->isEnabled());
    // Nothing can be taken from the page while it computes.
    EXPECT_FALSE(Host.Enabled[QStringLiteral("EditCopy")] && Host.Enabled[QStringLiteral("FileSavePicture")]);
    Page().CancelButton->click();
    Page().WaitForRun();
    EXPECT_FALSE(Page().IsComputing());
    EXPECT_EQ(Page().PlotData().Distances, before);
    EXPECT_EQ(Page().StateLbl->text(), GetStringTableText(6231));
    EXPECT_EQ(Host.Progress.back(), -1);
    EXPECT_TRUE(Host.Enabled[QStringLiteral("FileSavePicture")]);
}

} // namespace

} // namespace test

} // namespace ostrel

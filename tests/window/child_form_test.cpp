#include "tests/window/window_fixture.h"

#include "data/string_table.h"
#include "dialogs/data_form/data_form.h"

#include "common/number_format.h"
#include "data/all_data.h"
#include "drawables/drawable_text_box.h"
#include "platform/gfx/colour_conversion.h"
#include "platform/ui/paint_box.h"
#include "render/section_frame.h"
#include "render/static_floor_map.h"
#include "render/static_load.h"
#include "render/static_roof_map.h"
#include "section/seam_gas.h"
#include "window/animate_form.h"
#include "window/seam_gas_panel.h"
#include "window/shown_section.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QMimeData>
#include <QTableWidget>

#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QPushButton>
#include <QScrollBar>
#include <QSettings>
#include <QTabWidget>
#include <QTimer>

#include <algorithm>

namespace ostrel {

namespace test {
namespace {

class ChildFormTest : public TWindowTest {};

TEST_F(ChildFormTest, NewWindowShowsItsEmptyPagesWithTheMapCommandsDisabled) {
    Form->UpdateActions();
    // The two sections and the plot along the panel.
    EXPECT_EQ(Form->PageControl1->count(), 3);
    EXPECT_EQ(Form->PageControl1->currentWidget(), Form->VerticalTab);
    EXPECT_EQ(Form->Statics()->Map, nullptr);
    EXPECT_TRUE(Form->Manager()->GetDrawables().empty());
    for (const char* name : {"DrawLine", "DrawHole", "ViewZoom", "FileExport", "DrawGrid", "DrawProperties"})
        EXPECT_FALSE(Host.Enabled[QString::fromLatin1(name)]) << name;
    EXPECT_TRUE(Host.Enabled[QStringLiteral("ViewGoto")]);
    EXPECT_EQ(Host.Status[2], QStringLiteral("Metric"));
}

TEST_F(ChildFormTest, GotoComputesTheRoofSectionOnTheVerticalPage) {
    Form->ShowHorizontalSection();
    Goto(100);
    EXPECT_EQ(Form->PageControl1->currentWidget(), Form->VerticalTab);
    EXPECT_NE(dynamic_cast<TStaticRoofMap*>(Form->Statics()->Map), nullptr);
    EXPECT_EQ(Form->Snapshot()->CalculationSetData->Distance, 100);
    EXPECT_FALSE(Form->IsBusy());
    EXPECT_TRUE(Form->IsDrawablesLoaded());
    EXPECT_TRUE(Host.Enabled[QStringLiteral("DrawLine")]);
    EXPECT_TRUE(Host.Enabled[QStringLiteral("ViewGoto")]);
}

TEST_F(ChildFormTest, CancellingGotoChangesNothingNotEvenThePage) {
    Form->ShowHorizontalSection();
    {
        ui::TScopedAnswerer cancel({}, [](QDialog&) { return int(ui::mrCancel); });
        Form->GotoSection();
    }
    EXPECT_EQ(Form->PageControl1->currentWidget(), Form->HorizontalTab);
    EXPECT_EQ(Form->Statics()->Map, nullptr);
}

TEST_F(ChildFormTest, RoofThenFloorReplacesTheResultDrawablesAndKeepsTheAnnotations) {
    Goto(100);
    EXPECT_EQ(Form->Statics()->LoadPlot, nullptr);
    TDynamicDrawable* line = Draw(dmLine, 20, 20, 120, 60);
    TWorldGeometry before;
    line->GetRelativeWorld(before);
    Host.Choose("DataFloor");
    Goto(100);
    EXPECT_NE(dynamic_cast<TStaticFloorMap*>(Form->Statics()->Map), nullptr);
    EXPECT_NE(Form->Statics()->LoadPlot, nullptr);
    const auto kept = Annotations();
    ASSERT_EQ(kept.size(), 1u);
    TWorldGeometry after;
    kept[0]->GetRelativeWorld(after);
    EXPECT_NEAR(after.X0, before.X0, 0.01);
    EXPECT_NEAR(after.Z0, before.Z0, 0.01);
    EXPECT_NEAR(after.XD, before.XD, 0.01);
}

TEST_F(ChildFormTest, AFailedDataCheckShowsItsMessageAndKeepsTheShownSection) {
    Goto(100);
    auto* map = Form->Statics()->Map;
    Form->Snapshot()->LithologyData->Items.clear();
    const auto messages = GotoWithMessages(200);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_FALSE(messages[0].Text.isEmpty());
    EXPECT_EQ(messages[0].Caption, Form->windowTitle());
    EXPECT_EQ(Form->Statics()->Map, map);
    EXPECT_EQ(Form->Snapshot()->CalculationSetData->Distance, 100);
    EXPECT_FALSE(Form->IsBusy());
    EXPECT_TRUE(Host.Enabled[QStringLiteral("ViewGoto")]);
}

TEST_F(ChildFormTest, AProjectWithAValueNoFieldHoldsNamesItAndOffersTheDataDialog) {
    // Another program's log: no STRICT, so that text fits in a number column.
    const QString loose = QStringLiteral(
        "ALTER TABLE LITHOLOGY RENAME TO OLD_LITHOLOGY;"
        "CREATE TABLE LITHOLOGY ([Lithology ID] INTEGER PRIMARY KEY AUTOINCREMENT, [Project ID] INTEGER,"
        " [Depth From] REAL, [Depth To] REAL, [Sonic Velocity] INTEGER, [UCS] INTEGER);"
        "INSERT INTO LITHOLOGY SELECT * FROM OLD_LITHOLOGY; DROP TABLE OLD_LITHOLOGY;");
    const struct {
        const char* name;
        QString sql;
        QStringList named;
        bool readable; // the datasets read it, so that the window opens and offers the dialog
    } cases[] = {
        {"beyond a 32-bit depth",
         QStringLiteral("UPDATE LITHOLOGY SET [Depth To] = 1e39 WHERE [Depth From] = 210"),
         {"LITHOLOGY", "Lithology ID 3", "\"Depth To\"", "1e+39"},
         true},
        {"text in a strength",
         loose + QStringLiteral("UPDATE LITHOLOGY SET [UCS] = 'abc' WHERE [Depth From] = 210"),
         {"LITHOLOGY", "210-228 m", "\"UCS\"", "\"abc\""},
         false},
    };
    std::vector<std::unique_ptr<TDemoDatabase>> files; // outlive the windows over them
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Form.reset();
        files.push_back(std::make_unique<TDemoDatabase>());
        File = files.back()->File();
        Sql(c.sql);
        std::vector<ui::TMessageRequest> messages;
        ui::TScopedAnswerer answer([&](const ui::TMessageRequest& r) {
            messages.push_back(r);
            return int(ui::mrYes);
        });
        Host.DataFormPages.clear();
        Form = std::make_unique<TChildForm>(Host, File);
        const bool loaded = Form->LoadProject(ProjectId());
        ASSERT_EQ(messages.size(), 1u);
        for (const QString& part : c.named)
            EXPECT_TRUE(messages[0].Text.contains(part))
                << part.toStdString() << " in " << messages[0].Text.toStdString();
        EXPECT_FALSE(messages[0].Text.contains(QLatin1String("Exception")));
        if (!c.readable && !loaded) continue;
        // Yes opens the data dialog on the page of the value, once the window is shown.
        EXPECT_TRUE(loaded);
        EXPECT_EQ(messages[0].Buttons, ui::TMessageButtons::YesNo);
        QCoreApplication::processEvents();
        EXPECT_EQ(Host.DataFormPages, std::vector<int>{TDataForm::Lithology});
    }
    Form.reset();
}

// Animates from 100 to end by step; answers the pause prompt with answer(distance).
struct TAnimation {
    std::vector<int> Computed;
    std::vector<int> Prompts;
};

class AnimationTest : public TWindowTest {
protected:
    TAnimation Animate(int end, int step, bool pause, const std::function<bool(int)>& answer = {},
                       const std::function<void(int)>& afterSection = {}) {
        TAnimation run;
        Form->OnSectionComputed = [&](int d) {
            run.Computed.push_back(d);
            if (afterSection) afterSection(d);
        };
        Form->AnimationPrompt()->OnChoiceShown = [&](TAnimateForm& prompt) {
            run.Prompts.push_back(run.Computed.back());
            (answer(run.Computed.back()) ? prompt.YesBtn : prompt.NoBtn)->click();
        };
        ui::TScopedAnswerer dialog({}, [&](QDialog& d) {
            auto& f = static_cast<TGotoForm&>(d);
            f.SetDistance(100);
            f.DistanceTrack->setValue(end);
            f.StepEdit->setText(QString::number(step));
            f.DelayEdit->setText(QStringLiteral("0"));
            f.PauseCheck->setChecked(pause);
            return PressOk(f);
        });
        Form->AnimateSections();
        WaitForAnimation(*Form);
        Form->OnSectionComputed = {};
        return run;
    }
};

TEST_F(AnimationTest, ComputesEveryStepWithItsPercentageInTheStatusBar) {
    const TAnimation run = Animate(130, 10, false);
    EXPECT_EQ(run.Computed, (std::vector<int>{100, 110, 120, 130}));
    std::vector<QString> progress;
    for (const QString& s : Host.StatusHistory[0])
        if (!s.isEmpty()) progress.push_back(s);
    EXPECT_EQ(progress,
              (std::vector<QString>{"Animation: 0%", "Animation: 33%", "Animation: 66%", "Animation: 100%"}));
    EXPECT_EQ(Host.Status[0], QString());
    EXPECT_FALSE(Form->IsBusy());
    EXPECT_FALSE(Form->AnimationPrompt()->isVisible());
}

// Pixels in which two pictures of one size differ (all of them when the sizes differ).
qsizetype DifferingPixels(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) return std::max(a.width() * a.height(), b.width() * b.height());
    qsizetype n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            n += a.pixel(x, y) != b.pixel(x, y);
    return n;
}

// A step repaints only what changed; the page it leaves is the page of a complete repaint and that of
// a Goto to the last distance (seen at the same scrolling), for every model.
TEST_F(AnimationTest, TheSteppedPageIsTheFreshlyPaintedPage) {
    Form->show();
    QApplication::processEvents();
    for (const char* analysis : {"DataFloor", "DataRoofMedium", "DataRoofLarge"}) {
        SCOPED_TRACE(analysis);
        Host.Choose(analysis);
        ASSERT_EQ(Animate(130, 10, false).Computed.back(), 130);
        // The animation leaves the page where the user had it.
        EXPECT_EQ(Form->VOutputArea->verticalScrollBar()->value(), 0);
        const QImage stepped = Form->VOutputArea->BackingImage().copy();
        ASSERT_FALSE(stepped.isNull());
        Form->VOutputArea->Repaint();
        EXPECT_EQ(DifferingPixels(stepped, Form->VOutputArea->BackingImage()), 0);
        Goto(130);
        Form->VOutputArea->verticalScrollBar()->setValue(0);
        EXPECT_EQ(DifferingPixels(stepped, Form->VOutputArea->BackingImage()), 0);
    }
}

// A section that a command computes is drawn whole once it is laid out: what the page shows after a
// Goto or a change of model is what drawing it afresh gives.
TEST_F(AnimationTest, AComputedSectionIsTheFreshlyPaintedPage) {
    Form->show();
    QApplication::processEvents();
    const struct {
        const char* analysis;
        bool viaGoto; // otherwise the change of model recomputes the shown section
    } cases[] = {
        {"DataRoofLarge", true}, {"DataFloor", false}, {"DataFloor", true}, {"DataRoofMedium", false}};
    Goto(100);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.analysis);
        Host.Choose(c.analysis);
        if (c.viaGoto)
            Goto(140);
        else
            Form->AnalysisChanged();
        const QImage shown = Form->VOutputArea->BackingImage().copy();
        ASSERT_FALSE(shown.isNull());
        Form->VOutputArea->Repaint();
        EXPECT_EQ(DifferingPixels(shown, Form->VOutputArea->BackingImage()), 0);
    }
}

TEST_F(AnimationTest, PausePromptsAfterEveryStepButTheLastAndNoEndsThere) {
    TAnimation run = Animate(130, 10, true, [](int) { return true; });
    EXPECT_EQ(run.Prompts, (std::vector<int>{110, 120}));
    EXPECT_EQ(run.Computed.back(), 130);
    run = Animate(130, 10, true, [](int d) { return d != 110; });
    EXPECT_EQ(run.Computed, (std::vector<int>{100, 110}));
    EXPECT_FALSE(Form->IsBusy());
}

TEST_F(AnimationTest, EscapeStopsAfterTheCurrentStep) {
    const TAnimation run = Animate(200, 10, false, {}, [this](int d) {
        if (d == 110) Form->FormKeyPress(QChar(27));
    });
    EXPECT_EQ(run.Computed, (std::vector<int>{100, 110}));
    EXPECT_FALSE(Form->IsBusy());
}

TEST_F(AnimationTest, AnEndBeforeTheStartRunsBackwardsAndAnEndWithinAStepComputesOnlyTheStart) {
    const TAnimation back = Animate(70, 10, false);
    EXPECT_EQ(back.Computed, (std::vector<int>{100, 90, 80, 70}));
    // The bar from the start, gone at the end.
    std::vector<int> bar;
    std::unique_copy(Host.Progress.begin(), Host.Progress.end(), std::back_inserter(bar));
    EXPECT_EQ(bar, (std::vector<int>{0, 33, 66, 100, -1}));
    EXPECT_EQ(Animate(90, 10, false).Computed, (std::vector<int>{100, 90}));
    EXPECT_EQ(Animate(95, 10, false).Computed, (std::vector<int>{100}));
    EXPECT_EQ(Animate(105, 10, false).Computed, (std::vector<int>{100}));
}

TEST_F(AnimationTest, ClosingThePausePromptEndsTheRunAndFreesTheWindow) {
    // A watchdog instead of a hang if the close is not taken as an answer.
    bool rescued = false;
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [&] {
        rescued = true;
        Form->StopAnimation();
        Form->FormKeyPress(QChar(27));
    });
    watchdog.start(10000);
    TAnimation run;
    Form->OnSectionComputed = [&](int d) { run.Computed.push_back(d); };
    Form->AnimationPrompt()->OnChoiceShown = [&](TAnimateForm& prompt) { prompt.close(); };
    ui::TScopedAnswerer dialog({}, [&](QDialog& d) {
        auto& f = static_cast<TGotoForm&>(d);
        f.SetDistance(100);
        f.DistanceTrack->setValue(150);
        f.StepEdit->setText(QStringLiteral("10"));
        f.DelayEdit->setText(QStringLiteral("0"));
        f.PauseCheck->setChecked(true);
        return PressOk(f);
    });
    Form->AnimateSections();
    WaitForAnimation(*Form);
    EXPECT_FALSE(rescued);
    EXPECT_EQ(run.Computed, (std::vector<int>{100, 110}));
    EXPECT_FALSE(Form->IsBusy());
    EXPECT_TRUE(Host.Enabled[QStringLiteral("ViewGoto")]);
    EXPECT_FALSE(Form->AnimationPrompt()->isVisible());
    EXPECT_TRUE(Close());
}

// Two windows, each with its own run: the second starts while the first is under way, and both go
// on step by step, neither waiting for the other's end.
TEST_F(AnimationTest, TwoWindowsAnimateAtOnce) {
    // One host: the second run's dialog is the first's too, which keeps what it copied at its start.
    TChildForm other(Host, File);
    ASSERT_TRUE(other.LoadProject(ProjectId()));
    std::vector<std::pair<char, int>> order;
    const auto answer = [](int end) {
        return [end](QDialog& d) {
            auto& f = static_cast<TGotoForm&>(d);
            f.SetDistance(100);
            f.DistanceTrack->setValue(end);
            f.StepEdit->setText(QStringLiteral("10"));
            f.DelayEdit->setText(QStringLiteral("0"));
            f.PauseCheck->setChecked(false);
            return PressOk(f);
        };
    };
    other.OnSectionComputed = [&](int d) { order.emplace_back('B', d); };
    Form->OnSectionComputed = [&](int d) {
        order.emplace_back('A', d);
        if (d != 120) return;
        ui::TScopedAnswerer second({}, answer(150));
        other.AnimateSections();
    };
    {
        ui::TScopedAnswerer first({}, answer(200));
        Form->AnimateSections();
    }
    WaitForAnimation(*Form);
    WaitForAnimation(other);
    Form->OnSectionComputed = {};
    other.OnSectionComputed = {};
    // A's steps after B's start came before B's end.
    const auto bFirst = std::find(order.begin(), order.end(), std::pair{'B', 100});
    const auto bLast = std::find(order.begin(), order.end(), std::pair{'B', 150});
    ASSERT_NE(bLast, order.end());
    EXPECT_NE(std::find(bFirst, bLast, std::pair{'A', 130}), bLast);
    EXPECT_EQ(std::count_if(order.begin(), order.end(), [](const auto& e) { return e.first == 'A'; }), 11);
    EXPECT_EQ(std::count_if(order.begin(), order.end(), [](const auto& e) { return e.first == 'B'; }), 6);
    EXPECT_FALSE(Form->IsBusy());
    EXPECT_FALSE(other.IsBusy());
}

TEST_F(AnimationTest, KeysOtherThanEscapeAreIgnoredWhileBusy) {
    Goto(100);
    TDynamicDrawable* line = Draw(dmLine, 20, 20, 120, 60);
    Form->Manager()->SetAllSelected(false, false, nullptr);
    line->SetSelected(true);
    const TPoint at = line->GetDeviceOrigin();
    Animate(110, 10, false, {}, [this](int) { Form->FormKeyDown(ui::VK_RIGHT, 0); });
    EXPECT_EQ(line->GetDeviceOrigin().X, at.X);
    line->SetSelected(true);
    Form->FormKeyDown(ui::VK_RIGHT, 0);
    EXPECT_EQ(line->GetDeviceOrigin().X, at.X + 1);
}

// A Goto on the page already shown deselects what was selected and leaves the page of a complete
// repaint: no selection handle stays behind.
TEST_F(ChildFormTest, AGotoOnTheShownPageLeavesNoSelectionBehind) {
    Form->show();
    Goto(100);
    // In view before and after the Goto scrolls to the working seam.
    TDynamicDrawable* box = Draw(dmBox, 150, 300, 220, 360);
    ASSERT_TRUE(box);
    box->SetSelected(true);
    Form->Manager()->PaintAll(true);
    const QImage selected = Form->VOutputArea->BackingImage().copy();
    Goto(110);
    EXPECT_FALSE(box->GetSelected());
    const QImage afterGoto = Form->VOutputArea->BackingImage().copy();
    EXPECT_GT(DifferingPixels(selected, afterGoto), 0);
    Form->VOutputArea->Repaint();
    EXPECT_EQ(DifferingPixels(afterGoto, Form->VOutputArea->BackingImage()), 0);
}

// A gas well drawn on the map shows its outline and filling once it is no longer selected.
TEST_F(ChildFormTest, AGasWellShowsOnTheMap) {
    Form->show();
    Goto(100);
    TDynamicDrawable* well = Draw(dmGasWell, 150, 30, 190, 120);
    ASSERT_TRUE(well);
    Form->Manager()->SetAllSelected(false, false, nullptr);
    Form->Manager()->PaintAll(true);
    const QImage& shown = Form->VOutputArea->BackingImage();
    const TPoint o = well->GetDeviceOrigin();
    const TPoint e = well->GetDeviceExtent();
    const int sx = Form->VOutputArea->ScrollX(), sy = Form->VOutputArea->ScrollY();
    EXPECT_EQ(gfx::FromQRgb(shown.pixel(o.X - sx, o.Y + e.Y / 2 - sy)), well->GetColour());
    EXPECT_EQ(gfx::FromQRgb(shown.pixel(o.X + e.X / 2 - sx, o.Y + e.Y / 2 - sy)), well->GetBackColour());
}

TEST_F(ChildFormTest, RepeatedMovesToOnePointReachTheManagerOnce) {
    Goto(100);
    const TPoint o = Form->Statics()->Map->GetDeviceOrigin();
    Form->OutputAreaMouseMove(0, o.X + 10, o.Y + 10);
    const QString first = Host.Status[0];
    EXPECT_FALSE(first.isEmpty());
    Host.Status[0] = QStringLiteral("untouched");
    Form->OutputAreaMouseMove(0, o.X + 10, o.Y + 10);
    EXPECT_EQ(Host.Status[0], QStringLiteral("untouched"));
}

TEST_F(ChildFormTest, ReadoutNamesTheCellAndItsHeightAndGoesWhenThePointerLeavesTheMap) {
    Goto(100);
    const TDrawable* map = Form->Statics()->Map;
    const TAllData& d = *Form->Snapshot();
    const int R = d.CalculationSetData->Resolution;
    const double a = map->GetDeviceExtent().X / (d.LongwallData->LWWidth + 110.0);
    const double b = map->GetDeviceExtent().Y / static_cast<double>(R);
    // Column 10 m from the panel edge, the row 5 m above the working seam (the headings cover the
    // lowest rows).
    const TPoint o = map->GetDeviceOrigin();
    Form->OutputAreaMouseMove(0, o.X + RoundHalfAway(65.5 * a), o.Y + RoundHalfAway((R - 4.5) * b));
    const int half = RoofHalfColumns(d.LongwallData->LWWidth);
    const TCalculatedFractureDataItem& cell = d.CalculatedFractureData->Items.at((R - 5) * half + 10);
    ASSERT_EQ(cell.x, 10);
    EXPECT_EQ(Host.Status[0], QString::fromStdString(
                                  FormatMessage("Relaxation: %.0f%%, X: 10, depth: %d, 5 m above the seam",
                                                {static_cast<double>(std::clamp(cell.Fracture, 0.0f, 100.0f)),
                                                 std::int64_t{TruncToInt(cell.z)}})));

    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(Form->VOutputArea->viewport(), &leave);
    EXPECT_EQ(Host.Status[0], QString());
}

TEST_F(ChildFormTest, DoubleClickOnAPageWithoutASectionOpensNothing) {
    Form->OutputAreaMouseDown(ui::TMouseButton::Left, ui::ssLeft, 100, 100);
    Form->OutputAreaMouseUp(ui::TMouseButton::Left, 0, 100, 100);
    Form->OutputAreaDblClick();
    EXPECT_FALSE(Host.PropertiesShown);
}

TEST_F(ChildFormTest, DeleteWhileTypingIntoATextBoxKeepsTheBox) {
    Goto(100);
    auto* box = dynamic_cast<TDrawableTextBox*>(Draw(dmTextBox, 30, 30, 160, 80));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->GetName(), QStringLiteral("Text Box"));
    Form->Manager()->SetAllSelected(false, false, nullptr);
    box->SetSelected(true);
    Form->FormKeyDown(ui::VK_F2, 0);
    ASSERT_TRUE(box->IsEditing());
    Form->DeleteSelected();
    EXPECT_EQ(Annotations().size(), 1u);
    Form->FormKeyPress(QChar(13));
    Form->DeleteSelected();
    EXPECT_TRUE(Annotations().empty());
    EXPECT_EQ(StoredRows(), 0);
}

TEST_F(ChildFormTest, TypingStopsAtWhatTheTextColumnHoldsAndTheTextIsStored) {
    Goto(100);
    auto* box = dynamic_cast<TDrawableTextBox*>(Draw(dmTextBox, 30, 30, 160, 80));
    ASSERT_NE(box, nullptr);
    Form->Manager()->SetAllSelected(false, false, nullptr);
    box->SetSelected(true);
    Form->FormKeyDown(ui::VK_F2, 0);
    ASSERT_TRUE(box->IsEditing());
    for (int i = 0; i < 300; ++i)
        Form->FormKeyPress(QChar(u'a' + i % 26));
    Form->FormKeyPress(QChar(13));
    EXPECT_EQ(box->GetText().size(), 255);
    TConnection c;
    c.Open(File);
    TStatement st(c, QStringLiteral("SELECT length([User Text]) FROM [DRAW_TEXTBOX]"));
    ASSERT_TRUE(st.Step());
    EXPECT_EQ(st.Column(0).toInt(), 255);
}

TEST_F(ChildFormTest, DoubleClickShowsThePropertyDialogAndNeverHidesIt) {
    Goto(100);
    TDynamicDrawable* line = Draw(dmLine, 20, 20, 120, 60);
    Host.PropertiesShown = true;
    const TPoint o = line->GetDeviceOrigin();
    Form->OutputAreaMouseDown(ui::TMouseButton::Left, ui::ssLeft, o.X, o.Y);
    Form->OutputAreaMouseUp(ui::TMouseButton::Left, 0, o.X, o.Y);
    Form->OutputAreaDblClick();
    EXPECT_TRUE(Host.PropertiesShown);
    // The command toggles.
    Form->ShowPropertyForm();
    EXPECT_FALSE(Host.PropertiesShown);
}

TEST_F(ChildFormTest, DefaultNamesByKind) {
    Goto(100);
    struct TCase {
        int tool;
        const char* name;
    };
    for (const TCase& c : {TCase{dmLine, "Line"}, TCase{dmHole, "Hole"}, TCase{dmRectangle, "Rectangle"},
                           TCase{dmBox, "Box"}, TCase{dmEllipse, "Ellipse"}, TCase{dmGasWell, "Gas Well"}}) {
        TDynamicDrawable* d = Draw(c.tool, 20, 20, 100, 60);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->GetName(), QString::fromLatin1(c.name));
        EXPECT_EQ(d->ReferenceDepth, Form->GetSeamDepthInUnits());
    }
}

TEST_F(ChildFormTest, AStoreThatFailsDuringARebuildLeavesTheWindowUsable) {
    Goto(100);
    Draw(dmLine, 20, 20, 120, 60);
    Sql(QStringLiteral(
        "CREATE TRIGGER fail BEFORE INSERT ON DRAW_OBJECT BEGIN SELECT RAISE(ABORT, 'forced'); END"));
    Host.Choose("DataFloor");
    const auto messages = GotoWithMessages(100);
    EXPECT_EQ(messages.size(), 1u);
    EXPECT_FALSE(Form->IsBusy());
    EXPECT_TRUE(Host.Enabled[QStringLiteral("ViewGoto")]);
    // The manager still paints into the page it belongs to.
    EXPECT_EQ(Form->Manager()->GetCanvas(), &Form->VOutputArea->Canvas());
}

TEST_F(ChildFormTest, CopyGivesThePageBackToTheManager) {
    Goto(100);
    Form->CopyToClipboard();
    EXPECT_EQ(Form->Manager()->GetCanvas(), &Form->VOutputArea->Canvas());
}

TEST_F(ChildFormTest, ClosingWithAFailingStoreOffersToKeepTheWindowOpen) {
    Goto(100);
    Draw(dmLine, 20, 20, 120, 60);
    Sql(QStringLiteral(
        "CREATE TRIGGER fail BEFORE INSERT ON DRAW_OBJECT BEGIN SELECT RAISE(ABORT, 'forced'); END"));
    int asked = 0;
    {
        ui::TScopedAnswerer keep([&](const ui::TMessageRequest& r) {
            ++asked;
            EXPECT_EQ(r.Buttons, ui::TMessageButtons::YesNo);
            return int(ui::mrNo);
        });
        EXPECT_FALSE(Close());
    }
    EXPECT_EQ(asked, 1);
    {
        ui::TScopedAnswerer close([](const ui::TMessageRequest&) { return int(ui::mrYes); });
        EXPECT_TRUE(Close());
    }
}

TEST_F(ChildFormTest, ABusyWindowCannotClose) {
    Goto(100);
    bool triedClose = false;
    Form->OnSectionComputed = [&](int) {
        if (!triedClose) {
            EXPECT_FALSE(Form->close());
        }
        triedClose = true;
    };
    Goto(120);
    EXPECT_TRUE(triedClose);
    Form->OnSectionComputed = {};
}

} // namespace
} // namespace test

namespace test {
namespace {

TEST_F(ChildFormTest, OptionsRenewTheSeamGasTableOfTheShownSectionAndANewFormulaMarksTheResults) {
    Goto(100);
    TSeamGasPanel& panel = *Form->SeamGasPanel;
    EXPECT_TRUE(panel.HeadingLbl->text().contains(QStringLiteral("relaxation 10 %")));
    const auto storeOptions = [this](std::function<void(TDataSet&)> edit) {
        Host.OptionsAnswer = [edit](TChildForm& f) {
            TDataSet& o = *f.Data()->OPTIONSTbl;
            o.Edit();
            edit(o);
            o.Post();
            return true;
        };
        Form->ShowOptionsForm();
    };
    storeOptions([](TDataSet& o) {
        o.FieldByName(QStringLiteral("Relaxation Threshold"))->SetAsFloat(30);
        o.FieldByName(QStringLiteral("Coal Density"))->SetAsFloat(1.6);
    });
    EXPECT_TRUE(panel.HeadingLbl->text().contains(QStringLiteral("relaxation 30 %")))
        << panel.HeadingLbl->text().toStdString();
    EXPECT_TRUE(panel.HeadingLbl->text().contains(QString::fromUtf8("1.6 t/m³")));
    const TSeamGasTable renewed = ComputeSeamGas(*Form->Snapshot());
    EXPECT_FLOAT_EQ(renewed.RelaxationThreshold, 30);
    EXPECT_EQ(panel.SeamGasGrid->item(0, 1)->text(),
              QString::number(qRound(renewed.Rows[0].GasInPlace.value())));
    EXPECT_TRUE(Form->IsResultsCurrent()) << "the cells still match the project";

    // The floor model derives the roof strength through the formula: a new one outdates the section.
    TDataSet& formulas = *Form->Data()->CONVERSION_FORMULATbl;
    ASSERT_GT(formulas.RowCount(), 1);
    const int current = Form->Snapshot()->OptionsData->ConversionFormulaID;
    const QString idName = QStringLiteral("Conversion Formula ID");
    int other = formulas.RowValue(0, formulas.FieldByName(idName)->Index()).toInt();
    if (other == current) other = formulas.RowValue(1, formulas.FieldByName(idName)->Index()).toInt();
    storeOptions([&](TDataSet& o) { o.FieldByName(idName)->SetAsInteger(other); });
    EXPECT_FALSE(Form->IsResultsCurrent());
    EXPECT_EQ(Host.Status[1], GetStringTableText(207));
    // With the results out of date the table stays as it was until the next section.
    const QString outOfDate = panel.ClipboardText();
    storeOptions([](TDataSet& o) { o.FieldByName(QStringLiteral("Relaxation Threshold"))->SetAsFloat(50); });
    EXPECT_EQ(panel.ClipboardText(), outOfDate);
    Goto(100);
    EXPECT_TRUE(Form->IsResultsCurrent());
    EXPECT_TRUE(panel.HeadingLbl->text().contains(QStringLiteral("relaxation 50 %")));
}

// The grid is filled and fitted again only when its rows change, so that the widths the user gave the
// columns stay over an animation's steps whose rows stay as they were.
TEST_F(ChildFormTest, SeamGasGridIsRefittedOnlyWhenItsRowsChange) {
    Goto(100);
    TSeamGasPanel& panel = *Form->SeamGasPanel;
    TSeamGasTable table = ComputeSeamGas(*Form->Snapshot());
    ASSERT_FALSE(table.Rows.empty());
    panel.SeamGasGrid->setColumnWidth(1, 333);
    const QString heading = panel.HeadingLbl->text();
    table.RelaxationThreshold += 5; // named in the heading only
    panel.ShowTable(table, false);
    EXPECT_NE(panel.HeadingLbl->text(), heading);
    EXPECT_EQ(panel.SeamGasGrid->columnWidth(1), 333) << "same rows: the grid left alone";
    EXPECT_TRUE(panel.ClipboardText().contains(panel.HeadingLbl->text()));

    table.Rows[0].GasInPlace = 123456789.0;
    panel.ShowTable(table, false);
    EXPECT_EQ(panel.SeamGasGrid->item(0, 1)->text(), QStringLiteral("123456789"));
    EXPECT_EQ(panel.SeamGasGrid->columnWidth(1), 333) << "new figures that fit: the user's width kept";
    EXPECT_TRUE(panel.ClipboardText().contains(QStringLiteral("123456789")));

    panel.SeamGasGrid->setColumnWidth(1, 10);
    table.Rows[0].GasInPlace = 987654321.0;
    panel.ShowTable(table, false);
    const QModelIndex figure = panel.SeamGasGrid->model()->index(0, 1);
    EXPECT_GE(panel.SeamGasGrid->columnWidth(1), panel.SeamGasGrid->sizeHintForIndex(figure).width())
        << "a figure that no longer fits widens its column";
    const int widened = panel.SeamGasGrid->columnWidth(1);
    table.Rows[0].GasInPlace = 1.0;
    panel.ShowTable(table, false);
    EXPECT_EQ(panel.SeamGasGrid->columnWidth(1), widened) << "shorter figures: the column does not jump back";

    table.Rows.pop_back(); // another table: fitted anew
    panel.SeamGasGrid->setColumnWidth(1, 333);
    panel.ShowTable(table, false);
    EXPECT_NE(panel.SeamGasGrid->columnWidth(1), 333);
}

// The stored values are checked again whenever they may have changed since the last pass: another
// program wrote the file, or the window's own data dialog stored them.
TEST_F(ChildFormTest, StoredValuesAreCheckedAgainOnceTheyMayHaveChanged) {
    const struct {
        const char* name;
        bool ownDialog; // written through the window's own connection, as the data dialog stores
    } cases[] = {{"another program", false}, {"the data dialog", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Reopen();
        EXPECT_TRUE(GotoWithMessages(100).empty());
        const QString damage =
            QStringLiteral("UPDATE LITHOLOGY SET [Depth To] = 1e39 WHERE [Depth From] = 210");
        if (c.ownDialog) {
            Form->Data()->Connection.ExecuteScript(damage);
            Form->ShowLithologyData(); // cancelled by the host
        } else {
            Sql(damage);
        }
        const auto messages = GotoWithMessages(120);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_TRUE(messages[0].Text.contains(QStringLiteral("1e+39"))) << messages[0].Text.toStdString();
        EXPECT_EQ(Form->Snapshot()->CalculationSetData->Distance, 100) << "nothing computed";
        Sql(QStringLiteral("UPDATE LITHOLOGY SET [Depth To] = 228 WHERE [Depth From] = 210"));
    }
}

TEST_F(ChildFormTest, SeamGasPanelFollowsEverySectionAndGoesWithThePictureOnRequest) {
    TSeamGasPanel& panel = *Form->SeamGasPanel;
    EXPECT_EQ(panel.SeamGasGrid->rowCount(), 0);
    Goto(100);
    ASSERT_EQ(panel.SeamGasGrid->rowCount(), 4); // the demo's seams
    EXPECT_EQ(panel.SeamGasGrid->item(0, 1)->text(),
              QString::number(qRound(ComputeSeamGas(*Form->Snapshot()).Rows[0].GasInPlace.value())));
    const QString roof = panel.ClipboardText();
    Host.Choose("DataFloor");
    Goto(100);
    EXPECT_NE(panel.ClipboardText(), roof) << "the floor section's table replaced the roof's";
    EXPECT_TRUE(panel.HeadingLbl->text().contains(QStringLiteral("gas zone")));

    Form->CopyToClipboard();
    EXPECT_FALSE(QGuiApplication::clipboard()->mimeData()->hasText()) << "the picture alone unless asked";
    panel.CopyWithPictureCheck->setChecked(true);
    Form->CopyToClipboard();
    const QMimeData* both = QGuiApplication::clipboard()->mimeData();
    EXPECT_TRUE(both->hasImage());
    EXPECT_EQ(both->text(), panel.ClipboardText());
}

} // namespace
} // namespace test

} // namespace ostrel

namespace ostrel {
namespace test {

// Values the limits allow but no rock or coal has are listed in one message before a section is
// computed; Cancel computes nothing, OK goes on, and the same values are not asked for again: not on
// the next Goto, not on any step of an animation; a changed value is.
TEST_F(ChildFormTest, UnusualValuesAreAskedForOnceUntilTheDataChange) {
    Sql(QStringLiteral(
        "UPDATE LITHOLOGY SET [Sonic Velocity] = 40 WHERE [Lithology ID] = "
        "(SELECT MIN([Lithology ID]) FROM LITHOLOGY); UPDATE OPTIONS SET [Coal Density] = 2.5;"));
    Reopen();
    std::vector<ui::TMessageRequest> asked;
    int answer = ui::mrCancel;
    const auto goTo = [&] {
        ui::TScopedAnswerer answers(
            [&](const ui::TMessageRequest& r) {
                asked.push_back(r);
                return answer;
            },
            [](QDialog& d) {
                static_cast<TGotoForm&>(d).SetDistance(100);
                return PressOk(d);
            });
        Form->GotoSection();
    };
    goTo();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_TRUE(asked[0].Text.contains(QStringLiteral("Sonic Velocity 40 m/s")))
        << asked[0].Text.toStdString();
    EXPECT_TRUE(asked[0].Text.contains(QString::fromUtf8("Coal density 2.5 t/m³")))
        << asked[0].Text.toStdString();
    EXPECT_EQ(asked[0].Buttons, ui::TMessageButtons::OkCancel);
    EXPECT_EQ(Form->Statics()->Map, nullptr) << "Cancel computes nothing";

    answer = ui::mrOk;
    goTo();
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_NE(Form->Statics()->Map, nullptr);
    goTo();
    EXPECT_EQ(asked.size(), 2u) << "accepted values are not asked for again";

    std::vector<int> computed;
    Form->OnSectionComputed = [&](int d) { computed.push_back(d); };
    {
        ui::TScopedAnswerer answers(
            [&](const ui::TMessageRequest& r) {
                asked.push_back(r);
                return int(ui::mrOk);
            },
            [](QDialog& d) {
                auto& f = static_cast<TGotoForm&>(d);
                f.SetDistance(100);
                f.DistanceTrack->setValue(130);
                f.StepEdit->setText(QStringLiteral("10"));
                f.DelayEdit->setText(QStringLiteral("0"));
                f.PauseCheck->setChecked(false);
                return PressOk(f);
            });
        Form->AnimateSections();
        WaitForAnimation(*Form);
    }
    Form->OnSectionComputed = {};
    EXPECT_EQ(computed.size(), 4u);
    EXPECT_EQ(asked.size(), 2u) << "no question during the animation";

    TDataSet& log = *Form->Data()->LITHOLOGYTbl;
    log.Last();
    log.Edit();
    log.FieldByName(QStringLiteral("UCS"))->SetValue(4000);
    log.Post();
    goTo();
    ASSERT_EQ(asked.size(), 3u) << "a changed value is asked for";
    EXPECT_TRUE(asked[2].Text.contains(QStringLiteral("UCS 4000 MPa"))) << asked[2].Text.toStdString();
    EXPECT_TRUE(asked[2].Text.contains(QStringLiteral("Sonic Velocity 40 m/s")))
        << "one message lists them all";
}

// The settings keep the sections last shown, not one group for every file and project ever opened;
// showing a section again makes it recent. (The run's settings are its own: see the test main.)
TEST(ShownSections, OnlyTheLastShownAreKept) {
    QSettings(QSettings::UserScope, QStringLiteral("Velmora"), QStringLiteral("Ostrel"))
        .remove(QStringLiteral("1.0/ShownSections"));
    auto file = [](std::size_t i) { return QStringLiteral("/tmp/shown-%1.mdb").arg(i); };
    const TShownSection floor{TModelKind::Floor, 150, true};
    for (std::size_t i = 0; i < kKeptShownSections; ++i)
        WriteShownSection(file(i), 1, floor);
    WriteShownSection(file(0), 1, floor); // shown again: now the most recent
    WriteShownSection(file(kKeptShownSections), 1, floor);
    EXPECT_TRUE(ReadShownSection(file(0), 1).has_value());
    EXPECT_FALSE(ReadShownSection(file(1), 1).has_value()) << "the least recent is forgotten";
    for (const std::size_t i : {std::size_t{2}, kKeptShownSections - 1, kKeptShownSections}) {
        const std::optional<TShownSection> kept = ReadShownSection(file(i), 1);
        ASSERT_TRUE(kept.has_value()) << i;
        EXPECT_EQ(kept->Model, TModelKind::Floor);
        EXPECT_EQ(kept->Distance, 150);
        EXPECT_TRUE(kept->Horizontal);
    }
}

} // namespace test
} // namespace ostrel

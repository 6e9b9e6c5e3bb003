// The real project window inside the main window: opened by the project manager, driven by the
// main window's commands, refining their states.

#include "app/project_manager.h"
#include "data/all_data.h"
#include "desktop_fixture.h"
#include "dialogs/data_form/data_form.h"
#include "dialogs/property_form/property_form.h"
#include "drawables/drawable_grid.h"
#include "drawables/drawable_manager.h"
#include "drawables/drawable_user_frame.h"
#include "platform/ui/dialog_runner.h"
#include "render/static_drawables.h"
#include "window/child_form.h"
#include "window/goto_form.h"
#include "window/zoom_form.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>
#include <QTreeWidget>

using namespace ostrel;
using namespace ostrel::ui;

namespace {

class ProjectWindowTest : public DesktopTest {
protected:
    void SetUp() override {
        DesktopTest::SetUp();
        CreateWindows(true);
        MainForm->resize(1000, 800);
        MainForm->show();
        // Opened as a person does: the project manager's list, Enter on the project.
        TProjectManager* manager = MainForm->ProjectManager();
        manager->Reload();
        emit manager->ProjectList->itemActivated(manager->ProjectList->currentItem(), 0);
    }
    TChildForm* Window() const { return dynamic_cast<TChildForm*>(MainForm->ActiveProjectWindow()); }
    void Trigger(const char* name, const TDialogAnswerer& dialog = {}) {
        TScopedAnswerer answer([](const TMessageRequest&) { return int(mrOk); }, dialog);
        Action(name)->trigger();
    }
    // A drag with the left button from (20, 20) to (100, 80) of the map's corner.
    void DragOverMap() {
        TChildForm* w = Window();
        const TPoint o = w->Statics()->Map->GetDeviceOrigin();
        w->OutputAreaMouseDown(TMouseButton::Left, ssLeft, o.X + 20, o.Y + 20);
        w->OutputAreaMouseMove(ssLeft, o.X + 60, o.Y + 50);
        w->OutputAreaMouseMove(ssLeft, o.X + 100, o.Y + 80);
        w->OutputAreaMouseUp(TMouseButton::Left, 0, o.X + 100, o.Y + 80);
    }
    void Goto(int distance) {
        Trigger("ViewGoto", [distance](QDialog& d) {
            auto& form = dynamic_cast<TGotoForm&>(d);
            form.SetDistance(distance);
            return int(mrOk);
        });
    }
};

TEST_F(ProjectWindowTest, TheManagerOpensAProjectWindowWhoseCommandsWaitForASection) {
    ASSERT_NE(Window(), nullptr);
    EXPECT_EQ(MainForm->MdiArea()->currentSubWindow()->windowTitle(), DemoProjectName());
    EXPECT_EQ(Window()->windowTitle(), DemoProjectName());
    for (const char* name : {"ViewGoto", "ViewAnimate", "EditCopy", "DataFloor", "WindowClose"})
        EXPECT_TRUE(Action(name)->isEnabled()) << name;
    for (const char* name : {"ViewZoom", "DrawLine", "DrawGrid", "DrawProperties", "FileExport", "EditDelete"})
        EXPECT_FALSE(Action(name)->isEnabled()) << name;
    EXPECT_EQ(MainForm->StatusPanel(2)->text(), MainData->GetStringTableText(6000, false));
}

TEST_F(ProjectWindowTest, MainWindowCommandsReachTheWindow) {
    Goto(100);
    ASSERT_NE(Window()->Statics()->Map, nullptr);
    EXPECT_EQ(Window()->Snapshot()->CalculationSetData->Distance, 100);
    for (const char* name : {"ViewZoom", "DrawLine", "DrawGrid", "DrawProperties"})
        EXPECT_TRUE(Action(name)->isEnabled()) << name;

    // The drawing tools set the manager's mode; the drag tool leaves it.
    Trigger("DrawBox");
    EXPECT_EQ(Window()->Manager()->GetMode(), dmBox);
    Trigger("DrawHand");
    EXPECT_EQ(Window()->Manager()->GetMode(), dmBox);
    Trigger("DrawSelect");
    EXPECT_EQ(Window()->Manager()->GetMode(), dmSelect);

    // The views change the page.
    Trigger("ViewHorizontal");
    EXPECT_EQ(Window()->PageControl1->currentWidget(), Window()->HorizontalTab);
    EXPECT_EQ(Window()->Manager()->GetView(), vwHorizontal);
    Trigger("ViewVertical");
    EXPECT_EQ(Window()->PageControl1->currentWidget(), Window()->VerticalTab);

    // Grid and zoom.
    const bool grid = Window()->Statics()->VerticalGrid->GetVisible();
    Trigger("DrawGrid");
    EXPECT_NE(Window()->Statics()->VerticalGrid->GetVisible(), grid);
    float before = 0, after = 0, y = 0;
    Window()->Statics()->Map->GetScale(before, y);
    Trigger("ViewZoom", [](QDialog& d) {
        dynamic_cast<TZoomForm&>(d).ZoomTrack->setValue(150);
        return int(mrOk);
    });
    Window()->Statics()->Map->GetScale(after, y);
    EXPECT_FLOAT_EQ(after, before * 1.5f);

    // The analysis choice reaches the next computation.
    Trigger("DataFloor");
    Goto(20);
    EXPECT_EQ(Window()->Snapshot()->CalculationSetData->ModelOption, 1);
}

TEST_F(ProjectWindowTest, SelectionEnablesDeleteAndTheCloseCommandStoresTheDrawing) {
    Goto(100);
    Trigger("DrawRectangle");
    DragOverMap();
    EXPECT_TRUE(Action("EditDelete")->isEnabled());
    EXPECT_TRUE(Action("DrawForward")->isEnabled());
    Trigger("WindowClose");
    QApplication::processEvents();
    EXPECT_EQ(MainForm->ProjectWindowCount(), 0);
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM DRAW_OBJECT WHERE [Project ID] = ?1"), DemoID()), 1);
}

TEST_F(ProjectWindowTest, ThePropertyDialogEditsTheSelectedDrawableAndTheChangeIsStored) {
    Goto(100);
    Trigger("DrawLine");
    TChildForm* w = Window();
    DragOverMap();
    Trigger("DrawSelect");
    auto* dialog = MainForm->findChild<TPropertyForm*>();
    ASSERT_NE(dialog, nullptr);
    Trigger("DrawProperties");
    ASSERT_TRUE(dialog->isVisible());
    ASSERT_NE(dialog->GetDrawable(), nullptr);
    EXPECT_EQ(dialog->GetDrawable(), w->Manager()->GetSelected());
    EXPECT_EQ(dialog->NameEdit->maxLength(), 255);
    dialog->NameEdit->setText(QStringLiteral("Fault trace"));
    dialog->ApplyButton->click();
    EXPECT_EQ(w->Manager()->GetSelected()->GetName(), QStringLiteral("Fault trace"));
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM DRAW_OBJECT WHERE [Project ID] = ?1 AND "
                                   "Name = 'Fault trace'"),
                    DemoID()),
              1);
    // Closing the window leaves the dialog with nothing of it.
    Trigger("WindowClose");
    QApplication::processEvents();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->GetManager(), nullptr);
}

TEST_F(ProjectWindowTest, TheDataCommandsShowTheProjectDataDialogOnTheirPage) {
    Goto(100);
    for (const auto& [command, page] : {std::pair{"DataLithology", 1}, {"DataCoalSeams", 2}, {"DataGeometry", 0}}) {
        int shown = -1;
        Trigger(command, [&shown](QDialog& d) {
            shown = dynamic_cast<TDataForm&>(d).PageControl1->currentIndex();
            return int(mrCancel);
        });
        EXPECT_EQ(shown, page) << command;
    }
    // Cancelled: the section stays current.
    EXPECT_TRUE(Window()->IsResultsCurrent());
}

} // namespace

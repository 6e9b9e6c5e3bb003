// The real project window inside the main window: opened by the project manager, driven by the
// main window's commands, refining their states.

#include "app/actions.h"
#include "app/project_manager.h"
#include "data/all_data.h"
#include "data/child_data.h"
#include "desktop_fixture.h"
#include "dialogs/data_form/data_form.h"
#include "dialogs/las_import_form.h"
#include "dialogs/property_form/property_form.h"
#include "drawables/drawable_grid.h"
#include "drawables/drawable_manager.h"
#include "drawables/drawable_user_frame.h"
#include "platform/gfx/colour_conversion.h"
#include "platform/ui/accessibility.h"
#include "platform/ui/dialog_runner.h"
#include "platform/ui/paint_box.h"
#include "render/section_picture.h"
#include "render/static_drawables.h"
#include "window/child_form.h"
#include "window/goto_form.h"
#include "window/zoom_form.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>
#include <QTabWidget>
#include <QTreeWidget>
#include <QtTest/QTest>

namespace ostrel {

using namespace ui;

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

// The project opens computed at 5 m with the checked model, maximised, its map on most of the window.
TEST_F(ProjectWindowTest, TheManagerOpensAProjectWindowComputedAndMaximised) {
    ASSERT_NE(Window(), nullptr);
    EXPECT_EQ(MainForm->MdiArea()->currentSubWindow()->windowTitle(), DemoProjectName());
    EXPECT_EQ(Window()->windowTitle(), DemoProjectName());
    EXPECT_TRUE(MainForm->MdiArea()->currentSubWindow()->isMaximized());
    ASSERT_NE(Window()->Statics()->Map, nullptr);
    EXPECT_EQ(Window()->Snapshot()->CalculationSetData->Distance, 5);
    for (const char* name : {"ViewGoto", "ViewZoom", "DrawLine", "FileExport", "WindowClose"})
        EXPECT_TRUE(Action(name)->isEnabled()) << name;
    EXPECT_FALSE(Action("EditDelete")->isEnabled());
    EXPECT_EQ(MainForm->StatusPanel(2)->text(), MainData->GetStringTableText(6000, false));
}

// At the program's own first sizes the section, not the table beside it, fills the new window.
TEST_F(DesktopTest, ANewProjectWindowIsMostlyItsMapAtTheFirstRunSize) {
    CreateWindows(true);
    MainForm->show();
    ASSERT_TRUE(OpenDemo());
    QApplication::processEvents();
    auto* window = dynamic_cast<TChildForm*>(MainForm->ActiveProjectWindow());
    ASSERT_NE(window, nullptr);
    ASSERT_NE(window->Statics()->Map, nullptr);
    const TRect map = window->Statics()->Map->GetDeviceRect();
    TPaintBox& page = *window->VOutputArea;
    const QRect shown =
        QRect(QPoint(map.Left, map.Top), QPoint(map.Right, map.Bottom))
            .intersected(QRect(QPoint(page.ScrollX(), page.ScrollY()), page.viewport()->size()));
    const QSize frame = MainForm->MdiArea()->currentSubWindow()->size();
    const int area = frame.width() * frame.height();
    // The page beside the table (a quarter of the width) takes most of the window, its cell map
    // (beside the plot and the labels) a good third even on the small offscreen screen.
    const QSize pageShown = page.viewport()->size();
    EXPECT_GT(pageShown.width() * pageShown.height(), area * 3 / 5)
        << pageShown.width() << "x" << pageShown.height() << " of " << frame.width() << "x" << frame.height();
    EXPECT_GT(shown.width() * shown.height(), area / 3)
        << shown.width() << "x" << shown.height() << " of " << frame.width() << "x" << frame.height();
}

// Tool and page marks are the active window's: each window keeps its own, the menus follow.
TEST_F(DesktopTest, ToolAndPageMarksFollowTheActiveWindow) {
    CreateWindows(true);
    TDataSet& projects = *MainData->PROJECTTbl;
    projects.Append();
    projects.FieldByName(QStringLiteral("Project Name"))->SetValue(QStringLiteral("Second"));
    projects.Post();
    MainForm->show();
    ASSERT_TRUE(OpenDemo());
    QMdiSubWindow* first = MainForm->MdiArea()->currentSubWindow();
    Action("DrawLine")->trigger();
    Action("ViewHorizontal")->trigger();
    ASSERT_TRUE(Open(QStringLiteral("Second"), QStringLiteral("Second")));
    QMdiSubWindow* second = MainForm->MdiArea()->currentSubWindow();
    ASSERT_NE(first, second);
    // The new project has no section yet: it keeps the tool it opened with while the first changes.
    MainForm->MdiArea()->setActiveSubWindow(first);
    EXPECT_TRUE(Action("ViewHorizontal")->isChecked());
    Action("DrawBox")->trigger();
    MainForm->MdiArea()->setActiveSubWindow(second);
    EXPECT_TRUE(Action("DrawLine")->isChecked());
    EXPECT_TRUE(Action("ViewVertical")->isChecked());
    MainForm->MdiArea()->setActiveSubWindow(first);
    EXPECT_TRUE(Action("DrawBox")->isChecked());
    EXPECT_TRUE(Action("ViewHorizontal")->isChecked());
    EXPECT_EQ(dynamic_cast<TChildForm*>(MainForm->ActiveProjectWindow())->Manager()->GetMode(), dmBox);
}

// Another model while a section is shown: that model's section at the same distance.
TEST_F(ProjectWindowTest, AnotherModelComputesTheShownDistanceAgain) {
    Goto(100);
    for (const char* analysis : {"DataFloor", "DataRoofMedium"}) {
        SCOPED_TRACE(analysis);
        Trigger(analysis);
        const bool floor = QLatin1String(analysis) == QLatin1String("DataFloor");
        EXPECT_EQ(Window()->Snapshot()->CalculationSetData->ModelOption, floor ? 1 : 2);
        EXPECT_EQ(Window()->Snapshot()->CalculationSetData->Distance, 100);
        EXPECT_EQ(Window()->Statics()->LoadPlot != nullptr, floor);
        EXPECT_TRUE(Window()->Statics()->SectionDescription().contains(
            MainData->GetStringTableText(floor ? 308 : 6310, false)));
    }
}

TEST_F(ProjectWindowTest, ExportSaysHowManyCellsWentIntoWhichSet) {
    Trigger("FileExport", [](QDialog& d) { return d.exec(); });
    const TAllData& data = *Window()->Snapshot();
    const QString status = MainForm->StatusPanel(0)->text();
    EXPECT_TRUE(status.contains(QString::number(data.CalculatedFractureData->Items.size())))
        << status.toStdString();
    EXPECT_TRUE(status.contains(QString::number(data.CalculationSetData->CalculationSetID)))
        << status.toStdString();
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

TEST_F(ProjectWindowTest, OnAReadOnlyFileTheWritingCommandsStayDisabledWhenTheWindowsStateChanges) {
    Goto(100);
    MainData->Access = schema::TFileAccess::ReadOnly;
    MainForm->ScreenActiveFormChange();
    // A new section changes the window's state from within the window, not through the main window.
    Goto(120);
    ASSERT_EQ(Window()->Snapshot()->CalculationSetData->Distance, 120);
    for (const TActionDef& d : ActionTable()) {
        if (d.Writes) {
            EXPECT_FALSE(Action(d.Name)->isEnabled()) << d.Name;
        }
    }
    for (const char* name : {"DrawSelect", "ViewZoom", "FileExportCsv", "ViewGoto"})
        EXPECT_TRUE(Action(name)->isEnabled()) << name;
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
    for (const auto& [command, page] :
         {std::pair{"DataLithology", 1}, {"DataCoalSeams", 2}, {"DataGeometry", 0}}) {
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

// Answers a save dialog with a file name.
TDialogAnswerer SaveAs(const QString& file) {
    return [file](QDialog& d) {
        auto& chooser = dynamic_cast<QFileDialog&>(d);
        chooser.selectFile(file);
        return int(mrOk);
    };
}

TEST_F(ProjectWindowTest, CopyPutsTheWholePageOnTheClipboardAndLeavesThePageAsItWas) {
    Goto(100);
    Trigger("ViewZoom", [](QDialog& d) {
        dynamic_cast<TZoomForm&>(d).ZoomTrack->setValue(300);
        return int(mrOk);
    });
    TChildForm* w = Window();
    TPaintBox* area = w->VOutputArea;
    ASSERT_GT(area->ContentWidth(), area->viewport()->width());
    Trigger("DrawRectangle");
    DragOverMap();
    TDynamicDrawable* frame = w->Manager()->GetSelected();
    ASSERT_NE(frame, nullptr);
    const TPoint o = w->Statics()->Map->GetDeviceOrigin();
    const TPoint extent = w->Statics()->Map->GetDeviceExtent();
    // Scrolled so that the annotation's left edge is off the screen.
    area->horizontalScrollBar()->setValue(o.X + 40);
    area->verticalScrollBar()->setValue(10);
    const int sx = area->ScrollX(), sy = area->ScrollY();
    ASSERT_GT(sx, o.X + 20);
    QGuiApplication::clipboard()->clear();

    Trigger("EditCopy");
    const QImage picture = QGuiApplication::clipboard()->image();
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.size(), QSize(area->ContentWidth(), area->ContentHeight()));
    // The annotation's outline, off the screen, is in the picture.
    EXPECT_EQ(picture.pixel(o.X + 20, o.Y + 50) & 0xFFFFFF, gfx::ToQRgb(frame->GetColour()) & 0xFFFFFF);
    // The map's cells are those of the screen, where the screen shows them.
    const QImage& screen = area->BackingImage();
    int compared = 0;
    for (int x = sx + 5; x < std::min(o.X + extent.X, sx + screen.width()); x += 97)
        for (int y = std::max(o.Y, sy) + 5; y < std::min(o.Y + extent.Y, sy + screen.height()); y += 53) {
            EXPECT_EQ(picture.pixel(x, y), screen.pixel(x - sx, y - sy)) << x << ", " << y;
            ++compared;
        }
    EXPECT_GT(compared, 0);
    // Same page, same scrolling, nothing selected, the manager back on the page.
    EXPECT_EQ(area->ScrollX(), sx);
    EXPECT_EQ(area->ScrollY(), sy);
    EXPECT_EQ(w->Manager()->GetSelected(), nullptr);
    EXPECT_EQ(w->Manager()->GetCanvas(), &area->Canvas());
    EXPECT_EQ(w->PageControl1->currentWidget(), w->VerticalTab);
    EXPECT_FALSE(Action("EditDelete")->isEnabled());
}

TEST_F(ProjectWindowTest, CopyRefusesAPictureTooLargeToAllocate) {
    Goto(100);
    TChildForm* w = Window();
    w->VOutputArea->SetContentSize(1000000, 1000000);
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    TScopedAnswerer answer([](const TMessageRequest&) { return int(mrOk); });
    Action("EditCopy")->trigger();
    ASSERT_EQ(answer.Messages().size(), 1u);
    EXPECT_EQ(answer.Messages()[0].Text, MainData->GetStringTableText(7435, false).arg(1000000).arg(1000000));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
    EXPECT_EQ(w->Manager()->GetCanvas(), &w->VOutputArea->Canvas());
}

TEST_F(ProjectWindowTest, PicturePrintAndCsvCommandsWriteTheComputedSection) {
    Goto(100);
    for (const char* name : {"FileSavePicture", "FilePrint", "FileExportCsv"})
        EXPECT_TRUE(Action(name)->isEnabled()) << name;
    TChildForm* w = Window();

    struct TCase {
        const char* File;
        QByteArray Magic;
    };
    for (const TCase& c :
         {TCase{"section.png", "\x89PNG"}, TCase{"section.svg", "<?xml"}, TCase{"section.pdf", "%PDF"}}) {
        const QString file = Dir.filePath(QLatin1String(c.File));
        Trigger("FileSavePicture", SaveAs(file));
        QFile in(file);
        ASSERT_TRUE(in.open(QIODevice::ReadOnly)) << c.File;
        EXPECT_TRUE(in.read(16).startsWith(c.Magic)) << c.File;
    }
    EXPECT_EQ(w->Manager()->GetCanvas(), &w->VOutputArea->Canvas());

    QString docName;
    Trigger("FilePrint", [&docName](QDialog& d) {
        docName = dynamic_cast<QPrintPreviewDialog&>(d).printer()->docName();
        return int(mrCancel);
    });
    // The printed page is named by its title line.
    EXPECT_EQ(docName, PictureFooter(*w->Snapshot()));
    EXPECT_EQ(w->Manager()->GetCanvas(), &w->VOutputArea->Canvas());

    const QString csv = Dir.filePath(QStringLiteral("cells.csv"));
    Trigger("FileExportCsv", SaveAs(csv));
    QFile cells(csv);
    ASSERT_TRUE(cells.open(QIODevice::ReadOnly));
    EXPECT_GT(cells.readAll().count('\n'), 100);
}

TEST_F(ProjectWindowTest, ImportLasLogReplacesTheLithologyAndMarksTheResultsOutOfDate) {
    EXPECT_TRUE(Action("DataImportLas")->isEnabled());
    Goto(100);
    std::size_t imported = 0;
    TScopedAnswerer answer([](const TMessageRequest&) { return int(mrYes); },
                           [&imported](QDialog& d) {
                               auto& form = dynamic_cast<TLasImportForm&>(d);
                               form.LoadFile(QStringLiteral(OSTREL_FIXTURES "/las/demo_bore_feet.las"));
                               form.accept(); // asks to replace the rows: yes
                               imported = form.Intervals().size();
                               return form.result() == QDialog::Accepted ? int(mrOk) : int(mrCancel);
                           });
    Action("DataImportLas")->trigger();
    ASSERT_GT(imported, 0u);
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM LITHOLOGY WHERE [Project ID] = ?1"), DemoID()),
              static_cast<int>(imported));
    EXPECT_EQ(Window()->Snapshot()->LithologyData->Items.size(), imported);
    EXPECT_FALSE(Window()->IsResultsCurrent());
    EXPECT_EQ(MainForm->StatusPanel(1)->text(), MainData->GetStringTableText(207, false));

    // A view-only window imports nothing.
    Window()->SetViewOnly(true);
    Window()->UpdateActions();
    EXPECT_FALSE(Action("DataImportLas")->isEnabled());
}

TEST_F(ProjectWindowTest, ASectionRunNamesAnInputAnotherToolWroteOutOfRange) {
    TConnection c;
    c.Open(File);
    c.ExecuteScript(QStringLiteral("UPDATE LONGWALL SET [LW Width] = 0;"));
    Window()->Data()->LONGWALLTbl->Refresh();
    TScopedAnswerer answer([](const TMessageRequest&) { return int(mrOk); },
                           [](QDialog& d) {
                               dynamic_cast<TGotoForm&>(d).SetDistance(100);
                               return int(mrOk);
                           });
    const int shown = Window()->Snapshot()->CalculationSetData->Distance;
    Action("ViewGoto")->trigger();
    ASSERT_EQ(answer.Messages().size(), 1u);
    EXPECT_TRUE(answer.Messages()[0].Text.startsWith(QStringLiteral("LONGWALL: \"LW Width\" is 0.")))
        << answer.Messages()[0].Text.toStdString();
    // The section shown on opening stays.
    EXPECT_EQ(Window()->Snapshot()->CalculationSetData->Distance, shown);
}

TEST_F(ProjectWindowTest, TheGuideNamesTheOutputCommandsAsTheMenusShowThem) {
    QFile guide(QStringLiteral(":/help/ostrel_help.html"));
    ASSERT_TRUE(guide.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(guide.readAll());
    const auto plain = [](QString caption) {
        caption.remove(QLatin1Char('&'));
        caption = caption.section(QLatin1Char('\t'), 0, 0);
        if (caption.endsWith(QLatin1String("..."))) caption.chop(3);
        return caption;
    };
    for (const auto& [menu, command] : {std::pair{"File1", "FileSavePicture"},
                                        {"File1", "FilePrint"},
                                        {"File1", "FileExportCsv"},
                                        {"Edit1", "EditCopy"},
                                        {"Data1", "DataImportLas"}}) {
        const QMenu* m = MainForm->findChild<QMenu*>(QLatin1String(menu));
        ASSERT_NE(m, nullptr) << menu;
        ASSERT_TRUE(m->actions().contains(Action(command))) << command;
        const QString named = plain(m->title()) + QStringLiteral(", ") + plain(Action(command)->text());
        EXPECT_TRUE(text.contains(named)) << named.toStdString();
    }
}

} // namespace

namespace {

TEST_F(ProjectWindowTest, EveryFocusableControlOfAComputedWindowHasAName) {
    Goto(150);
    ASSERT_NE(Window(), nullptr);
    const QList<QWidget*> unnamed = UnnamedControls(*Window());
    QStringList names;
    for (QWidget* w : unnamed)
        names << QString::fromLatin1(w->metaObject()->className());
    EXPECT_TRUE(unnamed.isEmpty()) << names.join(QStringLiteral(", ")).toStdString();
}

// Alt+V and A start the animation from the menu; during the run the View menu is opened by keyboard
// and closed with Escape, which leaves the focus in the menu bar; the next Escape stops the run.
TEST_F(ProjectWindowTest, EscapeAfterTheMenusWereUsedByKeyboardStopsTheAnimation) {
    ASSERT_TRUE(QTest::qWaitForWindowActive(MainForm.get()));
    Goto(100);
    TChildForm* w = Window();
    ASSERT_NE(w, nullptr);
    std::vector<int> computed;
    w->OnSectionComputed = [&](int d) {
        computed.push_back(d);
        if (d != 110) return;
        QTest::keyClick(MainForm.get(), Qt::Key_V, Qt::AltModifier);
        if (QWidget* open = QApplication::activePopupWidget()) QTest::keyClick(open, Qt::Key_Escape);
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : MainForm.get(), Qt::Key_Escape);
    };
    TScopedAnswerer answer([](const TMessageRequest&) { return int(mrOk); },
                           [](QDialog& d) {
                               auto& f = dynamic_cast<TGotoForm&>(d);
                               f.DistanceTrack->setValue(200);
                               f.StepEdit->setText(QStringLiteral("10"));
                               f.DelayEdit->setText(QStringLiteral("0"));
                               f.PauseCheck->setChecked(false);
                               return int(mrOk);
                           });
    QTest::keyClick(MainForm.get(), Qt::Key_V, Qt::AltModifier);
    QWidget* menu = QApplication::activePopupWidget();
    ASSERT_NE(menu, nullptr);
    QTest::keyClick(menu, Qt::Key_A);
    for (int i = 0; i < 500 && w->IsBusy(); ++i)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    w->OnSectionComputed = {};
    EXPECT_EQ(computed, (std::vector<int>{100, 110}));
    EXPECT_FALSE(w->IsBusy());
    EXPECT_TRUE(Action("ViewGoto")->isEnabled());
}

} // namespace

} // namespace ostrel

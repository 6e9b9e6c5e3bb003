#pragma once

// The project window: one per open project. It owns the project's data module, snapshot, conversion
// and drawable manager, shows the vertical and horizontal sections on two pages, computes a section
// (or a run of them) with the model chosen in the main window, and routes the pointer and keys to
// the drawable manager. Its members are defined by concern: child_form.cpp (creation, pages,
// commands, closing), child_form_input.cpp, section_runner.cpp, animation.cpp,
// child_form_annotations.cpp, child_form_output.cpp.

#include "platform/ui/input.h"
#include "render/section_scene.h"
#include "window/project_window.h"

#include <QStringList>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class QTabWidget;
class QTimer;

namespace ostrel {

class TAllData;
class TChildData;
class TModel;
class TSVUCSConversion;
class TAlongPanelPage;
class TSeamGasPanel;
enum class TModelKind;

namespace ui {
class TPaintBox;
}
class TAnimateForm;
class TChildFormHost;
class TDrawableManager;
class TDynamicDrawable;

class TChildForm : public QWidget, public TSectionViewports, public TProjectWindow {
    Q_OBJECT
public:
    // Opens its own connection to the database file (FormCreate).
    TChildForm(TChildFormHost& host, const QString& databaseFile, QWidget* parent = nullptr);
    ~TChildForm() override;

    // The main window's view of it (child_form.cpp: state and status; child_form_commands.cpp).
    QWidget* Widget() override { return this; }
    TProjectWindowState CommandState() const override;
    void RefreshStatus() override;
    void ExecuteCommand(const QString& actionName) override;
    void SetDrawingTool(int toolNumber) override;
    int DrawingTool() const override;

    // Operations of the main window's commands.
    bool LoadProject(int projectId) override;
    // child_form_opening.cpp: the section last shown for the project, computed again.
    void Opened() override;
    // The analysis chosen in the main window changed: the section shown is computed with it.
    void AnalysisChanged();
    void ToggleSeamGasPanel();
    // The window's state changed: the host evaluates the commands again, then the status bar follows.
    void UpdateActions();
    void GotoSection();
    void AnimateSections();
    void ZoomSections();
    // The project data dialog on its page (TDataForm::TPage).
    void ShowDataForm(int page);
    void ShowGeometryData();
    void ShowLithologyData();
    void ShowCoalSeamsData();
    void ShowOptionsForm();
    void ShowExportForm();
    void CopyToClipboard();
    void SavePictureAs();
    void PrintPicture();
    void ExportCsv();
    void ExportVolume();
    void ImportLasLog();
    void ImportLasFile(const QString& fileName) override;
    void EndSession() override;
    void DeleteSelected();
    void ShowPropertyForm();
    void SelectTool(int tool);
    void BringForward();
    void SendBack();
    void ToggleGrid();
    void ShowVerticalSection();
    void ShowHorizontalSection();
    void ShowAlongPanel();
    // The page "Along the panel" is the one shown: a page without drawables.
    bool OnAlongPanelPage() const;

    // Used by the manager, the property dialog and storage.
    void InitNewDrawable(TDynamicDrawable* drawable);
    void RefreshPropertyForm();
    // The property dialog changed a drawable: stores the annotations.
    void PropertiesApplied() { StoreAnnotations(); }
    int GetUnits() const;
    int GetSeamDepthInUnits() const;
    // Annotations to and from the database; SaveDrawables throws EDatabaseError and then leaves the
    // stored rows as they were. Loading moves coordinates of a damaged file into bounds, stores them
    // so and says so in the status bar, once for the window.
    void SaveDrawables();
    void LoadDrawables();

    bool IsBusy() const { return Busy; }
    // animation.cpp: a run in progress, which Escape, No or closing its prompt ends.
    bool IsAnimating() const;
    void StopAnimation();
    // The main window shows this window now.
    bool IsActiveWindow() const;
    bool IsResultsCurrent() const { return ResultsCurrent; }
    // The unusual values the user has accepted in this window (data dialog or computation): a
    // computation asks only for values not among them, so never on every step of an animation.
    QStringList& AcceptedUnusualValues() { return AcceptedUnusual; }
    bool IsDrawablesLoaded() const { return DrawablesLoaded; }
    TChildData* Data() const { return ChildData.get(); }
    TAllData* Snapshot() const { return AllData.get(); }
    TDrawableManager* Manager() const { return DrawableManager.get(); }
    // The page's static drawables, the scene's; null until a project is loaded.
    TStaticDrawables* Statics() const { return Scene ? &Scene->Statics() : nullptr; }
    TSectionScene* SectionScene() const { return Scene.get(); }
    TAnimateForm* AnimationPrompt() const { return AnimateForm; }
    ui::TPaintBox* ActiveOutputArea() const;

    // Called after every computed section with its distance in metres (tests and measurements).
    std::function<void(int distance)> OnSectionComputed;

    // The layout.
    QTabWidget* PageControl1 = nullptr;
    QWidget* VerticalTab = nullptr;
    // Beside the vertical section: the seam gas table of the section shown.
    TSeamGasPanel* SeamGasPanel = nullptr;
    QWidget* HorizontalTab = nullptr;
    // The plot against the distance behind the face (along_panel_page.h).
    TAlongPanelPage* AlongPanelTab = nullptr;
    // A paint box is its own scroll box: VOutputArea stands for VScrollBox too.
    ui::TPaintBox* VOutputArea = nullptr;
    ui::TPaintBox* HOutputArea = nullptr;
    QTimer* AnimateTimer = nullptr;

    // Handlers.
    void PageControl1Change();
    bool PageControl1Changing();
    void OutputAreaPaint();
    void OutputAreaMouseDown(ui::TMouseButton button, ui::TShiftState shift, int x, int y);
    void OutputAreaMouseMove(ui::TShiftState shift, int x, int y);
    void OutputAreaMouseLeave();
    void OutputAreaMouseUp(ui::TMouseButton button, ui::TShiftState shift, int x, int y);
    void OutputAreaDblClick();
    void FormKeyDown(std::uint16_t key, ui::TShiftState shift);
    void FormKeyUp(std::uint16_t key, ui::TShiftState shift);
    void FormKeyPress(QChar key);
    void FormMouseMove();
    void VScrollBoxResize();
    void AnimateTimerTimer();
    bool TntFormCloseQuery() const;
    // Stores the annotations; false when the store failed and the user keeps the window open.
    bool FormClose();

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

public:
    // The arrangement sizes the pages' paint boxes through these.
    gfx::TSize VerticalViewport() const override;
    gfx::TSize HorizontalViewport() const override;
    void SetVerticalArea(gfx::TSize size) override;
    void SetHorizontalArea(gfx::TSize size) override;

private:
    friend class TBusyScope;
    friend class TPageRestore;

    // section_runner.cpp
    TModelKind ChosenModel() const;
    bool PrepareGoto(bool animate);
    std::unique_ptr<TModel> StartModel(bool quiet = false);
    // The unusual values not accepted yet, in one message: true when there are none or OK accepts them.
    bool ConfirmUsualValues();
    // first: the first section of a command, drawn whole (scrolled to the seam on request); otherwise
    // a step of an animation, which draws again only what it renewed.
    bool ComputeSection(TModel& model, int distance, bool first, bool scroll = false);
    // A section at distance, with the data check; quiet: a failed check shows no message; scroll:
    // the page is scrolled to the working seam (ScrollToSeam).
    bool ComputeAt(int distance, bool quiet, bool scroll = false);
    void ShowModelError(const QString& message);
    void SetBusy(bool busy);
    // animation.cpp
    struct TAnimationRun;
    struct TAnimationRunDelete {
        void operator()(TAnimationRun* run) const;
    };
    void StartAnimation(std::unique_ptr<TModel> model);
    bool ComputeStep(int distance, bool first);
    void AskToContinue();
    void FinishAnimation();
    // The run's progress in the status bar (nothing while the window is in the background).
    void ShowAnimationProgress();
    void SetAnimationCursor(bool busy);
    // child_form_annotations.cpp
    void AnnotationsChanged(TDynamicDrawable* drawable);
    void StoreAnnotations();
    void WriteAnnotations();
    bool HasAnnotations() const;
    void ShowAndBindPropertyForm();

    // child_form_opening.cpp
    void RememberShownSection() const;
    // Scrolls the vertical page to the working seam and the zone computed beside it.
    void ScrollToSeam();
    void ShowSeamGasPanel(bool shown);

    // child_form_output.cpp
    gfx::TSize PageSize() const;
    QString PictureTitle() const;
    // What the picture's file is proposed to be called: project, model and distance.
    QString PictureFileName() const;
    bool HasSection() const;

    void SetStatus(int panel, const QString& text);
    // The status bar and marks that follow this window's own state (RefreshStatus without the choices
    // another window may have changed).
    void RefreshOwnStatus();
    void ApplyPage(bool vertical);
    // The View menu's page marks follow the page shown.
    void CheckPageCommands();
    void CreateAlongPanelPage();
    // The project's data or the analysis changed: the plot along the panel is out of date.
    void AlongPanelDataChanged();
    // Names a stored value of the project that no field can hold and offers the dialog that corrects it.
    void OfferCorrection(const QString& message, const QString& table);

    TChildFormHost& Host;
    QString DatabaseFile;
    int ProjectID = 0;
    bool ChildDataFailed = false; // the data module could not be made: told when a project is loaded
    std::unique_ptr<TChildData> ChildData;
    std::unique_ptr<TAllData> AllData;
    std::unique_ptr<TSVUCSConversion> Conversion;
    std::unique_ptr<TDrawableManager> DrawableManager;
    // The page over the manager, from the project's loading on.
    std::unique_ptr<TSectionScene> Scene;
    TAnimateForm* AnimateForm = nullptr;
    std::unique_ptr<TAnimationRun, TAnimationRunDelete> Animation; // null while none runs
    std::uint8_t LastButton = 2;
    ui::TShiftState LastShift = 0;
    int LastDownX = 0;
    int LastDownY = 0;
    bool Busy = false;
    bool DrawablesLoaded = false;
    bool OutOfBoundsReported = false;
    bool ResultsCurrent = true;
    QStringList AcceptedUnusual;
    // The models (1 floor, 2 roof) whose input passed its check since the data was last loaded, and
    // the file's data version at that check.
    std::uint8_t InputsChecked = 0;
    std::int64_t CheckedDataVersion = -1;
    bool Panning = false;
    bool HandTool = false; // the drag tool is this window's tool
    bool Closed = false;
    bool AlongPanelWasShown = false; // the page last shown was the plot along the panel
    int PanX = 0;
    int PanY = 0;
    // The distance of the section shown; a data edit reloads the snapshot's stored distance.
    std::optional<int> ShownDistance;
    int LastMoveX = -1;
    int LastMoveY = -1;
};

} // namespace ostrel

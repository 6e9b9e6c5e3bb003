#pragma once

// The page "Along the panel" of the project window: the plot of the section computed at a series of
// distances behind the face (render/along_panel_plot), the range the user chooses, and the run on
// the kept worker threads, driven from a thread of its own so that the window stays responsive. A
// page without drawables: the Draw commands are off on it, and Copy, Save Picture and Print take
// its plot.

#include "platform/gfx/rect.h"
#include "render/along_panel_plot.h"
#include "section/along_panel.h"
#include "section/analysis.h"

#include <QScrollArea>
#include <QWidget>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

class QLabel;
class QPainter;
class QPushButton;
class QSpinBox;

namespace ostrel {

class TAllData;
class TSVUCSConversion;

// The plot at its size, scrolled when the page is smaller.
class TAlongPanelPlotArea : public QWidget {
public:
    explicit TAlongPanelPlotArea(QWidget* parent = nullptr);
    std::function<void(QPainter&, gfx::TSize)> Paint;

protected:
    void paintEvent(QPaintEvent* event) override;
};

class TAlongPanelPage : public QWidget {
public:
    explicit TAlongPanelPage(QWidget* parent = nullptr);
    // Cancels a run under way and waits for the sections being computed.
    ~TAlongPanelPage() override;

    // What a run computes: the window's project and analysis at the time it starts.
    struct TSource {
        const TAllData* Data = nullptr;
        const TSVUCSConversion* Conversion = nullptr;
        TModelKind Kind = TModelKind::RoofLarge;
        QString ProjectName;
        bool Imperial = false;
    };
    std::function<std::optional<TSource>()> Source;
    // Progress for the status bar: the text of panel 0 and the bar's percentage (-1 when done).
    std::function<void(const QString& text, int percent)> OnProgress;
    // Computing started or ended, or the plot changed: the window's commands follow.
    std::function<void()> OnStateChanged;

    // Starts a run over the range of the controls (the default range at the first run); a run under
    // way is cancelled first.
    void Compute();
    // The range the next run computes, as if typed into the controls.
    void SetRange(const TAlongPanelRange& range);
    // Stops a run under way after the sections being computed; the plot shown stays.
    void Cancel();
    bool IsComputing() const { return Run != nullptr; }
    // Waits until the run under way has ended and its result is shown (tests, closing).
    void WaitForRun();
    bool HasPlot() const { return !Data.Empty(); }
    // The plot belongs to the project's present data and analysis.
    bool IsCurrent() const { return Current; }
    // The project's data or the analysis changed: the plot shown is out of date until recomputed.
    void DataChanged();
    // The page became the shown one: the first plot is computed without asking.
    void Shown();

    const TAlongPanelData& PlotData() const { return Data; }
    const std::vector<TSweepRow>& Rows() const { return SweepRows; }
    // As `ostrel sweep --vary distance=...` writes it.
    QString Csv() const;
    void PaintPlot(QPainter& painter, gfx::TSize size) const;
    gfx::TSize PlotSize() const { return kAlongPanelPlotSize; }
    // The document title of a saved picture.
    QString Title() const;

    QSpinBox* FromEdit;
    QSpinBox* ToEdit;
    QSpinBox* StepEdit;
    QPushButton* ComputeButton;
    QPushButton* CancelButton;
    QPushButton* SaveCsvButton;
    QLabel* StateLbl;
    TAlongPanelPlotArea* PlotArea;

    // Asks for a file and writes the plot's CSV there.
    void SaveCsv();

private:
    struct TRun;
    void Finished(const std::shared_ptr<TRun>& run);
    void ShowState();
    void PrepareRange(const TSource& source);

    std::thread Worker;
    std::shared_ptr<TRun> Run;
    std::vector<TSweepRow> SweepRows;
    TAlongPanelData Data;
    QString ProjectName;
    int ModelOption = 0;
    bool Imperial = false;
    bool Current = true;
    bool RangeSet = false;
    QString Message; // why the last run shows nothing new (cancelled, refused data)
};

// Edit, Copy on the page: the plot as a picture, with its CSV as text beside it.
void CopyAlongPanelPlot(const TAlongPanelPage& page);
// Save Picture As and Print on the page, as for the sections (PNG, SVG or PDF; a printed page).
QString SaveAlongPanelPlotAs(QWidget* parent, const TAlongPanelPage& page);
int PrintAlongPanelPlot(QWidget* parent, const TAlongPanelPage& page);

} // namespace ostrel

/*
 * Computes a series of sections on a thread of its own and shows them as one plot that can be
 * copied, saved, printed or written as CSV. Compute copies the project's input into a run and
 * starts the worker, which reports back through calls queued to the page's thread. Finished joins
 * the worker and moves the rows into the page, and ShowState then sets the buttons and the
 * message. The shared pointer Run marks the run under way, and only the page's thread reads or
 * changes it.
 */
#include "window/along_panel_page.h"

#include "data/all_data.h"
#include "data/string_table.h"
#include "data/sv_ucs_conversion.h"
#include "dialogs/section_output.h"
#include "platform/ui/accessibility.h"
#include "platform/ui/dialog_runner.h"
#include "render/section_picture.h"
#include "section/seam_gas_csv.h"

#include <QClipboard>
#include <QFileDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QSaveFile>
#include <QShortcut>
#include <QSpinBox>
#include <QVBoxLayout>

#include <mutex>

namespace ostrel {

// One run: its own copy of the project's input and conversion, so that the window may edit and
// reload its own while the sections are computed.
struct TAlongPanelPage::TRun {
    std::unique_ptr<TAllData> Data;
    std::unique_ptr<TSVUCSConversion> Conversion;
    TModelKind Kind = TModelKind::RoofLarge;
    TSweepRange Range;
    // Atomic because the page sets it while the sweep on the worker thread is reading it.
    std::atomic<bool> Cancelled{false};
    // Set by the worker before it says it has finished.
    std::vector<TSweepRow> Rows;
    // Empty means no failure: Finished looks at WasCancelled first, then at this, and takes Rows
    // only when neither is set.
    QString Error;
    bool WasCancelled = false;
    std::mutex Lock;
    // Starts below zero so that the first report, even at 0 percent, differs from it and gets
    // through.
    int LastPercent = -1;
};

TAlongPanelPlotArea::TAlongPanelPlotArea(QWidget* parent) : QWidget(parent) {
    setFixedSize(kAlongPanelPlotSize.cx, kAlongPanelPlotSize.cy);
}

void TAlongPanelPlotArea::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (Paint) Paint(painter, {width(), height()});
}

TAlongPanelPage::TAlongPanelPage(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 0);
    auto* controls = new QHBoxLayout;
    auto spin = [&](int textId, int low, const char* name) {
        auto* label = new QLabel(GetStringTableText(textId), this);
        auto* edit = new QSpinBox(this);
        edit->setObjectName(QLatin1String(name));
        edit->setRange(low, 100000);
        edit->setSuffix(GetStringTableText(6236));
        label->setBuddy(edit);
        controls->addWidget(label);
        controls->addWidget(edit);
        return edit;
    };
    FromEdit = spin(6221, -50, "AlongFromEdit");
    ToEdit = spin(6222, -50, "AlongToEdit");
    StepEdit = spin(6223, 1, "AlongStepEdit");
    ComputeButton = new QPushButton(GetStringTableText(6224), this);
    CancelButton = new QPushButton(GetStringTableText(6225), this);
    SaveCsvButton = new QPushButton(GetStringTableText(6226), this);
    for (QPushButton* b : {ComputeButton, CancelButton, SaveCsvButton})
        controls->addWidget(b);
    controls->addStretch(1);
    layout->addLayout(controls);
    StateLbl = new QLabel(this);
    StateLbl->setWordWrap(true);
    layout->addWidget(StateLbl);
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    PlotArea = new TAlongPanelPlotArea;
    PlotArea->Paint = [this](QPainter& p, gfx::TSize s) { PaintPlot(p, s); };
    // The scroll area takes ownership of the plot area, which is why that was created without a
    // parent.
    scroll->setWidget(PlotArea);
    layout->addWidget(scroll, 1);
    ui::SetAccessibleName(PlotArea, GetStringTableText(6211));
    ui::SetAccessibleName(scroll, GetStringTableText(6211));

    // A range the user typed is kept; until then the first run takes the default.
    for (QSpinBox* edit : {FromEdit, ToEdit, StepEdit})
        connect(edit, &QSpinBox::editingFinished, this, [this] { RangeSet = true; });
    connect(ComputeButton, &QPushButton::clicked, this, [this] { Compute(); });
    connect(CancelButton, &QPushButton::clicked, this, [this] { Cancel(); });
    connect(SaveCsvButton, &QPushButton::clicked, this, [this] { SaveCsv(); });
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // Escape cancels only while the focus is on the page or one of its children, so it stays free
    // for the rest of the window.
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, this, [this] { Cancel(); });
    ShowState();
}

TAlongPanelPage::~TAlongPanelPage() {
    // The flag must be set before the join, or closing would wait for the whole sweep. The join
    // itself is needed because the worker uses this page, and destroying a joinable std::thread
    // ends the program.
    if (Run) Run->Cancelled = true;
    if (Worker.joinable()) Worker.join();
}

// Narrows the controls to the distances the data accepts, then fills in the default range if none
// has been set. The limits come first because a spin box clamps the values given to it. The max
// calls keep each range valid: accepted limits of 10 to -5 would give 10 to 10 and a step of 1.
void TAlongPanelPage::PrepareRange(const TSource& source) {
    const TDistanceRange accepted = DistanceRange(source.Kind, *source.Data);
    for (QSpinBox* edit : {FromEdit, ToEdit})
        edit->setRange(accepted.Lowest, std::max(accepted.Lowest, accepted.Highest));
    StepEdit->setRange(1, std::max(1, accepted.Highest - accepted.Lowest));
    if (RangeSet) return;
    const TAlongPanelRange range = DefaultAlongPanelRange(source.Kind, *source.Data);
    FromEdit->setValue(range.From);
    ToEdit->setValue(range.To);
    StepEdit->setValue(range.Step);
    RangeSet = true;
}

// Does nothing without a complete source. Otherwise the old run is cancelled and waited for before
// anything is replaced, because assigning to a std::thread that is still joinable ends the
// program.
void TAlongPanelPage::Compute() {
    if (!Source) return;
    const std::optional<TSource> source = Source();
    if (!source || !source->Data || !source->Conversion) return;
    Cancel();
    WaitForRun();
    PrepareRange(*source);
    const TAlongPanelRange range = ClampedAlongPanelRange(
        {FromEdit->value(), ToEdit->value(), StepEdit->value()}, source->Kind, *source->Data);
    // Written back so that the controls show the distances really computed when clamping moved
    // them.
    FromEdit->setValue(range.From);
    ToEdit->setValue(range.To);

    auto run = std::make_shared<TRun>();
    // The copies are made here, before the thread starts, so the worker never touches the source's
    // pointers.
    run->Data = DetachedCopy(*source->Data);
    run->Conversion = std::make_unique<TSVUCSConversion>(*source->Conversion);
    run->Kind = source->Kind;
    run->Range = AlongPanelSweepRange(range);
    Run = run;
    ProjectName = source->ProjectName;
    Imperial = source->Imperial;
    ModelOption = source->Kind == TModelKind::Floor ? 1 : source->Kind == TModelKind::RoofLarge ? 3 : 2;
    Message.clear();
    const std::size_t total = run->Range.Values.size();
    if (OnProgress) OnProgress(GetStringTableText(6227).arg(0).arg(total), 0);

    // The lambda shares ownership of the run, so its data outlives the page's own pointer to it.
    Worker = std::thread([this, run] {
        auto progress = [this, run](std::size_t done, std::size_t all) {
            // Integer division rounds down: with 250 sections, the first and second both give 0
            // and the third gives 1, so the second sends no message.
            const int percent = static_cast<int>(done * 100 / all);
            // One message per percent: the window need not repaint for every section.
            if (percent == run->LastPercent) return;
            run->LastPercent = percent;
            QMetaObject::invokeMethod(
                this,
                [this, run, done, all, percent] {
                    // A queued report can arrive after its run was finished or replaced; the
                    // comparison drops it.
                    if (run == Run && OnProgress)
                        OnProgress(GetStringTableText(6227).arg(done).arg(all), percent);
                },
                Qt::QueuedConnection);
        };
        // An exception leaving a thread's function would end the program, so failures become
        // fields of the run. The specific handlers stand before the general one because they are
        // tried in order.
        try {
            run->Rows =
                RunSweep(*run->Data, *run->Conversion, run->Kind, 0, run->Range, progress, &run->Cancelled);
        } catch (const ESweepCancelled&) {
            run->WasCancelled = true;
        } catch (const EModelCheck& e) {
            run->Error = DataCheckMessage(e.Code, e.GapDepth);
        } catch (const std::exception& e) {
            run->Error = QString::fromStdString(e.what());
        }
        // Posted last, when the results are already written; Finished joins the thread before
        // reading them, so they need no lock.
        QMetaObject::invokeMethod(
            this, [this, run] { Finished(run); }, Qt::QueuedConnection);
    });
    ShowState();
    if (OnStateChanged) OnStateChanged();
}

// Setting a value in code does not emit editingFinished, so RangeSet is set by hand; otherwise the
// first run would put the default range over these values.
void TAlongPanelPage::SetRange(const TAlongPanelRange& range) {
    FromEdit->setValue(range.From);
    ToEdit->setValue(range.To);
    StepEdit->setValue(range.Step);
    RangeSet = true;
}

// Only raises the flag. Run stays set, and IsComputing true, until Finished has taken the run.
void TAlongPanelPage::Cancel() {
    if (Run) Run->Cancelled = true;
}

// Blocks in the join inside Finished. Without a Cancel before it, this lasts until the sweep has
// run to its end.
void TAlongPanelPage::WaitForRun() {
    if (Run) Finished(Run);
}

void TAlongPanelPage::Finished(const std::shared_ptr<TRun>& finished) {
    // A run already taken by WaitForRun says so late.
    if (!finished || finished != Run) return;
    if (Worker.joinable()) Worker.join();
    // WaitForRun passes Run itself by reference, so this move also empties the parameter; only the
    // local pointer may be used from here on. Run is now null, so the state and callbacks below
    // see the page as idle.
    const std::shared_ptr<TRun> run = std::move(Run);
    if (run->WasCancelled) {
        Message = GetStringTableText(6231);
    } else if (!run->Error.isEmpty()) {
        Message = run->Error;
    } else {
        // Reached only on success: a cancelled or failed run leaves the earlier rows and plot as
        // they were.
        SweepRows = std::move(run->Rows);
        Data = AlongPanelData(SweepRows, run->Kind == TModelKind::Floor);
        Current = true;
    }
    if (OnProgress) OnProgress(QString(), -1);
    ShowState();
    PlotArea->update();
    if (OnStateChanged) OnStateChanged();
}

void TAlongPanelPage::DataChanged() {
    // With neither a plot nor a run there is nothing to be out of date, and the flag stays true.
    if (HasPlot() || IsComputing()) Current = false;
    ShowState();
    PlotArea->update();
}

void TAlongPanelPage::Shown() {
    // A message left by a cancelled or failed run stops the automatic start, so returning to the
    // page does not repeat it; Compute clears the message.
    if (!HasPlot() && !IsComputing() && Message.isEmpty()) Compute();
}

void TAlongPanelPage::ShowState() {
    const bool computing = IsComputing();
    ComputeButton->setEnabled(!computing);
    CancelButton->setEnabled(computing);
    SaveCsvButton->setEnabled(!computing && HasPlot());
    QString text;
    if (computing)
        text = GetStringTableText(6235);
    else if (!Message.isEmpty())
        text = Message;
    // The notice for an outdated plot is added to the other text, not put in its place: after a
    // cancelled run both stand in one line, separated by a space.
    if (HasPlot() && !Current)
        text = (text.isEmpty() ? QString() : text + QLatin1Char(' ')) + GetStringTableText(6228);
    StateLbl->setText(text);
    StateLbl->setVisible(!text.isEmpty());
}

QString TAlongPanelPage::Csv() const {
    return QString::fromStdString(SweepCsv(SweepRows, TSweepParameter::Distance, Data.Floor));
}

void TAlongPanelPage::PaintPlot(QPainter& painter, gfx::TSize size) const {
    PaintAlongPanelPlot(painter, size, Data, AlongPanelPlotWords(ProjectName, ModelOption, Imperial, Data),
                        Imperial);
}

QString TAlongPanelPage::Title() const {
    return AlongPanelPlotWords(ProjectName, ModelOption, Imperial, Data).Title;
}

void TAlongPanelPage::SaveCsv() {
    if (!HasPlot() || IsComputing()) return;
    QFileDialog dialog(this, GetStringTableText(6232));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilters({GetStringTableText(6233)});
    dialog.setDefaultSuffix(QStringLiteral("csv"));
    if (ui::RunModalDialog(dialog) != ui::mrOk || dialog.selectedFiles().isEmpty()) return;
    const QString file = dialog.selectedFiles().front();
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed or
    // short write leaves an existing file untouched.
    QSaveFile out(file);
    const QByteArray bytes = Csv().toUtf8();
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit())
        ui::ShowMessageBox(this, GetStringTableText(6234).arg(file, out.errorString()),
                           GetStringTableText(6232), ui::TMessageButtons::Ok, ui::TMessageIcon::Warning);
}

namespace {

// The page is captured by reference, so the returned function must not outlive it.
TPaintPage PlotPainter(const TAlongPanelPage& page) {
    return [&page](QPainter& painter, gfx::TSize size) { page.PaintPlot(painter, size); };
}

} // namespace

void CopyAlongPanelPlot(const TAlongPanelPage& page) {
    if (!page.HasPlot() || page.IsComputing()) return;
    auto* both = new QMimeData;
    both->setImageData(PaintPagePicture(PlotPainter(page), page.PlotSize()));
    both->setText(page.Csv());
    // The clipboard takes ownership of the MIME data, so it is not deleted here.
    QGuiApplication::clipboard()->setMimeData(both);
}

QString SaveAlongPanelPlotAs(QWidget* parent, const TAlongPanelPage& page) {
    if (!page.HasPlot() || page.IsComputing()) return {};
    return SavePictureAs(parent, QString(), false, [&page](const QString& file, bool, int scale) {
        SavePagePicture(PlotPainter(page), page.PlotSize(), file, page.Title(), QString(), scale);
    });
}

int PrintAlongPanelPlot(QWidget* parent, const TAlongPanelPage& page) {
    if (!page.HasPlot() || page.IsComputing()) return ui::mrCancel;
    return PrintWithPreview(parent, page.PlotSize(), page.Title(), [&page](QPrinter& printer) {
        QPainter painter(&printer);
        // The painter is inactive when it could not begin on the printer; nothing is drawn then.
        if (painter.isActive()) PrintPage(PlotPainter(page), page.PlotSize(), painter, printer, QString());
    });
}

} // namespace ostrel

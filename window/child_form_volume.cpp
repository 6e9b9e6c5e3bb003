// File, Export Volume: the sections of a range of distances as a volume file with the seams beside
// it, computed on the worker threads while the window shows the progress and offers Cancel.

#include "window/child_form.h"

#include "common/number_format.h"
#include "data/all_data.h"
#include "data/string_table.h"
#include "dialogs/volume_export_form.h"
#include "model/model.h"
#include "platform/ui/dialog_runner.h"
#include "section/model_input.h"
#include "section/sweep.h"
#include "section/volume_file.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QProgressDialog>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <exception>
#include <thread>

namespace ostrel {

void TChildForm::ExportVolume() {
    if (Busy || !AllData || !ChildData) return;
    TVolumeExportForm form(this);
    const TAllData& data = *AllData;
    const TModelKind proposed = ChosenModel();
    const TDistanceRange offered = DistanceRange(proposed, data);
    const int from = ShownDistance ? *ShownDistance : offered.Lowest;
    form.SetChoices(proposed, [&data](TModelKind kind) { return DistanceRange(kind, data); },
                    {from, std::min(from + 100, offered.Highest), 1});
    if (ui::RunModalDialog(form) != ui::mrOk) return;
    const TModelKind kind = form.GetModel();
    const TVolumeRange range = form.GetRange();
    if (const QString refused = CheckModelInput(kind, *ChildData); !refused.isEmpty()) {
        ShowModelError(refused);
        return;
    }
    if (!ConfirmUsualValues()) return;

    QFileDialog chooser(this, GetStringTableText(6188), QString(), GetStringTableText(6195));
    chooser.setAcceptMode(QFileDialog::AcceptSave);
    chooser.setFileMode(QFileDialog::AnyFile);
    chooser.setDefaultSuffix(QStringLiteral("vti"));
    chooser.setOption(QFileDialog::DontUseNativeDialog);
    if (ui::RunModalDialog(chooser) != ui::mrOk || chooser.selectedFiles().isEmpty()) return;
    const QString file = chooser.selectedFiles().front();

    // The sections are computed on the worker threads and written by one of them; this thread keeps
    // the window painted and the Cancel button alive meanwhile. Nothing else runs in the window.
    SetBusy(true);
    std::atomic<std::size_t> done{0};
    std::atomic<bool> cancel{false}, finished{false};
    std::exception_ptr failure;
    TSVUCSConversion& conversion = *Conversion;
    std::thread writer([&] {
        try {
            WriteVolumeFiles(data, conversion, kind, range, file, [&](std::size_t d, std::size_t) {
                done = d;
                return !cancel;
            });
        } catch (...) {
            failure = std::current_exception();
        }
        finished = true;
    });
    const int total = static_cast<int>(range.Count());
    QProgressDialog progress(GetStringTableText(6196), GetStringTableText(902), 0, total, this);
    progress.setWindowTitle(GetStringTableText(6188));
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(0);
    progress.setAutoClose(false);
    progress.setAutoReset(false);
    progress.show();
    while (!finished) {
        // Full only once the files are complete: the last writes and the sync come after the sections.
        progress.setValue(std::min(static_cast<int>(done), total - 1));
        if (progress.wasCanceled()) cancel = true;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    writer.join();
    progress.close();
    SetBusy(false);

    QString error;
    try {
        if (failure) std::rethrow_exception(failure);
    } catch (const EVolumeCancelled&) {
        SetStatus(0, GetStringTableText(6199));
        return;
    } catch (const EModelCheck& e) {
        ShowModelError(DataCheckMessage(e.Code, e.GapDepth));
        return;
    } catch (const std::exception& e) {
        error = QString::fromUtf8(e.what());
    }
    if (!error.isEmpty()) {
        ui::ShowMessageBox(this,
                           QString::fromStdString(
                               FormatMessage(GetStringTableText(6197).toStdString(), {error.toStdString()})),
                           GetStringTableText(6188), ui::TMessageButtons::Ok, ui::TMessageIcon::Error);
        return;
    }
    SetStatus(0, QString::fromStdString(FormatMessage(
                     GetStringTableText(6198).toStdString(),
                     {QFileInfo(file).fileName().toStdString(), static_cast<std::int64_t>(total)})));
}

} // namespace ostrel

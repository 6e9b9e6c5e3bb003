// The main window's commands as the project window carries them out, by the command's name.

#include "window/child_form.h"

#include "dialogs/data_form/data_form.h"

#include <QtGlobal>

#include <utility>
#include <vector>

namespace ostrel {

namespace {

using TCommand = void (TChildForm::*)();

// One row per command of the main window's table that the project window carries out.
const std::vector<std::pair<const char*, TCommand>>& CommandHandlers() {
    // Built on the first call and shared afterwards. The three analysis rows have one handler,
    // which receives no name and asks ChosenModel() which analysis applies.
    static const std::vector<std::pair<const char*, TCommand>> handlers = {
        {"ViewGoto", &TChildForm::GotoSection},
        {"ViewAnimate", &TChildForm::AnimateSections},
        {"ViewZoom", &TChildForm::ZoomSections},
        {"ViewVertical", &TChildForm::ShowVerticalSection},
        {"ViewHorizontal", &TChildForm::ShowHorizontalSection},
        {"ViewAlongPanel", &TChildForm::ShowAlongPanel},
        {"DataGeometry", &TChildForm::ShowGeometryData},
        {"DataLithology", &TChildForm::ShowLithologyData},
        {"DataCoalSeams", &TChildForm::ShowCoalSeamsData},
        {"ToolsOptions", &TChildForm::ShowOptionsForm},
        {"FileExport", &TChildForm::ShowExportForm},
        {"FileExportCsv", &TChildForm::ExportCsv},
        {"FileExportVolume", &TChildForm::ExportVolume},
        {"FileSavePicture", &TChildForm::SavePictureAs},
        {"FilePrint", &TChildForm::PrintPicture},
        {"DataImportLas", &TChildForm::ImportLasLog},
        {"EditCopy", &TChildForm::CopyToClipboard},
        {"EditDelete", &TChildForm::DeleteSelected},
        {"DrawProperties", &TChildForm::ShowPropertyForm},
        {"DrawForward", &TChildForm::BringForward},
        {"DrawBack", &TChildForm::SendBack},
        {"DrawGrid", &TChildForm::ToggleGrid},
        {"DataFloor", &TChildForm::AnalysisChanged},
        {"DataRoofMedium", &TChildForm::AnalysisChanged},
        {"DataRoofLarge", &TChildForm::AnalysisChanged},
        {"ViewSeamGas", &TChildForm::ToggleSeamGasPanel},
    };
    return handlers;
}

} // namespace

// The names come from the table that ExecuteCommand searches, in its order, so a new row there
// appears here too.
QStringList ProjectWindowCommandNames() {
    QStringList names;
    for (const auto& [name, handler] : CommandHandlers())
        names << QLatin1String(name);
    return names;
}

// The message is logged first because a debug build stops at the assertion. Where assertions are
// compiled out, the log entry is the only trace and the caller carries on.
void ReportCommandFault(const QString& fault) {
    qCritical("command table: %s", qUtf8Printable(fault));
    Q_ASSERT_X(false, "ReportCommandFault", qUtf8Printable(fault));
}

// Looks for the first row whose name equals actionName exactly, case included, and calls its
// member function on this window. "DataGeometry", for example, reaches ShowGeometryData, which
// passes TDataForm::Geometry on. While busy even an unknown name is dropped without a report.
void TChildForm::ExecuteCommand(const QString& actionName) {
    if (Busy) return; // Escape aside, nothing runs while a section is being computed
    for (const auto& [name, handler] : CommandHandlers())
        if (actionName == QLatin1String(name)) {
            (this->*handler)();
            // Leaving here keeps a handled command from reaching the fault report below the loop.
            return;
        }
    ReportCommandFault(QStringLiteral("the project window has no handler for %1").arg(actionName));
}

// Handlers take no arguments, so each data page needs a small function of its own to fit the
// table.
void TChildForm::ShowGeometryData() {
    ShowDataForm(TDataForm::Geometry);
}

void TChildForm::ShowLithologyData() {
    ShowDataForm(TDataForm::Lithology);
}

void TChildForm::ShowCoalSeamsData() {
    ShowDataForm(TDataForm::CoalSeams);
}

} // namespace ostrel

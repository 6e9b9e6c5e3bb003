// The main window's commands as the project window carries them out, by the command's name.

#include "window/child_form.h"

#include <QHash>

namespace ostrel {

void TChildForm::RefineCommandStates(TCommandStates&) {
    // The host writes the states through the same command table.
    UpdateActions();
}

void TChildForm::ExecuteCommand(const QString& actionName) {
    using TCommand = void (TChildForm::*)();
    static const QHash<QString, TCommand> commands = {
        {QStringLiteral("ViewGoto"), &TChildForm::GotoSection},
        {QStringLiteral("ViewAnimate"), &TChildForm::AnimateSections},
        {QStringLiteral("ViewZoom"), &TChildForm::ZoomSections},
        {QStringLiteral("ViewVertical"), &TChildForm::ShowVerticalSection},
        {QStringLiteral("ViewHorizontal"), &TChildForm::ShowHorizontalSection},
        {QStringLiteral("DataGeometry"), &TChildForm::ShowDataForm},
        {QStringLiteral("DataLithology"), &TChildForm::ShowDataForm},
        {QStringLiteral("DataCoalSeams"), &TChildForm::ShowDataForm},
        {QStringLiteral("ToolsOptions"), &TChildForm::ShowOptionsForm},
        {QStringLiteral("FileExport"), &TChildForm::ShowExportForm},
        {QStringLiteral("FileExportCsv"), &TChildForm::ExportCsv},
        {QStringLiteral("FileSavePicture"), &TChildForm::SavePictureAs},
        {QStringLiteral("FilePrint"), &TChildForm::PrintPicture},
        {QStringLiteral("DataImportLas"), &TChildForm::ImportLasLog},
        {QStringLiteral("EditCopy"), &TChildForm::CopyToClipboard},
        {QStringLiteral("EditDelete"), &TChildForm::DeleteSelected},
        {QStringLiteral("DrawProperties"), &TChildForm::ShowPropertyForm},
        {QStringLiteral("DrawForward"), &TChildForm::BringForward},
        {QStringLiteral("DrawBack"), &TChildForm::SendBack},
        {QStringLiteral("DrawGrid"), &TChildForm::ToggleGrid},
    };
    if (Busy) return; // Escape aside, nothing runs while a section is being computed
    if (const auto it = commands.constFind(actionName); it != commands.cend()) (this->*it.value())();
}

} // namespace ostrel

#include "dialogs/export_csv.h"

#include "common/number_format.h"
#include "data/all_data.h"
#include "data/results_csv.h"
#include "data/string_table.h"
#include "platform/ui/dialog_runner.h"
#include "platform/ui/file_dialog.h"
#include "render/section_picture.h"

#include <QFileDialog>

namespace ostrel {

bool ExportCellsCsv(QWidget* parent, const TAllData& data) {
    // Any other ending is the user's to choose, for a tool that wants its own.
    QFileDialog chooser(parent, GetStringTableText(5405), QString(),
                        GetStringTableText(5406) + QStringLiteral(";;") + GetStringTableText(6319));
    chooser.setAcceptMode(QFileDialog::AcceptSave);
    chooser.setFileMode(QFileDialog::AnyFile);
    chooser.setDefaultSuffix(QStringLiteral("csv"));
    ui::PrepareFileDialog(chooser, QStringLiteral("csv"), SectionFileName(data, QStringLiteral("csv")));
    if (ui::RunModalDialog(chooser) != ui::mrOk || chooser.selectedFiles().isEmpty()) return false;
    ui::RememberFileDialog(chooser, QStringLiteral("csv"));
    const QString file = chooser.selectedFiles().front();
    const QString error = WriteTextFile(file, CellsCsv(data));
    if (error.isEmpty()) return true;
    const std::string text = FormatMessage(GetStringTableText(5407).toStdString(),
                                           {(file + QStringLiteral(": ") + error).toStdString()});
    ui::ShowMessageBox(parent, QString::fromStdString(text), GetStringTableText(5400),
                       ui::TMessageButtons::Ok, ui::TMessageIcon::Error);
    return false;
}

} // namespace ostrel

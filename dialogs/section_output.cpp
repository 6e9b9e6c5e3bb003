#include "dialogs/section_output.h"

#include "data/string_table.h"
#include "platform/ui/dialog_runner.h"
#include "platform/ui/file_dialog.h"
#include "render/section_picture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>

#include <stdexcept>

namespace ostrel {

QString SaveSectionPictureAs(QWidget* parent, TDrawableManager& manager, gfx::TSize size,
                             const QString& title, const QString& proposedName, const QString& footer) {
    return SavePictureAs(
        parent, proposedName, !footer.isEmpty(), [&](const QString& file, bool withFooter, int scale) {
            SaveSectionPicture(manager, size, file, title, withFooter ? footer : QString(), scale);
        });
}

QString SavePictureAs(QWidget* parent, const QString& proposedName, bool hasFooter,
                      const TWritePicture& write) {
    QFileDialog dialog(parent, GetStringTableText(7400));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    const QStringList filters{GetStringTableText(7401), GetStringTableText(7402), GetStringTableText(7403)};
    dialog.setNameFilters(filters);
    dialog.setDefaultSuffix(QStringLiteral("png"));
    // Qt's own dialog: the title line and the picture's size are controls of ours in its layout.
    ui::PrepareFileDialog(dialog, QStringLiteral("picture"), proposedName,
                          ui::TFileDialogLook::WithOwnControls);
    // The title line is on by default: a picture that leaves the program names what it shows.
    auto* footerChk = new QCheckBox(GetStringTableText(6312), &dialog);
    footerChk->setObjectName(QStringLiteral("FooterChk"));
    footerChk->setChecked(true);
    footerChk->setVisible(hasFooter);
    if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout()))
        grid->addWidget(footerChk, grid->rowCount(), 0, 1, grid->columnCount());
    // The size of a PNG: the screen's pixels, or more for print and high-density screens.
    auto* scaleLabel = new QLabel(GetStringTableText(6345), &dialog);
    auto* scaleCombo = new QComboBox(&dialog);
    scaleCombo->setObjectName(QStringLiteral("PictureScaleCombo"));
    scaleCombo->addItem(GetStringTableText(6346), 1);
    for (int n = 2; n <= 4; ++n)
        scaleCombo->addItem(GetStringTableText(6347).arg(n), n);
    scaleLabel->setBuddy(scaleCombo);
    if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout())) {
        const int row = grid->rowCount();
        grid->addWidget(scaleLabel, row, 0);
        grid->addWidget(scaleCombo, row, 1);
    }
    if (ui::RunModalDialog(dialog) != ui::mrOk || dialog.selectedFiles().isEmpty()) return {};
    ui::RememberFileDialog(dialog, QStringLiteral("picture"));
    const int scale = scaleCombo->currentData().toInt();
    QString file = dialog.selectedFiles().front();
    // A name without a known extension takes the chosen type's.
    if (!PictureFormatOf(file)) {
        static const char* const suffixes[] = {".png", ".svg", ".pdf"};
        const qsizetype i = std::max<qsizetype>(filters.indexOf(dialog.selectedNameFilter()), 0);
        file += QString::fromLatin1(suffixes[i]);
    }
    try {
        write(file, hasFooter && footerChk->isChecked(), scale);
    } catch (const std::runtime_error& e) {
        ui::ShowMessageBox(parent, GetStringTableText(7404).arg(QString::fromStdString(e.what())),
                           GetStringTableText(7400), ui::TMessageButtons::Ok, ui::TMessageIcon::Warning);
        return {};
    }
    return file;
}

void PaintSectionOnPrinter(QPrinter& printer, TDrawableManager& manager, gfx::TSize size,
                           const QString& footer) {
    QPainter painter(&printer);
    if (!painter.isActive()) return;
    PrintSectionPage(manager, size, painter, printer, footer);
}

int PrintSectionWithPreview(QWidget* parent, TDrawableManager& manager, gfx::TSize size,
                            const QString& footer) {
    return PrintWithPreview(parent, size, footer,
                            [&](QPrinter& p) { PaintSectionOnPrinter(p, manager, size, footer); });
}

int PrintWithPreview(QWidget* parent, gfx::TSize size, const QString& docName,
                     const std::function<void(QPrinter&)>& print) {
    QPrinter printer(QPrinter::HighResolution);
    // A section is wider than high.
    printer.setPageOrientation(size.cx > size.cy ? QPageLayout::Landscape : QPageLayout::Portrait);
    printer.setDocName(docName);
    QPrintPreviewDialog preview(&printer, parent);
    preview.setWindowTitle(GetStringTableText(7405));
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
                     [&](QPrinter* p) { print(*p); });
    return ui::RunModalDialog(preview);
}

} // namespace ostrel

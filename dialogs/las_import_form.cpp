#include "dialogs/las_import_form.h"

#include "data/lithology_replace.h"
#include "data/string_table.h"
#include "dialogs/accessible_names.h"
#include "dialogs/las_preview.h"
#include "platform/ui/dialog_runner.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace ostrel {

namespace {

QDoubleSpinBox* SpinBox(double lowest, double highest, double value, int decimals, QWidget* parent) {
    auto* box = new QDoubleSpinBox(parent);
    box->setRange(lowest, highest);
    box->setDecimals(decimals);
    box->setValue(value);
    box->setKeyboardTracking(false);
    return box;
}

} // namespace

TLasImportForm::TLasImportForm(QWidget* parent) : QDialog(parent) {
    setWindowTitle(GetStringTableText(7410));
    FileEdt = new QLineEdit(this);
    FileEdt->setReadOnly(true);
    BrowseBtn = new QPushButton(GetStringTableText(7412), this);
    CurveCombo = new QComboBox(this);
    ToleranceEdt = SpinBox(0, 5000, 150, 0, this);
    MinThicknessEdt = SpinBox(0, 100, 1, 2, this);
    FromEdt = SpinBox(0, 10000, 0, 2, this);
    ToEdt = SpinBox(0, 10000, 0, 2, this);
    SummaryLbl = new QLabel(this);
    SummaryLbl->setWordWrap(true);
    IntervalGrid = new QTableWidget(0, 4, this);
    IntervalGrid->setHorizontalHeaderLabels({GetStringTableText(7430), GetStringTableText(7431),
                                             GetStringTableText(7432), GetStringTableText(7433)});
    IntervalGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    IntervalGrid->verticalHeader()->hide();
    IntervalGrid->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    Preview = new TLasPreview(this);
    Buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);

    auto* file = new QHBoxLayout;
    file->addWidget(FileEdt, 1);
    file->addWidget(BrowseBtn);
    auto* form = new QFormLayout;
    form->addRow(GetStringTableText(7411), file);
    form->addRow(GetStringTableText(7413), CurveCombo);
    form->addRow(GetStringTableText(7414), ToleranceEdt);
    form->addRow(GetStringTableText(7415), MinThicknessEdt);
    form->addRow(GetStringTableText(7416), FromEdt);
    form->addRow(GetStringTableText(7417), ToEdt);
    auto* leftSide = new QVBoxLayout;
    leftSide->addLayout(form);
    leftSide->addWidget(SummaryLbl);
    leftSide->addWidget(IntervalGrid, 1);
    auto* body = new QHBoxLayout;
    body->addLayout(leftSide, 1);
    body->addWidget(Preview, 1);
    auto* all = new QVBoxLayout(this);
    all->addLayout(body, 1);
    all->addWidget(Buttons);

    connect(BrowseBtn, &QPushButton::clicked, this, &TLasImportForm::BrowseClick);
    connect(Buttons, &QDialogButtonBox::accepted, this, &TLasImportForm::accept);
    connect(Buttons, &QDialogButtonBox::rejected, this, &TLasImportForm::reject);
    connect(CurveCombo, &QComboBox::currentIndexChanged, this, &TLasImportForm::Recompute);
    for (QDoubleSpinBox* box : {ToleranceEdt, MinThicknessEdt, FromEdt, ToEdt})
        connect(box, &QDoubleSpinBox::valueChanged, this, &TLasImportForm::Recompute);
    Recompute();
    // The file edit shares its form row with the browse button, so the row's label does not name it.
    NameByTexts({{FileEdt, 7411}, {IntervalGrid, 7425}});
}

void TLasImportForm::Bind(float seamDepth, float seamThickness, const TSVUCSConversion* conversion,
                          int presentRows) {
    SeamDepth = seamDepth;
    SeamThickness = seamThickness;
    Conversion = conversion;
    PresentRows = presentRows;
    Recompute();
}

void TLasImportForm::BrowseClick() {
    QFileDialog dialog(this, GetStringTableText(7410));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilter(GetStringTableText(7418));
    if (ui::RunModalDialog(dialog) == ui::mrOk && !dialog.selectedFiles().isEmpty())
        LoadFile(dialog.selectedFiles().front());
}

void TLasImportForm::ShowError(const QString& message) {
    ErrorText = message;
    Result.clear();
    SummaryLbl->setText(GetStringTableText(7420).arg(message));
    IntervalGrid->setRowCount(0);
    Preview->SetLog({}, {}, 0, 0);
    Buttons->button(QDialogButtonBox::Ok)->setEnabled(false);
}

void TLasImportForm::LoadFile(const QString& fileName) {
    FileEdt->setText(fileName);
    Log.reset();
    SonicCurves.clear();
    Loading = true;
    CurveCombo->clear();
    Loading = false;
    QFile in(fileName);
    if (!in.open(QIODevice::ReadOnly)) {
        ShowError(in.errorString());
        return;
    }
    try {
        Log = ReadLas(in.readAll());
    } catch (const ELasError& e) {
        ShowError(e.Message);
        return;
    }
    SonicCurves = LasSonicCurves(*Log);
    Loading = true;
    for (const int c : SonicCurves) {
        const TLasCurve& curve = Log->Curves[static_cast<std::size_t>(c)];
        CurveCombo->addItem(QStringLiteral("%1 (%2) %3").arg(curve.Mnemonic, curve.Unit, curve.Description));
    }
    Loading = false;
    // The depth range starts as the whole log.
    try {
        const TLasSonicCurve first = LasSonicSamples(*Log, QString());
        for (QDoubleSpinBox* box : {FromEdt, ToEdt})
            box->blockSignals(true);
        FromEdt->setValue(first.Samples.front().Depth);
        ToEdt->setValue(first.Samples.back().Depth);
        for (QDoubleSpinBox* box : {FromEdt, ToEdt})
            box->blockSignals(false);
    } catch (const ELasError&) {
    }
    Recompute();
}

void TLasImportForm::Recompute() {
    if (Loading) return;
    if (!Log) {
        if (ErrorText.isEmpty()) Buttons->button(QDialogButtonBox::Ok)->setEnabled(false);
        return;
    }
    const int index = CurveCombo->currentIndex();
    const QString mnemonic =
        index >= 0 && index < static_cast<int>(SonicCurves.size())
            ? Log->Curves[static_cast<std::size_t>(SonicCurves[static_cast<std::size_t>(index)])].Mnemonic
            : QString();
    TLasSonicCurve curve;
    try {
        curve = LasSonicSamples(*Log, mnemonic);
    } catch (const ELasError& e) {
        ShowError(e.Message);
        return;
    }
    ErrorText.clear();
    TLasIntervalSettings s;
    s.Tolerance = ToleranceEdt->value();
    s.MinThickness = MinThicknessEdt->value();
    s.From = FromEdt->value();
    if (ToEdt->value() > FromEdt->value()) s.To = ToEdt->value();
    s.SeamDepth = SeamDepth;
    s.SeamThickness = SeamThickness;
    Result = LasIntervals(curve.Samples, s);
    CompleteUCS(Result, Conversion);

    SummaryLbl->setText(GetStringTableText(7419)
                            .arg(Result.size())
                            .arg(curve.Samples.size())
                            .arg(curve.Mnemonic, curve.Unit));
    IntervalGrid->setRowCount(static_cast<int>(Result.size()));
    for (int r = 0; r < static_cast<int>(Result.size()); ++r) {
        const TLasInterval& i = Result[static_cast<std::size_t>(r)];
        const QString cells[] = {QString::number(i.DepthFrom, 'f', 2), QString::number(i.DepthTo, 'f', 2),
                                 QString::number(i.SonicVelocity), QString::number(i.UCS)};
        for (int c = 0; c < 4; ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            IntervalGrid->setItem(r, c, item);
        }
    }
    Preview->SetLog(curve.Samples, Result, SeamDepth, static_cast<float>(SeamDepth + SeamThickness));
    Buttons->button(QDialogButtonBox::Ok)->setEnabled(!Result.empty());
}

void TLasImportForm::accept() {
    if (Result.empty()) return;
    const int answer =
        ui::ShowMessageBox(this, GetStringTableText(7421).arg(PresentRows).arg(Result.size()), windowTitle(),
                           ui::TMessageButtons::YesNo, ui::TMessageIcon::Question);
    if (answer != ui::mrYes) return;
    QDialog::accept();
}

} // namespace ostrel

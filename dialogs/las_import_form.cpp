#include "dialogs/las_import_form.h"

#include "data/lithology_replace.h"
#include "data/string_table.h"
#include "dialogs/accessible_names.h"
#include "dialogs/help_topic.h"
#include "dialogs/las_preview.h"
#include "platform/ui/dialog_runner.h"
#include "platform/ui/file_dialog.h"
#include "section/lithology_check.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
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

// The unit chosen for the curve's values, in the order of UnitCombo after its first entry.
constexpr TLasSonicUnit kUnits[] = {TLasSonicUnit::MicrosecondsPerFoot, TLasSonicUnit::MicrosecondsPerMetre,
                                    TLasSonicUnit::MetresPerSecond, TLasSonicUnit::FeetPerSecond};

} // namespace

TLasImportForm::TLasImportForm(QWidget* parent) : QDialog(parent) {
    setWindowTitle(GetStringTableText(7410));
    SetHelpTopic(this, QStringLiteral("las-import"));
    FileEdt = new QLineEdit(this);
    FileEdt->installEventFilter(this);
    BrowseBtn = new QPushButton(GetStringTableText(7412), this);
    CurveCombo = new QComboBox(this);
    UnitCombo = new QComboBox(this);
    UnitCombo->addItem(GetStringTableText(6281).arg(QString()));
    for (const int text : {6283, 6284, 6285, 6286})
        UnitCombo->addItem(GetStringTableText(text));
    ToleranceEdt = SpinBox(0, 5000, kLasDefaultTolerancePercent, 1, this);
    ToleranceUnitCombo = new QComboBox(this);
    ToleranceUnitCombo->addItems({GetStringTableText(6292), GetStringTableText(6293)});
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
    form->addRow(GetStringTableText(6280), UnitCombo);
    auto* tolerance = new QHBoxLayout;
    tolerance->addWidget(ToleranceEdt, 1);
    tolerance->addWidget(ToleranceUnitCombo);
    form->addRow(GetStringTableText(6291), tolerance);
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
    connect(FileEdt, &QLineEdit::editingFinished, this, [this] {
        if (FileEdt->text() != LoadedFile) LoadFile(FileEdt->text());
    });
    connect(CurveCombo, &QComboBox::currentIndexChanged, this, &TLasImportForm::CurveChange);
    connect(UnitCombo, &QComboBox::currentIndexChanged, this, &TLasImportForm::Recompute);
    connect(ToleranceUnitCombo, &QComboBox::currentIndexChanged, this, &TLasImportForm::ToleranceUnitChange);
    for (QDoubleSpinBox* box : {ToleranceEdt, MinThicknessEdt, FromEdt, ToEdt})
        connect(box, &QDoubleSpinBox::valueChanged, this, &TLasImportForm::Recompute);
    Recompute();
    // The file edit shares its form row with the browse button, so the row's label does not name it.
    NameByTexts({{FileEdt, 7411}, {IntervalGrid, 7425}, {ToleranceEdt, 6291}, {ToleranceUnitCombo, 6296}});
}

bool TLasImportForm::eventFilter(QObject* watched, QEvent* event) {
    // Enter in the file box reads the typed file; it must not confirm the dialog.
    if (watched == FileEdt && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            LoadFile(FileEdt->text());
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TLasImportForm::ToleranceUnitChange() {
    // Each kind starts at its own default: 150 read as per cent would merge the whole log.
    ToleranceEdt->setValue(ToleranceUnitCombo->currentIndex() == 0 ? kLasDefaultTolerancePercent
                                                                   : kLasDefaultToleranceSpeed);
    Recompute();
}

void TLasImportForm::CurveChange() {
    if (Loading) return;
    // The unit starts as the file gives it for each curve.
    const int index = CurveCombo->currentIndex();
    const QString unit =
        Log && index >= 0 && index < static_cast<int>(SonicCurves.size())
            ? Log->Curves[static_cast<std::size_t>(SonicCurves[static_cast<std::size_t>(index)])].Unit
            : QString();
    Loading = true;
    UnitCombo->setItemText(0, unit.isEmpty() ? GetStringTableText(6282) : GetStringTableText(6281).arg(unit));
    UnitCombo->setCurrentIndex(0);
    Loading = false;
    Recompute();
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
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilter(GetStringTableText(7418));
    ui::PrepareFileDialog(dialog, QStringLiteral("las"));
    if (ui::RunModalDialog(dialog) != ui::mrOk || dialog.selectedFiles().isEmpty()) return;
    ui::RememberFileDialog(dialog, QStringLiteral("las"));
    LoadFile(dialog.selectedFiles().front());
}

void TLasImportForm::ShowError(const QString& message, bool choice) {
    ErrorText = message;
    Result.clear();
    RefusalText.clear();
    // A choice left to the user is no fault of the file.
    SummaryLbl->setText(choice ? message : GetStringTableText(7420).arg(message));
    IntervalGrid->setRowCount(0);
    Preview->SetLog({}, {}, 0, 0);
    Preview->SetCaption(QString());
    Buttons->button(QDialogButtonBox::Ok)->setEnabled(false);
}

void TLasImportForm::LoadFile(const QString& fileName) {
    FileEdt->setText(fileName);
    LoadedFile = fileName;
    Log.reset();
    SonicCurves.clear();
    Loading = true;
    CurveCombo->clear();
    Loading = false;
    try {
        // A typed "-" names a file here, not the program's standard input.
        Log = ReadLasFile(fileName == QLatin1String("-") ? QStringLiteral("./-") : fileName);
    } catch (const ELasError& e) {
        ShowError(e.Message);
        return;
    }
    SonicCurves = LasSonicCurves(*Log);
    const int chosen = LasDefaultSonicCurve(*Log);
    Loading = true;
    int current = -1;
    for (const int c : SonicCurves) {
        const TLasCurve& curve = Log->Curves[static_cast<std::size_t>(c)];
        const QString unit = curve.Unit.isEmpty() ? GetStringTableText(6288) : curve.Unit;
        CurveCombo->addItem(LasCurveWave(curve) == TLasWave::Shear
                                ? GetStringTableText(6287).arg(curve.Mnemonic, unit, curve.Description)
                                : QStringLiteral("%1 (%2) %3").arg(curve.Mnemonic, unit, curve.Description));
        if (c == chosen) current = CurveCombo->count() - 1;
    }
    // No curve is chosen for a log of shear curves only: the user picks one knowingly.
    CurveCombo->setCurrentIndex(current);
    Loading = false;
    // The depth range starts as the whole log of the chosen curve; for its depths, any unit of its
    // values will do.
    const int ranged = chosen >= 0 ? chosen : (SonicCurves.empty() ? -1 : SonicCurves.front());
    if (ranged > 0) {
        try {
            const TLasCurve& c = Log->Curves[static_cast<std::size_t>(ranged)];
            const TLasSonicCurve samples = LasSonicSamples(*Log, c.Mnemonic,
                                                           LasSonicUnit(c.Unit) == TLasSonicUnit::None
                                                               ? TLasSonicUnit::MicrosecondsPerFoot
                                                               : TLasSonicUnit::None);
            for (QDoubleSpinBox* box : {FromEdt, ToEdt})
                box->blockSignals(true);
            FromEdt->setValue(samples.Samples.front().Depth);
            ToEdt->setValue(samples.Samples.back().Depth);
            for (QDoubleSpinBox* box : {FromEdt, ToEdt})
                box->blockSignals(false);
        } catch (const ELasError&) {
        }
    }
    CurveChange();
}

void TLasImportForm::Recompute() {
    if (Loading) return;
    if (!Log) {
        if (ErrorText.isEmpty()) Buttons->button(QDialogButtonBox::Ok)->setEnabled(false);
        return;
    }
    const int index = CurveCombo->currentIndex();
    if (index < 0 || index >= static_cast<int>(SonicCurves.size())) {
        if (SonicCurves.empty()) {
            try {
                LasSonicSamples(*Log, QString());
            } catch (const ELasError& e) {
                ShowError(e.Message);
            }
            return;
        }
        // Only shear curves: none is taken until the user picks one.
        QStringList shear;
        for (const int c : SonicCurves)
            shear << Log->Curves[static_cast<std::size_t>(c)].Mnemonic;
        ShowError(GetStringTableText(6295).arg(shear.join(QStringLiteral(", "))), true);
        return;
    }
    const TLasCurve& chosen =
        Log->Curves[static_cast<std::size_t>(SonicCurves[static_cast<std::size_t>(index)])];
    const int unitIndex = UnitCombo->currentIndex();
    const TLasSonicUnit unit = unitIndex > 0 ? kUnits[unitIndex - 1] : TLasSonicUnit::None;
    if (unit == TLasSonicUnit::None && chosen.Unit.isEmpty()) {
        ShowError(GetStringTableText(6294).arg(chosen.Mnemonic), true);
        return;
    }
    TLasSonicCurve curve;
    try {
        curve = LasSonicSamples(*Log, chosen.Mnemonic, unit);
    } catch (const ELasError& e) {
        ShowError(e.Message);
        return;
    }
    ErrorText.clear();
    TLasIntervalSettings s;
    s.Tolerance = ToleranceEdt->value();
    s.Relative = ToleranceUnitCombo->currentIndex() == 0;
    s.MinThickness = MinThicknessEdt->value();
    s.From = FromEdt->value();
    if (ToEdt->value() > FromEdt->value()) s.To = ToEdt->value();
    s.SeamDepth = SeamDepth;
    s.SeamThickness = SeamThickness;
    Result = LasIntervals(curve.Samples, s);
    CompleteUCS(Result, Conversion);
    RefusalText = Result.empty() ? QString() : LithologyRefusal(Result, SeamDepth, SeamThickness);

    const QString thinnest = QString::number(LasThinnestInterval(Result), 'f', 2);
    const QString summary = GetStringTableText(6289)
                                .arg(Result.size())
                                .arg(curve.Samples.size())
                                .arg(curve.Mnemonic, curve.Unit, thinnest);
    SummaryLbl->setText(RefusalText.isEmpty() ? summary : summary + QLatin1Char('\n') + RefusalText);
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
    Preview->SetCaption(
        GetStringTableText(6290).arg(curve.Mnemonic, curve.Unit).arg(Result.size()).arg(thinnest));
    Buttons->button(QDialogButtonBox::Ok)->setEnabled(!Result.empty());
}

void TLasImportForm::accept() {
    if (Result.empty()) return;
    // A log that no analysis could use is stored only when the user says so, knowing why.
    const int answer =
        RefusalText.isEmpty()
            ? ui::ShowMessageBox(this, GetStringTableText(7421).arg(PresentRows).arg(Result.size()),
                                 windowTitle(), ui::TMessageButtons::YesNo, ui::TMessageIcon::Question)
            : ui::ShowMessageBox(
                  this, GetStringTableText(6455).arg(RefusalText).arg(PresentRows).arg(Result.size()),
                  windowTitle(), ui::TMessageButtons::YesNo, ui::TMessageIcon::Warning);
    if (answer != ui::mrYes) return;
    QDialog::accept();
}

} // namespace ostrel

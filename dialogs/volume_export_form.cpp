#include "dialogs/volume_export_form.h"

#include "common/number_format.h"
#include "data/string_table.h"
#include "dialogs/help_topic.h"
#include "platform/ui/dialog_runner.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTimer>

namespace ostrel {

namespace {

constexpr TModelKind kKinds[] = {TModelKind::Floor, TModelKind::RoofMedium, TModelKind::RoofLarge};

int WholeOrZero(const QLineEdit& edit, bool* ok) {
    return edit.text().trimmed().toInt(ok);
}

// Puts the focus into the first field with its text selected every time the dialog opens, so that
// typing replaces it and Enter applies it; the activation after the show would undo a selection made
// at once.
class TSelectOnShow : public QObject {
public:
    TSelectOnShow(QDialog& dialog, QLineEdit& field) : QObject(&dialog), Field(field) {
        dialog.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Show)
            QTimer::singleShot(0, &Field, [field = &Field] {
                field->setFocus(Qt::OtherFocusReason);
                field->selectAll();
            });
        return false;
    }

private:
    QLineEdit& Field;
};

} // namespace

TVolumeExportForm::TVolumeExportForm(QWidget* parent) : QDialog(parent) {
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setWindowTitle(GetStringTableText(6188));
    SetHelpTopic(this, QStringLiteral("volume"));
    ModelCombo = new QComboBox(this);
    for (const int text : {2018, 2019, 2020})
        ModelCombo->addItem(GetStringTableText(text).remove(QLatin1Char('&')));
    FromEdit = new QLineEdit(this);
    ToEdit = new QLineEdit(this);
    StepEdit = new QLineEdit(QStringLiteral("1"), this);
    RangeLabel = new QLabel(this);
    OKBtn = new QPushButton(GetStringTableText(901), this);
    CancelBtn = new QPushButton(GetStringTableText(902), this);
    // Enter is OK wherever the focus is; Escape is Cancel.
    OKBtn->setAutoDefault(false);
    CancelBtn->setAutoDefault(false);
    OKBtn->setDefault(true);

    auto* grid = new QGridLayout(this);
    grid->setSizeConstraint(QLayout::SetFixedSize);
    int row = 0;
    auto addRow = [&](int text, QWidget* field, bool unit) {
        auto* label = new QLabel(GetStringTableText(text), this);
        label->setBuddy(field);
        grid->addWidget(label, row, 0);
        grid->addWidget(field, row, 1);
        if (unit) grid->addWidget(new QLabel(GetStringTableText(950), this), row, 2);
        ++row;
    };
    addRow(6189, ModelCombo, false);
    addRow(6190, FromEdit, true);
    addRow(6191, ToEdit, true);
    addRow(6192, StepEdit, true);
    grid->addWidget(RangeLabel, row++, 0, 1, 3);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    grid->addLayout(buttons, row, 0, 1, 3);

    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(ModelCombo, &QComboBox::currentIndexChanged, this, [this] { ShowOffered(); });
    new TSelectOnShow(*this, *FromEdit);
}

void TVolumeExportForm::SetChoices(TModelKind kind, std::function<TDistanceRange(TModelKind)> offered,
                                   const TVolumeRange& range) {
    Offered = std::move(offered);
    for (int i = 0; i < 3; ++i)
        if (kKinds[i] == kind) ModelCombo->setCurrentIndex(i);
    FromEdit->setText(QString::number(range.From));
    ToEdit->setText(QString::number(range.To));
    StepEdit->setText(QString::number(range.Step));
    ShowOffered();
}

void TVolumeExportForm::ShowOffered() {
    if (!Offered) return;
    const TDistanceRange r = Offered(GetModel());
    RangeLabel->setText(QString::fromStdString(
        FormatMessage(GetStringTableText(6193).toStdString(),
                      {static_cast<std::int64_t>(r.Lowest), static_cast<std::int64_t>(r.Highest)})));
}

TModelKind TVolumeExportForm::GetModel() const {
    const int i = ModelCombo->currentIndex();
    return i >= 0 && i < 3 ? kKinds[i] : TModelKind::Floor;
}

TVolumeRange TVolumeExportForm::GetRange() const {
    bool from = false, to = false, step = false;
    TVolumeRange r{WholeOrZero(*FromEdit, &from), WholeOrZero(*ToEdit, &to), WholeOrZero(*StepEdit, &step)};
    if (!from || !to || !step) r.Step = 0;
    return r;
}

QString TVolumeExportForm::Refusal() const {
    const TVolumeRange r = GetRange();
    const TDistanceRange offered = Offered ? Offered(GetModel()) : TDistanceRange{r.From, r.To};
    if (r.Step > 0 && r.To >= r.From && offered.Contains(r.From) && offered.Contains(r.To)) return {};
    return QString::fromStdString(
        FormatMessage(GetStringTableText(6194).toStdString(), {static_cast<std::int64_t>(offered.Lowest),
                                                               static_cast<std::int64_t>(offered.Highest)}));
}

void TVolumeExportForm::accept() {
    if (const QString refusal = Refusal(); !refusal.isEmpty()) {
        ui::ShowMessageBox(this, refusal, windowTitle(), ui::TMessageButtons::Ok, ui::TMessageIcon::Warning);
        FromEdit->setFocus();
        FromEdit->selectAll();
        return;
    }
    QDialog::accept();
}

} // namespace ostrel

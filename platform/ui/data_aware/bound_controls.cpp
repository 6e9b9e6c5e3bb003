#include "platform/ui/data_aware/bound_controls.h"

#include "platform/ui/data_aware/field_entry.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QKeyEvent>
#include <QRadioButton>
#include <QTimer>

namespace ostrel {

namespace ui {

// ---- TDBEdit ----

TDBEdit::TDBEdit(QWidget* parent) : QLineEdit(parent), Link([this] { ShowField(); }) {}

void TDBEdit::SetField(TDataSet* dataSet, const QString& fieldName) {
    Link.Bind(dataSet, fieldName);
}

void TDBEdit::ShowField() {
    if (Updating) return;
    const TField* f = Link.Field();
    setReadOnly(!Link.CanEdit());
    if (!f) {
        setText(QString());
        return;
    }
    const bool showEditText = hasFocus() && Link.CanEdit();
    setText(showEditText ? f->Text() : f->DisplayText());
    setModified(false);
}

bool TDBEdit::UpdateRecord() {
    // The warning box of a refusal takes the focus, and leaving the edit stores it: that second store
    // of the same text would show the warning twice.
    if (Updating) return true;
    TField* f = Link.Field();
    if (!f || !isModified() || !Link.CanEdit()) return true;
    const QString typed = text();
    Updating = true;
    const bool ok = RunFieldEntry(
        this,
        [&] {
            Link.BeginEdit();
            f->SetText(typed);
        },
        FieldLabel);
    Updating = false;
    ShowField(); // a refused value shows the field's old value again
    if (!ok) selectAll();
    return ok;
}

void TDBEdit::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    ShowField();
    selectAll();
}

void TDBEdit::focusOutEvent(QFocusEvent* event) {
    const bool stored = UpdateRecord();
    QLineEdit::focusOutEvent(event);
    ShowField();
    // A refused value keeps the user in the field that refused it.
    if (!stored)
        QTimer::singleShot(0, this, [this] {
            setFocus();
            selectAll();
        });
}

void TDBEdit::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // A dialog's default button still sees Enter, unless the value was refused: OK would then
        // close the dialog on the old value right after the message.
        if (UpdateRecord())
            event->ignore();
        else
            event->accept();
        return;
    }
    if (event->key() == Qt::Key_Escape && isModified()) {
        ShowField();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

// ---- TDBCheckBox ----

TDBCheckBox::TDBCheckBox(QWidget* parent) : QCheckBox(parent), Link([this] { ShowField(); }) {
    connect(this, &QCheckBox::clicked, this, &TDBCheckBox::Clicked);
}

void TDBCheckBox::SetField(TDataSet* dataSet, const QString& fieldName) {
    Link.Bind(dataSet, fieldName);
}

void TDBCheckBox::ShowField() {
    if (Updating) return;
    const TField* f = Link.Field();
    setEnabled(Link.CanEdit());
    if (!f || f->IsNull()) {
        setChecked(false);
        return;
    }
    setChecked(f->DataType() == TFieldType::Bool
                   ? f->AsBoolean()
                   : f->AsString().compare(ValueChecked, Qt::CaseInsensitive) == 0);
}

void TDBCheckBox::Clicked(bool checked) {
    TField* f = Link.Field();
    if (!f) return;
    Updating = true;
    RunFieldEntry(this, [&] {
        Link.BeginEdit();
        if (f->DataType() == TFieldType::Bool)
            f->SetAsBoolean(checked);
        else
            f->SetAsString(checked ? ValueChecked : ValueUnchecked);
    });
    Updating = false;
    ShowField();
}

// ---- TDBRadioGroup ----

TDBRadioGroup::TDBRadioGroup(QWidget* parent)
    : QGroupBox(parent), Link([this] { ShowField(); }), Grid(new QGridLayout(this)) {}

void TDBRadioGroup::SetField(TDataSet* dataSet, const QString& fieldName) {
    Link.Bind(dataSet, fieldName);
}

void TDBRadioGroup::SetItems(const QStringList& items, int columns) {
    for (QRadioButton* b : Buttons)
        delete b;
    Buttons.clear();
    const int perColumn = (static_cast<int>(items.size()) + columns - 1) / std::max(columns, 1);
    for (int i = 0; i < items.size(); ++i) {
        auto* b = new QRadioButton(items[i], this);
        b->setAutoExclusive(false); // the field decides which one is checked
        Grid->addWidget(b, perColumn > 0 ? i % perColumn : 0, perColumn > 0 ? i / perColumn : 0);
        connect(b, &QRadioButton::clicked, this, [this, i] { Chosen(i); });
        Buttons.push_back(b);
    }
    ShowField();
}

QRadioButton* TDBRadioGroup::Button(int index) const {
    return index >= 0 && index < static_cast<int>(Buttons.size()) ? Buttons[static_cast<size_t>(index)]
                                                                  : nullptr;
}

int TDBRadioGroup::ItemIndex() const {
    for (size_t i = 0; i < Buttons.size(); ++i)
        if (Buttons[i]->isChecked()) return static_cast<int>(i);
    return -1;
}

void TDBRadioGroup::ShowField() {
    if (Updating) return;
    const TField* f = Link.Field();
    const QString value = f && !f->IsNull() ? f->AsString() : QString();
    for (size_t i = 0; i < Buttons.size(); ++i) {
        const QString mine =
            i < static_cast<size_t>(Values.size()) ? Values[static_cast<int>(i)] : QString::number(i);
        Buttons[i]->setChecked(f && !f->IsNull() && mine.compare(value, Qt::CaseInsensitive) == 0);
    }
    for (QRadioButton* b : Buttons)
        b->setEnabled(Link.CanEdit() && isEnabled());
}

void TDBRadioGroup::Chosen(int index) {
    TField* f = Link.Field();
    if (!f) return;
    const QString value = index < Values.size() ? Values[index] : QString::number(index);
    Updating = true;
    const bool ok = RunFieldEntry(this, [&] {
        Link.BeginEdit();
        f->SetAsString(value);
    });
    Updating = false;
    ShowField();
    if (ok) emit ItemChosen(index);
}

// ---- TDBText ----

TDBText::TDBText(QWidget* parent)
    : QLabel(parent), Link([this] {
          const TField* f = Link.Field();
          setText(f ? f->DisplayText() : QString());
      }) {}

void TDBText::SetField(TDataSet* dataSet, const QString& fieldName) {
    Link.Bind(dataSet, fieldName);
}

} // namespace ui

} // namespace ostrel

#pragma once

// Controls bound to one field: an edit, a check box, a radio group and a read-only text. Each shows
// the field of the dataset's current row and assigns what the user enters through the field's rules;
// a refused value is reported and the field keeps its old value.

#include "platform/ui/data_aware/field_link.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QStringList>

#include <vector>

class QRadioButton;
class QGridLayout;

namespace ostrel {

namespace ui {

// Shows the display text; while focused, the edit text. Enter or leaving assigns a changed text
// through the field's set-text rule.
class TDBEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TDBEdit(QWidget* parent = nullptr);
    void SetField(TDataSet* dataSet, const QString& fieldName);
    TField* Field() const { return Link.Field(); }
    // Assigns the edit's text now if it was changed; false when the field refused it.
    bool UpdateRecord();
    // The caption the user knows the field by (its label's); when set, a refusal names the field.
    QString FieldLabel;

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void ShowField();
    TFieldLink Link;
    bool Updating = false;
};

// A boolean field, or a field whose text is ValueChecked / ValueUnchecked.
class TDBCheckBox : public QCheckBox {
    Q_OBJECT
public:
    explicit TDBCheckBox(QWidget* parent = nullptr);
    void SetField(TDataSet* dataSet, const QString& fieldName);
    QString ValueChecked = QStringLiteral("True");
    QString ValueUnchecked = QStringLiteral("False");

private:
    void ShowField();
    void Clicked(bool checked);
    TFieldLink Link;
    bool Updating = false;
};

// One button per item; Values[i] is the field text that item i stands for (its index when empty).
class TDBRadioGroup : public QGroupBox {
    Q_OBJECT
public:
    explicit TDBRadioGroup(QWidget* parent = nullptr);
    void SetField(TDataSet* dataSet, const QString& fieldName);
    void SetItems(const QStringList& items, int columns = 1);
    QStringList Values;
    int ItemIndex() const;
    QRadioButton* Button(int index) const;

signals:
    void ItemChosen(int index);

private:
    void ShowField();
    void Chosen(int index);
    TFieldLink Link;
    std::vector<QRadioButton*> Buttons;
    QGridLayout* Grid;
    bool Updating = false;
};

// The display text of the field, read-only.
class TDBText : public QLabel {
    Q_OBJECT
public:
    explicit TDBText(QWidget* parent = nullptr);
    void SetField(TDataSet* dataSet, const QString& fieldName);

private:
    TFieldLink Link;
};

} // namespace ui

} // namespace ostrel

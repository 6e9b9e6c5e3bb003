#pragma once

// Fields of a dataset: typed access to the current row's columns, display and entry text, handlers.

#include <QString>
#include <QVariant>

#include <functional>
#include <vector>

namespace ostrel {

class TDataSet;

enum class TFieldType { Counter, Int32, Int16, Byte, Float, Bool, Text };

// The declaration of one column (or calculated field) of a table.
struct TFieldDef {
    QString Name;
    TFieldType Type = TFieldType::Int32;
    int Size = 0;            // characters of a text column
    QString DisplayFormat;   // number picture, e.g. "0.##"
    bool Required = false;   // NOT NULL
    bool Calculated = false; // computed on display, not stored
};

// A foreign key of a table: rows of Column refer to ParentTable.ParentColumn.
struct TForeignKeyDef {
    QString Column;
    QString ParentTable;
    QString ParentColumn;
    bool CascadeDelete = false;
};

struct TIndexDef {
    QString Name;
    std::vector<QString> Columns;
};

struct TTableDef {
    QString Name;
    std::vector<TFieldDef> Fields;
    std::vector<TIndexDef> Indexes;
    std::vector<TForeignKeyDef> ForeignKeys;
    std::vector<QString> Checks; // table-level CHECK expressions

    const TFieldDef* Field(const QString& name) const;
};

class TField {
public:
    TField(TDataSet* dataSet, const TFieldDef& def, int index);

    // Display handler: (field, text, displayText). Fills text; displayText is false for edit text.
    using TGetTextHandler = std::function<void(TField& field, QString& text, bool displayText)>;
    using TSetTextHandler = std::function<void(TField& field, const QString& text)>;
    using TValidateHandler = std::function<void(TField& field)>;

    const QString& FieldName() const { return Def.Name; }
    TFieldType DataType() const { return Def.Type; }
    int Size() const { return Def.Size; }
    bool Calculated() const { return Def.Calculated; }
    bool IsNumeric() const;
    int Index() const { return Position; }
    TDataSet* DataSet() const { return Owner; }

    QString DisplayFormat;
    // Display texts of a boolean field: "true text;false text". Empty means "True;False".
    QString DisplayValues;
    bool Required;
    bool ReadOnly = false;
    // Hidden fields are left out of what a grid shows and of what a paste fills.
    bool Visible = true;
    TGetTextHandler OnGetText;
    TSetTextHandler OnSetText;
    TValidateHandler OnValidate;

    bool IsNull() const;
    QVariant Value() const;
    int AsInteger() const;
    double AsFloat() const;
    bool AsBoolean() const;
    QString AsString() const;

    // Assignments convert to the field's type (a float is held as a 32-bit float), refuse a value
    // outside the column's range or text length, infinity, NaN, and a float beyond the 32-bit range
    // (EDatabaseError naming the field), run the validator and leave the value unchanged when anything
    // throws. The dataset must be in edit or insert mode.
    void SetValue(const QVariant& value);
    void SetAsInteger(int value) { SetValue(QVariant(value)); }
    void SetAsFloat(double value) { SetValue(QVariant(value)); }
    void SetAsBoolean(bool value) { SetValue(QVariant(value)); }
    // Reads text as the field's type (user's locale for numbers); EConvertError when it is no number.
    void SetAsString(const QString& text);
    void Clear() { SetValue(QVariant()); }

    // Text shown in a grid or label: the get-text handler if any, else the default rendering.
    QString DisplayText() const;
    // Text offered for editing.
    QString Text() const;
    // Text typed by the user: the set-text handler if any, else SetAsString (empty text clears).
    void SetText(const QString& text);
    // The default rendering: display format for numbers, display values for booleans.
    QString DefaultText(bool displayText) const;

    // Converts a value read from the file to what this field holds. What the type cannot represent
    // (text in a number column, infinity, a number beyond the type) is kept as read, never refused.
    QVariant Coerce(const QVariant& value) const;
    // Throws EDatabaseError naming the field when a coerced value does not fit the column.
    void CheckFits(const QVariant& coerced) const;

private:
    // assigned: refuse what Coerce keeps as read.
    QVariant Convert(const QVariant& value, bool assigned) const;

    TDataSet* Owner;
    TFieldDef Def;
    int Position;
};

// Reads a user-typed number with the user's locale: no group separators, no nan/inf.
double ParseUserNumber(const QString& text);

} // namespace ostrel

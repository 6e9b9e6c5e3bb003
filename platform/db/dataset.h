#pragma once

// Datasets over SQLite: a static cursor over the rows of one table (optionally ordered and linked to a
// master), editable in place, with the events the data modules hang their rules on.

#include "platform/db/field.h"

#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

class TConnection;
class TStatement;
class TDataSet;

enum class TDataSetState { Inactive, Browse, Edit, Insert, CalcFields };

// Connects a dataset to whoever follows its current row: detail datasets and data-aware controls.
class TDataSource {
public:
    explicit TDataSource(TDataSet* dataSet = nullptr) : DataSet(dataSet) {}
    using TListener = std::function<void(TDataSource&)>;
    TDataSet* DataSet;
    // Called when the current row or its values change, or the dataset opens or closes.
    int AddListener(TListener listener);
    void RemoveListener(int id);
    void NotifyDataChange();

private:
    std::vector<std::pair<int, TListener>> Listeners;
    int NextId = 1;
};

class TDataSet {
public:
    using TEvent = std::function<void(TDataSet&)>;

    // A table dataset over def (not owned; must outlive the dataset).
    TDataSet(TConnection* connection, const TTableDef* def);
    virtual ~TDataSet();
    TDataSet(const TDataSet&) = delete;
    TDataSet& operator=(const TDataSet&) = delete;

    // Order of the rows, as SQL column names in brackets, e.g. "[Depth From]". Empty: by row id.
    void SetOrderBy(const QStringList& columns);
    // Detail of master: only rows whose detailField equals the master's masterField are held, and rows
    // appended here receive that value. The detail follows every move of the master.
    void SetMasterLink(TDataSource* master, const QString& detailField, const QString& masterField);
    // Adds a calculated (not stored) field; OnCalcFields fills it for each row shown.
    void AddCalculatedField(const TFieldDef& def);

    void Open();
    void Close();
    bool Active() const { return State != TDataSetState::Inactive; }
    void SetActive(bool active) { active ? Open() : Close(); }
    // Reads the rows again, keeping the current row where it can.
    void Refresh();

    void First();
    void Next();
    void Prior();
    void Last();
    bool Eof() const { return AtEof; }
    bool Bof() const { return AtBof; }
    bool IsEmpty() const { return Rows.empty() && State != TDataSetState::Insert; }
    int RecordCount() const { return static_cast<int>(Rows.size()); }
    int RecNo() const { return Current; } // 0-based; -1 when empty
    void MoveTo(int recNo);
    // Moves to the first row whose field equals value; returns whether one was found (else stays).
    bool Locate(const QString& fieldName, const QVariant& value, bool caseInsensitive = false);

    void Edit();
    void Append();
    void Insert();
    void Post();
    void Cancel();
    void Delete();
    // Posts a pending edit or insert; nothing otherwise.
    void CheckBrowseMode();

    TField* FieldByName(const QString& name) const; // throws EDatabaseError when missing
    TField* FindField(const QString& name) const;   // null when missing
    const std::vector<std::unique_ptr<TField>>& Fields() const { return FieldList; }
    TDataSetState GetState() const { return State; }
    const TTableDef& Definition() const { return *Def; }
    QString TableName() const { return Def->Name; }
    TConnection* Connection() const { return Conn; }
    // The data source through which details and controls follow this dataset.
    TDataSource* Source() { return &OwnSource; }

    TEvent BeforeOpen, AfterOpen, BeforeClose, AfterClose;
    TEvent BeforeEdit, AfterEdit, BeforeInsert, AfterInsert, OnNewRecord;
    TEvent BeforePost, AfterPost, AfterCancel, BeforeDelete, AfterDelete;
    TEvent AfterScroll, OnCalcFields;

    // Field access for TField.
    const QVariant& ValueAt(int index) const;
    void StoreValue(int index, const QVariant& value);
    bool CanModify() const { return State == TDataSetState::Edit || State == TDataSetState::Insert || State == TDataSetState::CalcFields; }

private:
    struct TRow {
        std::int64_t RowId = 0;
        std::vector<QVariant> Values;
    };

    void Query();
    QString SelectSql(bool single) const;
    QVariant MasterValue(bool* ok) const;
    void MasterChanged();
    void AfterMove();
    void CalculateFields();
    void RequireBrowse(const char* operation);
    void ReadRow(TStatement& st, TRow& row) const;

    TConnection* Conn;
    const TTableDef* Def;
    std::vector<TFieldDef> CalcDefs;
    std::vector<std::unique_ptr<TField>> FieldList;
    int StoredFieldCount = 0;
    QStringList OrderBy;
    TDataSource* Master = nullptr;
    int MasterListener = 0;
    QString DetailField, MasterField;

    std::vector<TRow> Rows;
    TRow Buffer; // the row being edited or inserted
    TRow Saved;  // its values before the edit
    int Current = -1;
    int InsertAt = -1;
    bool AtEof = true;
    bool AtBof = true;
    TDataSetState State = TDataSetState::Inactive;
    TDataSource OwnSource;
    QVariant NullValue;
};

// A dataset opened from SQL text "SELECT [T.]* FROM T [ORDER BY columns][;]": it stays editable on
// table T. Other SQL text is refused.
class TQuery : public TDataSet {
public:
    TQuery(TConnection* connection, const QString& sql, const std::vector<const TTableDef*>& schema);
    const QString& SQL() const { return Text; }

private:
    static const TTableDef* TableOf(const QString& sql, const std::vector<const TTableDef*>& schema);
    QString Text;
};

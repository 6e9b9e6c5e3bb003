#pragma once

// Datasets over SQLite: a static cursor over the rows of one table (optionally ordered and linked to a
// master), editable in place, with the events the data modules hang their rules on.

#include "platform/db/field.h"
#include "platform/db/listener_list.h"

#include <QString>
#include <QVariant>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace ostrel {

class TConnection;
class TStatement;
class TDataSet;

enum class TDataSetState { Inactive, Browse, Edit, Insert, CalcFields };

// What changed in a dataset, for views that mirror its rows (an item model over a grid). Row indexes
// are those of RowCount()/RowValue() after the change (for RowsRemoved: before it). A row that moves
// when its post re-sorts an ordered dataset is reported as removed at its old index, then inserted
// at its new one.
struct TDataSetChange {
    enum class TKind {
        Opened,         // rows readable; First/Last unused
        Closed,         // no rows any more
        CurrentChanged, // the cursor moved to First (-1: no current row)
        RowChanged,     // the values of row First changed (a post, or a field set in edit state)
        RowsInserted,   // rows First..Last are new
        RowsRemoved,    // rows First..Last are gone
        Refreshed,      // every row may differ: read them all again
        StateChanged,   // GetState() changed (edit, insert, browse)
    };
    TKind Kind;
    int First = -1;
    int Last = -1;
};

// A row's identity that survives refresh and re-sorting: its row id in the file. 0 is no row.
using TBookmark = std::int64_t;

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
    TListenerList<TDataSource&> Listeners;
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
    // Adds a calculated (not stored) field; OnCalcFields fills it for every row, and again for the
    // row being edited whenever one of its stored fields is set.
    void AddCalculatedField(const TFieldDef& def);
    // A read-only dataset refuses Edit, Append, Insert and Delete.
    void SetReadOnly(bool readOnly) { ReadOnlyFlag = readOnly; }
    bool ReadOnly() const { return ReadOnlyFlag; }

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

    // Row access without moving the cursor: no scroll events, no post of a pending edit, no detail
    // requery. Rows are the stored rows in dataset order; the row being edited reads its edited
    // values, a row being inserted is not among them until it is posted (PendingInsertRow tells
    // where it will be shown). Out-of-range rows and fields read as null / empty text.
    int RowCount() const { return RecordCount(); }
    QVariant RowValue(int row, int fieldIndex) const;
    // The field's display text (get-text handler, display format) for that row.
    QString RowDisplayText(int row, int fieldIndex) const;
    // The field's edit text for that row.
    QString RowEditText(int row, int fieldIndex) const;
    // Where the row of a pending Insert/Append will be shown; -1 outside insert state.
    int PendingInsertRow() const { return State == TDataSetState::Insert ? InsertAt : -1; }

    TBookmark BookmarkAt(int row) const;
    TBookmark GetBookmark() const { return BookmarkAt(Current); }
    // Index of the row with that bookmark; -1 when it is no longer held.
    int RowOfBookmark(TBookmark bookmark) const;
    // Moves to the bookmarked row (as MoveTo); false and no move when it is gone.
    bool GotoBookmark(TBookmark bookmark);

    // Typed change notifications. Observers are called in order of registration, after the change.
    using TObserver = std::function<void(const TDataSetChange&)>;
    int AddObserver(TObserver observer);
    void RemoveObserver(int id);
    // Suspends the notifications to observers (nestable). When the last suspension ends and anything
    // was left unreported meanwhile, observers get one Refreshed. Master-detail links keep following.
    void DisableControls() { ++Suspended; }
    void EnableControls();
    bool ControlsDisabled() const { return Suspended > 0; }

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
    // The stored row a field reads while a row-access call formats it; -1 otherwise.
    int PeekedRow() const { return Peek; }
    bool CanModify() const {
        return State == TDataSetState::Edit || State == TDataSetState::Insert ||
               State == TDataSetState::CalcFields;
    }

private:
    struct TRow {
        std::int64_t RowId = 0;
        std::vector<QVariant> Values;
        // The stored columns exactly as the file returned them (a float before its rounding to 32
        // bits): a post or delete changes the row only while it still holds these.
        std::vector<QVariant> Raw;
    };

    void Query();
    void CalculateRow(TRow& row);
    void CalculateBuffer();
    void Notify(TDataSetChange::TKind kind, int first = -1, int last = -1);
    void SetState(TDataSetState state);
    void RequireWritable(const char* operation) const;
    // Index at which row belongs under the order of the dataset, ignoring the row at skip.
    int OrderedPosition(const TRow& row, int skip) const;
    bool RowBefore(const TRow& a, const TRow& b) const;
    QString FieldTextAt(int row, int fieldIndex, bool displayText) const;
    // Runs an INSERT/UPDATE/DELETE; returns the rows changed. A refusal names the table.
    int StepRefused(const QString& sql, const std::vector<QVariant>& values);
    QString SelectSql(bool single) const;
    // "rowid = ?n AND [column] IS ?m ..." for the row as it was read, its values appended to values.
    QString StillAsRead(const TRow& row, std::vector<QVariant>& values) const;
    // The row as the file holds it now; false when it is gone.
    bool ReadBack(std::int64_t rowId, TRow& row);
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
    std::vector<std::pair<int, bool>> OrderKeys; // field index, descending; resolved at Open
    bool ReadOnlyFlag = false;
    TListenerList<const TDataSetChange&> Observers;
    int Suspended = 0;
    bool MissedChange = false;
    mutable int Peek = -1;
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

} // namespace ostrel

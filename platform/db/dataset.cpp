/*
 * Holds the rows of one table in memory as a dataset with a cursor, and writes single-row changes
 * back to the database by rowid. Open builds the fields and reads the rows through Query; moves
 * then change Current only, while Edit and Append fill Buffer, which fields read and write through
 * ValueAt and StoreValue until Post or Cancel. Post and Delete change a row only if the file still
 * holds the Raw values read earlier. Each step tells the listeners of OwnSource, through which
 * detail datasets follow their master, and the observers, which are given row positions. TQuery
 * builds the same dataset from a narrow form of SELECT text.
 */
#include "platform/db/dataset.h"

#include "platform/db/connection.h"
#include "platform/db/errors.h"

#include "common/number_format.h"

#include <QRegularExpression>

namespace ostrel {

namespace {

// Brackets let a name with a space, such as Depth From, stand in SQL as one identifier.
QString Quoted(const QString& name) {
    return QLatin1Char('[') + name + QLatin1Char(']');
}

// Null equals only null. If either side is text both are compared as text, so the number 5 matches
// "5" but not "5.0"; otherwise both are compared as doubles, so the integer 5 matches 5.0.
bool SameValue(const QVariant& a, const QVariant& b, bool caseInsensitive) {
    const bool an = !a.isValid() || a.isNull();
    const bool bn = !b.isValid() || b.isNull();
    if (an || bn) return an == bn;
    const auto isText = [](const QVariant& v) { return v.typeId() == QMetaType::QString; };
    if (isText(a) || isText(b))
        return a.toString().compare(b.toString(),
                                    caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive) == 0;
    return a.toDouble() == b.toDouble();
}

// SQLite's order of values: null, then numbers, then text (byte order of UTF-8).
int CompareForOrder(const QVariant& a, const QVariant& b) {
    const auto rank = [](const QVariant& v) {
        if (!v.isValid() || v.isNull()) return 0;
        return v.typeId() == QMetaType::QString ? 2 : 1;
    };
    const int ra = rank(a);
    const int rb = rank(b);
    // Different ranks settle the order at once, and two nulls are equal. Past this line both
    // values are text or both are numbers.
    if (ra != rb || ra == 0) return ra < rb ? -1 : (ra > rb ? 1 : 0);
    if (ra == 2) {
        // QString compares UTF-16 units, which would put a character above U+FFFF before one such
        // as U+FF5E; the UTF-8 bytes put it after, as the database does.
        const QByteArray x = a.toString().toUtf8();
        const QByteArray y = b.toString().toUtf8();
        return x < y ? -1 : (y < x ? 1 : 0);
    }
    // Integers are compared as integers, because a double has 53 bits of precision:
    // 9007199254740992 and 9007199254740993 would come out equal.
    if (a.typeId() == QMetaType::LongLong && b.typeId() == QMetaType::LongLong) {
        const qlonglong x = a.toLongLong();
        const qlonglong y = b.toLongLong();
        return x < y ? -1 : (y < x ? 1 : 0);
    }
    const double x = a.toDouble();
    const double y = b.toDouble();
    return x < y ? -1 : (y < x ? 1 : 0);
}

// Whether an edited value is still the one read: then its column is not written.
// A float field holds a float in a double: the file gets its shortest decimal, which reads back as the
// same float.
QVariant StoredValue(const TField& field, const QVariant& value) {
    // For example, the float 0.1 held in a double is 0.10000000149011612, and its shortest decimal
    // is 0.1. Values of other types, and invalid ones, pass through as they are.
    if (field.DataType() != TFieldType::Float || value.typeId() != QMetaType::Double) return value;
    return QVariant(ShortestDecimal(static_cast<float>(value.toDouble())));
}

// Stricter than SameValue: the types must match too, so the text "5" put in place of the integer 5
// counts as a change and is written.
bool UnchangedValue(const QVariant& edited, const QVariant& read) {
    const bool en = !edited.isValid() || edited.isNull();
    const bool rn = !read.isValid() || read.isNull();
    if (en || rn) return en == rn;
    return edited.typeId() == read.typeId() && edited == read;
}

// Shared by Post and Delete, for when their guarded statement finds no row that still holds the
// values read.
const QString& ChangedElsewhere() {
    static const QString text =
        QStringLiteral("The row was changed or deleted elsewhere; refresh and try again.");
    return text;
}

// Reads one row of a dataset through its fields' handlers without moving the cursor.
class TPeekGuard {
public:
    // Keeps the earlier row instead of resetting to none, so that guards can nest; the destructor
    // puts it back even when a field's handler throws.
    TPeekGuard(int& peek, int row) : Peek(peek), Old(peek) { Peek = row; }
    ~TPeekGuard() { Peek = Old; }
    TPeekGuard(const TPeekGuard&) = delete;
    TPeekGuard& operator=(const TPeekGuard&) = delete;

private:
    int& Peek;
    int Old;
};

} // namespace

// The id returned is what RemoveListener needs later, so a listener that can go away before the
// source must keep it.
int TDataSource::AddListener(TListener listener) {
    return Listeners.Add(std::move(listener));
}

void TDataSource::RemoveListener(int id) {
    Listeners.Remove(id);
}

void TDataSource::NotifyDataChange() {
    Listeners.Call(*this);
}

// A null connection is accepted here and refused only by Open. The definition is needed from the
// start, since the SQL text and the fields are built from it.
TDataSet::TDataSet(TConnection* connection, const TTableDef* def)
    : Conn(connection), Def(def), OwnSource(this) {
    if (!Def) throw EDatabaseError(QStringLiteral("A dataset needs a table definition."));
}

// The listener captured this dataset's address, so it must not outlive it. The master source must
// therefore still exist when a linked dataset is destroyed, or be unlinked before.
TDataSet::~TDataSet() {
    if (Master) Master->RemoveListener(MasterListener);
}

// To be set before Open, which checks the columns and derives OrderKeys from them. SelectSql takes
// the same list as SQL text, so the two agree only if the list does not change in between.
void TDataSet::SetOrderBy(const QStringList& columns) {
    OrderBy = columns;
}

// The old listener is removed first, so that a dataset never follows two masters. Null unlinks.
// Rows already read stay as they are until the next Query.
void TDataSet::SetMasterLink(TDataSource* master, const QString& detailField, const QString& masterField) {
    if (Master) Master->RemoveListener(MasterListener);
    Master = master;
    DetailField = detailField;
    MasterField = masterField;
    if (Master) MasterListener = Master->AddListener([this](TDataSource&) { MasterChanged(); });
}

// Clearing the field list makes the next Open build it again with the new field at its end. TField
// pointers taken before this call are no longer valid after it.
void TDataSet::AddCalculatedField(const TFieldDef& def) {
    if (Active())
        throw EDatabaseError(
            QStringLiteral("Fields cannot be added to the open dataset %1.").arg(TableName()));
    TFieldDef d = def;
    d.Calculated = true;
    CalcDefs.push_back(d);
    FieldList.clear();
}

// The rowid comes first, so stored field i is found in result column i + 1; ReadRow depends on
// this. Calculated fields are left out, as the table has no column for them.
QString TDataSet::SelectSql(bool single) const {
    QStringList cols;
    cols << QStringLiteral("rowid");
    for (const TFieldDef& f : Def->Fields)
        if (!f.Calculated) cols << Quoted(f.Name);
    QString sql = QStringLiteral("SELECT %1 FROM %2").arg(cols.join(QStringLiteral(", ")), Quoted(Def->Name));
    // In this form ?1 is the rowid; in the form below it is the master's value.
    if (single) return sql + QStringLiteral(" WHERE rowid = ?1");
    if (Master) sql += QStringLiteral(" WHERE %1 = ?1").arg(Quoted(DetailField));
    QStringList order = OrderBy;
    // With rowid as the last key, rows with equal order values keep a fixed order, the same one
    // RowBefore uses to break ties.
    order << QStringLiteral("rowid");
    return sql + QStringLiteral(" ORDER BY ") + order.join(QStringLiteral(", "));
}

// Reports through ok whether there is a value to link by. It is false with no master, a closed or
// empty one, or a null link field; Query then shows no rows.
QVariant TDataSet::MasterValue(bool* ok) const {
    *ok = false;
    if (!Master || !Master->DataSet || !Master->DataSet->Active()) return QVariant();
    TDataSet* m = Master->DataSet;
    // A master in Insert state may have no rows yet, but its fields already read from its Buffer,
    // so its link value can be used.
    if (m->GetState() != TDataSetState::Insert && m->RecordCount() == 0) return QVariant();
    TField* f = m->FindField(MasterField);
    if (!f || f->IsNull()) return QVariant();
    *ok = true;
    return f->Value();
}

// Values holds what the fields work with, coerced to their types; Raw keeps what the database
// delivered, because StillAsRead has to compare with the file and not with a converted value.
// Calculated values start out null.
void TDataSet::ReadRow(TStatement& st, TRow& row) const {
    row.RowId = st.Column(0).toLongLong();
    row.Values.assign(FieldList.size(), QVariant());
    row.Raw.resize(static_cast<size_t>(StoredFieldCount));
    for (int i = 0; i < StoredFieldCount; ++i) {
        const size_t at = static_cast<size_t>(i);
        QVariant raw = st.Column(i + 1);
        row.Values[at] = FieldList[at]->Coerce(raw);
        row.Raw[at] = std::move(raw);
    }
}

// Reads a row again after a write, since the file may hold something other than what was bound:
// SQLite can convert a value to the column's affinity, or a trigger can change it. Returns false
// when the row is not there.
bool TDataSet::ReadBack(std::int64_t rowId, TRow& row) {
    TStatement read(*Conn, SelectSql(true));
    read.Bind(1, QVariant(static_cast<qlonglong>(rowId)));
    if (!read.Step()) return false;
    ReadRow(read, row);
    return true;
}

// Builds the condition that a row is unchanged and appends its parameters to values. The numbers
// go on from what values already holds: after two SET values, the rowid is ?3 and the first column
// ?4. The caller must therefore add its own values first.
QString TDataSet::StillAsRead(const TRow& row, std::vector<QVariant>& values) const {
    values.push_back(QVariant(static_cast<qlonglong>(row.RowId)));
    QString where = QStringLiteral("rowid = ?%1").arg(values.size());
    // Every column, also on tables without a key of their own, whose row deleted and inserted again
    // elsewhere may come back under the same rowid. BINARY: a change of case in a NOCASE column counts.
    for (size_t i = 0; i < row.Raw.size(); ++i) {
        // IS is used and not =, because in SQL a comparison of null with null by = is not true,
        // and a row with an empty column would never be found.
        values.push_back(row.Raw[i]);
        where += QStringLiteral(" AND %1 IS ?%2 COLLATE BINARY")
                     .arg(Quoted(FieldList[i]->FieldName()))
                     .arg(values.size());
    }
    return where;
}

void TDataSet::Query() {
    Rows.clear();
    TStatement st(*Conn, SelectSql(false));
    if (Master) {
        bool ok = false;
        const QVariant link = MasterValue(&ok);
        // A detail without a master value is empty; running the statement with ?1 unbound would
        // compare with null.
        if (!ok) return;
        st.Bind(1, link);
    }
    while (st.Step()) {
        TRow row;
        ReadRow(st, row);
        Rows.push_back(std::move(row));
    }
    // Every row carries its calculated values, so that a grid can show any row without a move.
    for (TRow& row : Rows)
        CalculateRow(row);
}

// An exception from the field setup, the order check or Query leaves the dataset closed, since
// State changes only after them.
void TDataSet::Open() {
    if (Active()) return;
    if (!Conn || !Conn->Connected())
        throw EDatabaseError(
            QStringLiteral("Cannot open %1: the database connection is not open.").arg(TableName()));
    // The handler runs while the dataset still counts as closed and before the fields are built,
    // so it can still add calculated fields or set the order.
    if (BeforeOpen) BeforeOpen(*this);
    // Fields outlive Close and are built again only after AddCalculatedField, so field pointers
    // stay good when the dataset is reopened. Stored fields come first, and an index below
    // StoredFieldCount means a stored one.
    if (FieldList.empty()) {
        int index = 0;
        for (const TFieldDef& f : Def->Fields)
            if (!f.Calculated) FieldList.push_back(std::make_unique<TField>(this, f, index++));
        StoredFieldCount = index;
        for (const TFieldDef& f : CalcDefs)
            FieldList.push_back(std::make_unique<TField>(this, f, index++));
    }
    // Turns the order texts into pairs of field index and direction, so that Post can place a row
    // without asking the database. "[Depth From] DESC" loses its last five characters, then its
    // brackets, and gives the index of Depth From with descending set.
    OrderKeys.clear();
    for (QString column : OrderBy) {
        bool descending = false;
        column = column.trimmed();
        if (column.endsWith(QLatin1String(" DESC"), Qt::CaseInsensitive)) {
            descending = true;
            column.chop(5);
        } else if (column.endsWith(QLatin1String(" ASC"), Qt::CaseInsensitive)) {
            column.chop(4);
        }
        column = column.trimmed();
        if (column.startsWith(QLatin1Char('[')) && column.endsWith(QLatin1Char(']')))
            column = column.mid(1, column.size() - 2);
        // A calculated field has no column that the SELECT could sort by, so it is refused like an
        // unknown name.
        const TField* f = FindField(column);
        if (!f || f->Calculated())
            throw EDatabaseError(QStringLiteral("%1 cannot be ordered by %2.").arg(TableName(), column));
        OrderKeys.emplace_back(f->Index(), descending);
    }
    Query();
    State = TDataSetState::Browse;
    Current = Rows.empty() ? -1 : 0;
    AtBof = true;
    AtEof = Rows.empty();
    if (AfterOpen) AfterOpen(*this);
    OwnSource.NotifyDataChange();
    Notify(TDataSetChange::TKind::Opened);
}

// A pending edit is dropped here, not posted, unlike in the moves. The handlers and listeners
// after the state change already see an empty, inactive dataset.
void TDataSet::Close() {
    if (!Active()) return;
    if (State == TDataSetState::Edit || State == TDataSetState::Insert) Cancel();
    if (BeforeClose) BeforeClose(*this);
    Rows.clear();
    Current = -1;
    AtBof = AtEof = true;
    State = TDataSetState::Inactive;
    if (AfterClose) AfterClose(*this);
    OwnSource.NotifyDataChange();
    Notify(TDataSetChange::TKind::Closed);
}

void TDataSet::Refresh() {
    RequireBrowse("Refresh");
    // The position may shift when rows are read again, so the current row is remembered by its
    // rowid.
    const std::int64_t keep = Current >= 0 ? Rows[static_cast<size_t>(Current)].RowId : -1;
    const int oldIndex = Current;
    Query();
    Current = -1;
    for (size_t i = 0; i < Rows.size(); ++i)
        if (Rows[i].RowId == keep) Current = static_cast<int>(i);
    // If the row is gone, the cursor stays near its old place: from index 7 with 5 rows left it
    // goes to 4.
    if (Current < 0 && !Rows.empty()) Current = std::min(std::max(oldIndex, 0), RecordCount() - 1);
    AtBof = Current <= 0;
    AtEof = Rows.empty();
    Notify(TDataSetChange::TKind::Refreshed);
    AfterMove();
}

// A pending edit is posted before the operation goes on. If Post throws, the caller's move does
// not happen, and the cursor and the edit stay.
void TDataSet::RequireBrowse(const char* operation) {
    if (!Active())
        throw EDatabaseError(
            QStringLiteral("%1 on the closed dataset %2.").arg(QLatin1String(operation), TableName()));
    CheckBrowseMode();
}

void TDataSet::CheckBrowseMode() {
    if (State == TDataSetState::Edit || State == TDataSetState::Insert) Post();
}

// Calculated values come first, so that the scroll handler and the listeners see them up to date
// for the new row.
void TDataSet::AfterMove() {
    CalculateFields();
    if (AfterScroll) AfterScroll(*this);
    OwnSource.NotifyDataChange();
    Notify(TDataSetChange::TKind::CurrentChanged, Current, Current);
}

void TDataSet::CalculateFields() {
    if (Current >= 0) CalculateRow(Rows[static_cast<size_t>(Current)]);
}

// Runs the calc-fields handler for a row that need not be the current one, by lending it Buffer.
// The row may even be one not yet in Rows, as in Post.
void TDataSet::CalculateRow(TRow& row) {
    if (CalcDefs.empty()) return;
    // Cleared first, so that a value the handler does not set this time is null and not left over
    // from an earlier run.
    for (size_t i = static_cast<size_t>(StoredFieldCount); i < row.Values.size(); ++i)
        row.Values[i] = QVariant();
    if (!OnCalcFields) return;
    // The handler reads and writes through the fields, which see Buffer in the calc-fields state.
    const TDataSetState old = State;
    // Buffer may hold an edit in progress, so it is set aside and put back on both ways out, also
    // when the handler throws.
    TRow pending = std::move(Buffer);
    Buffer = TRow{row.RowId, row.Values, {}};
    // State is set directly and not through SetState, so that observers are not told of a state
    // that lasts only for the handler.
    State = TDataSetState::CalcFields;
    try {
        OnCalcFields(*this);
    } catch (...) {
        State = old;
        Buffer = std::move(pending);
        throw;
    }
    State = old;
    // Only calculated values are taken over; whatever the handler put into a stored field goes
    // away with the lent Buffer.
    for (size_t i = static_cast<size_t>(StoredFieldCount); i < row.Values.size(); ++i)
        row.Values[i] = Buffer.Values[i];
    Buffer = std::move(pending);
}

// Does for the row being edited what CalculateRow does for a row in the list, but in Buffer
// itself, because the handler must see what has been typed.
void TDataSet::CalculateBuffer() {
    if (CalcDefs.empty()) return;
    for (size_t i = static_cast<size_t>(StoredFieldCount); i < Buffer.Values.size(); ++i)
        Buffer.Values[i] = QVariant();
    if (!OnCalcFields) return;
    const TDataSetState old = State;
    State = TDataSetState::CalcFields;
    try {
        OnCalcFields(*this);
    } catch (...) {
        State = old;
        throw;
    }
    State = old;
}

void TDataSet::First() {
    RequireBrowse("First");
    Current = Rows.empty() ? -1 : 0;
    AtBof = true;
    AtEof = Rows.empty();
    AfterMove();
}

void TDataSet::Last() {
    RequireBrowse("Last");
    // Gives -1 on an empty dataset, which is how the cursor says that there is no current row.
    Current = RecordCount() - 1;
    AtBof = Rows.empty();
    AtEof = true;
    AfterMove();
}

// At the last row the cursor stays, and only AtEof is set, without any notification. With three
// rows, two calls go from index 0 to 2 and the third sets AtEof, so a loop until the end still
// visits the last row.
void TDataSet::Next() {
    RequireBrowse("Next");
    if (Current + 1 < RecordCount()) {
        ++Current;
        AtBof = false;
        AtEof = false;
        AfterMove();
    } else {
        AtEof = true;
    }
}

// Mirrors Next: at the first row only AtBof is set.
void TDataSet::Prior() {
    RequireBrowse("Prior");
    if (Current > 0) {
        --Current;
        AtBof = false;
        AtEof = false;
        AfterMove();
    } else {
        AtBof = true;
    }
}

// A row number out of range is ignored, but a pending edit has been posted by then.
void TDataSet::MoveTo(int recNo) {
    RequireBrowse("MoveTo");
    if (recNo < 0 || recNo >= RecordCount()) return;
    Current = recNo;
    AtBof = AtEof = false;
    AfterMove();
}

// Searches the values in memory from the top, calculated fields included, and stops at the first
// match. Without a match the cursor stays where it was. An unknown field name throws.
bool TDataSet::Locate(const QString& fieldName, const QVariant& value, bool caseInsensitive) {
    RequireBrowse("Locate");
    const TField* f = FieldByName(fieldName);
    const size_t index = static_cast<size_t>(f->Index());
    for (size_t i = 0; i < Rows.size(); ++i) {
        if (SameValue(Rows[i].Values[index], value, caseInsensitive)) {
            Current = static_cast<int>(i);
            AtBof = AtEof = false;
            AfterMove();
            return true;
        }
    }
    return false;
}

void TDataSet::Edit() {
    if (!Active())
        throw EDatabaseError(QStringLiteral("Cannot edit the closed dataset %1.").arg(TableName()));
    if (State == TDataSetState::Edit || State == TDataSetState::Insert) return;
    RequireWritable("edited");
    // With no row to edit, editing starts a new one, so the state afterwards may be Insert.
    if (Rows.empty()) {
        Append();
        return;
    }
    if (BeforeEdit) BeforeEdit(*this);
    Buffer = Rows[static_cast<size_t>(Current)];
    // Post compares Buffer with this copy to find the columns changed, and uses its Raw values to
    // check the row in the file.
    Saved = Buffer;
    SetState(TDataSetState::Edit);
    if (AfterEdit) AfterEdit(*this);
    OwnSource.NotifyDataChange();
}

void TDataSet::Append() {
    if (!Active())
        throw EDatabaseError(QStringLiteral("Cannot append to the closed dataset %1.").arg(TableName()));
    RequireWritable("appended to");
    // A row already being edited is posted before its Buffer is reused; if that fails, the
    // exception leaves it pending.
    CheckBrowseMode();
    if (BeforeInsert) BeforeInsert(*this);
    Buffer = TRow{};
    Buffer.Values.assign(FieldList.size(), QVariant());
    // The new row starts with the master's link value, so that it belongs to the rows shown.
    if (Master) {
        bool ok = false;
        const QVariant link = MasterValue(&ok);
        if (ok) Buffer.Values[static_cast<size_t>(FieldByName(DetailField)->Index())] = link;
    }
    InsertAt = RecordCount();
    SetState(TDataSetState::Insert);
    CalculateBuffer();
    // The state is already Insert here, so the handler can set default values through the fields,
    // and calculated fields follow them.
    if (OnNewRecord) OnNewRecord(*this);
    if (AfterInsert) AfterInsert(*this);
    OwnSource.NotifyDataChange();
}

void TDataSet::Insert() {
    const int at = std::max(Current, 0);
    Append();
    // Append has set the position to the end; this moves it to the row that was current. In an
    // ordered dataset it is left alone, as Post places the row by its values.
    if (OrderKeys.empty()) InsertAt = std::min(at, RecordCount());
}

// Until the row has been written, an exception leaves State and Buffer as they are, so that the
// user can correct the row and post again.
void TDataSet::Post() {
    if (State != TDataSetState::Edit && State != TDataSetState::Insert) return;
    // Runs before the check for required fields, so the handler can still fill them in.
    if (BeforePost) BeforePost(*this);
    for (int i = 0; i < StoredFieldCount; ++i) {
        const TField& f = *FieldList[static_cast<size_t>(i)];
        const QVariant& v = Buffer.Values[static_cast<size_t>(i)];
        if (f.Required && f.DataType() != TFieldType::Counter && (!v.isValid() || v.isNull()))
            throw EDatabaseError(QStringLiteral("Field '%1' must have a value.").arg(f.FieldName()));
    }
    if (State == TDataSetState::Insert) {
        QStringList names;
        std::vector<QVariant> values;
        for (int i = 0; i < StoredFieldCount; ++i) {
            const TField& f = *FieldList[static_cast<size_t>(i)];
            // The counter is left out of the statement, so its value comes from the database and
            // reaches the row through ReadBack. This is also why a missing counter passes the
            // check above.
            if (f.DataType() == TFieldType::Counter) continue;
            names << Quoted(f.FieldName());
            values.push_back(StoredValue(f, Buffer.Values[static_cast<size_t>(i)]));
        }
        QStringList marks;
        for (size_t i = 0; i < values.size(); ++i)
            marks << QStringLiteral("?%1").arg(i + 1);
        // A table with nothing but a counter leaves no names, and SQL does not accept an empty
        // column list.
        const QString sql = names.isEmpty()
                                ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(Quoted(Def->Name))
                                : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                      .arg(Quoted(Def->Name), names.join(QStringLiteral(", ")),
                                           marks.join(QStringLiteral(", ")));
        StepRefused(sql, values);
        // Must be asked for before anything else is inserted on this connection, since it names
        // the latest insert.
        const std::int64_t rowid = Conn->LastInsertRowId();
        TRow row;
        ReadBack(rowid, row);
        row.Values.resize(FieldList.size());
        CalculateRow(row);
        // An ordered dataset shows the new row where the order puts it, not where it was entered.
        const int at = OrderKeys.empty() ? std::clamp(InsertAt, 0, RecordCount()) : OrderedPosition(row, -1);
        Rows.insert(Rows.begin() + at, std::move(row));
        Current = at;
        SetState(TDataSetState::Browse);
        Notify(TDataSetChange::TKind::RowsInserted, at, at);
    } else {
        // Only the columns the user changed are written, and only while the row still holds what was
        // read; otherwise another program changed or deleted it, and the edit stays, so that nothing
        // typed is lost. Writing nothing still checks, so that the row shown is not taken for current.
        QStringList sets;
        std::vector<QVariant> values;
        for (int i = 0; i < StoredFieldCount; ++i) {
            const size_t at = static_cast<size_t>(i);
            const TField& f = *FieldList[at];
            if (f.DataType() == TFieldType::Counter || UnchangedValue(Buffer.Values[at], Saved.Values[at]))
                continue;
            // The value is added before its number is taken from the size, so the first changed
            // column gets ?1.
            values.push_back(StoredValue(f, Buffer.Values[at]));
            sets << QStringLiteral("%1 = ?%2").arg(Quoted(f.FieldName())).arg(values.size());
        }
        // Comes after the SET values, because its parameter numbers continue from theirs.
        const QString where = StillAsRead(Saved, values);
        bool held = false;
        if (sets.isEmpty()) {
            TStatement st(*Conn, QStringLiteral("SELECT 1 FROM %1 WHERE %2").arg(Quoted(Def->Name), where));
            st.BindAll(values);
            held = st.Step();
        } else {
            // No row changed means that the condition failed: the row is gone or holds other
            // values.
            held = StepRefused(QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                                   .arg(Quoted(Def->Name), sets.join(QStringLiteral(", ")), where),
                               values) > 0;
        }
        if (!held) throw EDatabaseError(ChangedElsewhere());
        // What was written counts as read, as the file holds it now.
        TRow row;
        // With nothing written there is nothing to read again, and Buffer still equals the row. It
        // also stands in if the row cannot be found again.
        if (sets.isEmpty() || !ReadBack(Buffer.RowId, row)) row = Buffer;
        row.Values.resize(FieldList.size());
        const int old = Current;
        CalculateRow(row);
        // The row's old place is skipped, so the result is a position in the list without it. In
        // 10, 20, 30 with 10 changed to 25, only 20 comes before: after index 0 is erased,
        // inserting at 1 gives 20, 25, 30.
        const int at = OrderKeys.empty() ? old : OrderedPosition(row, old);
        if (at == old) {
            Rows[static_cast<size_t>(old)] = std::move(row);
        } else {
            Rows.erase(Rows.begin() + old);
            Rows.insert(Rows.begin() + at, std::move(row));
        }
        Current = at;
        SetState(TDataSetState::Browse);
        if (at == old) {
            Notify(TDataSetChange::TKind::RowChanged, at, at);
        } else {
            // A move is reported as a removal followed by an insertion, each position valid for
            // the list at that step. Rows and Current already have their final state when
            // observers hear of it.
            Notify(TDataSetChange::TKind::RowsRemoved, old, old);
            Notify(TDataSetChange::TKind::RowsInserted, at, at);
        }
    }
    AtBof = AtEof = false;
    if (AfterPost) AfterPost(*this);
    OwnSource.NotifyDataChange();
    Notify(TDataSetChange::TKind::CurrentChanged, Current, Current);
}

// Runs a write and adds the table's name to the engine's message when it is refused. Zero rows
// changed is no error here; Post and Delete decide what it means.
int TDataSet::StepRefused(const QString& sql, const std::vector<QVariant>& values) {
    try {
        TStatement st(*Conn, sql);
        st.BindAll(values);
        st.Step();
        return st.Changes();
    } catch (const EDatabaseError& e) {
        throw EDatabaseError(
            QStringLiteral("The row cannot be stored in %1: %2").arg(TableName(), e.Message));
    }
}

// The first key that differs decides. The rowid breaks ties in ascending order even under a
// descending key, as SelectSql does.
bool TDataSet::RowBefore(const TRow& a, const TRow& b) const {
    for (const auto& [index, descending] : OrderKeys) {
        const int c =
            CompareForOrder(a.Values[static_cast<size_t>(index)], b.Values[static_cast<size_t>(index)]);
        if (c != 0) return descending ? c > 0 : c < 0;
    }
    return a.RowId < b.RowId;
}

// Counts the rows that belong before this one, which is its index in a sorted list. Pass -1 as
// skip when the row is not in the list yet.
int TDataSet::OrderedPosition(const TRow& row, int skip) const {
    int before = 0;
    for (int i = 0; i < RecordCount(); ++i)
        if (i != skip && RowBefore(Rows[static_cast<size_t>(i)], row)) ++before;
    return before;
}

void TDataSet::Cancel() {
    if (State != TDataSetState::Edit && State != TDataSetState::Insert) return;
    const bool edited = State == TDataSetState::Edit;
    // Once the state is Browse the fields read from Rows again, so handlers and observers see the
    // row as it was before the edit.
    SetState(TDataSetState::Browse);
    Buffer = TRow{};
    if (AfterCancel) AfterCancel(*this);
    OwnSource.NotifyDataChange();
    // A cancelled insert never had a place in Rows, so only a cancelled edit has a row to redraw.
    if (edited) Notify(TDataSetChange::TKind::RowChanged, Current, Current);
}

void TDataSet::Delete() {
    if (!Active())
        throw EDatabaseError(QStringLiteral("Cannot delete from the closed dataset %1.").arg(TableName()));
    // The new row is not in the file yet, so dropping it is all there is to delete.
    if (State == TDataSetState::Insert) {
        Cancel();
        return;
    }
    RequireWritable("deleted from");
    if (Rows.empty())
        throw EDatabaseError(QStringLiteral("Cannot delete from the empty dataset %1.").arg(TableName()));
    if (BeforeDelete) BeforeDelete(*this);
    // Only the row as it was read; a pending edit is dropped only once the row is gone, so a refused
    // delete keeps it.
    std::vector<QVariant> values;
    // The condition uses the row in the list, not Buffer, so changes typed but not posted do not
    // affect it.
    const QString where = StillAsRead(Rows[static_cast<size_t>(Current)], values);
    if (StepRefused(QStringLiteral("DELETE FROM %1 WHERE %2").arg(Quoted(Def->Name), where), values) == 0)
        throw EDatabaseError(ChangedElsewhere());
    if (State == TDataSetState::Edit) Cancel();
    // Kept because Current may be corrected below: deleting the last of three rows removes index 2
    // and leaves Current at 1, and deleting the only row leaves -1.
    const int removed = Current;
    Rows.erase(Rows.begin() + Current);
    if (Current >= RecordCount()) Current = RecordCount() - 1;
    AtBof = Current <= 0;
    AtEof = Rows.empty();
    Notify(TDataSetChange::TKind::RowsRemoved, removed, removed);
    if (AfterDelete) AfterDelete(*this);
    AfterMove();
}

// Ignores case, as SQLite does in column names. Returns null for an unknown name, and for any name
// before the first Open, when there are no fields yet.
TField* TDataSet::FindField(const QString& name) const {
    for (const auto& f : FieldList)
        if (f->FieldName().compare(name, Qt::CaseInsensitive) == 0) return f.get();
    return nullptr;
}

TField* TDataSet::FieldByName(const QString& name) const {
    TField* f = FindField(name);
    if (!f) throw EDatabaseError(QStringLiteral("%1: field '%2' not found.").arg(TableName(), name));
    return f;
}

// Chooses where a field reads from: the peeked row if there is one, else Buffer while editing,
// inserting or calculating, else the current row. With no such row or value it gives null. The
// reference is good only until the rows or Buffer change.
const QVariant& TDataSet::ValueAt(int index) const {
    const size_t i = static_cast<size_t>(index);
    // Peeking at the row being edited falls through to Buffer, so that a grid shows what has been
    // typed and not the row as it was read.
    if (Peek >= 0 && !(Peek == Current && State == TDataSetState::Edit)) {
        if (Peek >= RecordCount()) return NullValue;
        const TRow& row = Rows[static_cast<size_t>(Peek)];
        return i < row.Values.size() ? row.Values[i] : NullValue;
    }
    if (State == TDataSetState::Edit || State == TDataSetState::Insert || State == TDataSetState::CalcFields)
        return i < Buffer.Values.size() ? Buffer.Values[i] : NullValue;
    if (Current < 0 || Current >= RecordCount()) return NullValue;
    const TRow& row = Rows[static_cast<size_t>(Current)];
    return i < row.Values.size() ? row.Values[i] : NullValue;
}

void TDataSet::StoreValue(int index, const QVariant& value) {
    const size_t i = static_cast<size_t>(index);
    if (i >= Buffer.Values.size()) Buffer.Values.resize(FieldList.size());
    Buffer.Values[i] = value;
    // Stops here while the calc-fields handler runs: calculating again would call the handler from
    // within itself without end.
    if (State == TDataSetState::CalcFields) return;
    // Only a stored field can change what the handler computes from, so writing a calculated one
    // starts no new calculation.
    if (index < StoredFieldCount) CalculateBuffer();
    OwnSource.NotifyDataChange();
    // A row being inserted has no index in Rows yet, so no RowChanged is sent for it.
    if (State == TDataSetState::Edit) Notify(TDataSetChange::TKind::RowChanged, Current, Current);
}

// Reads a value without going through the field, so no peek is needed. The row being edited comes
// from Buffer, as in ValueAt, and an index out of range gives an invalid value.
QVariant TDataSet::RowValue(int row, int fieldIndex) const {
    if (row < 0 || row >= RecordCount() || fieldIndex < 0 || fieldIndex >= static_cast<int>(FieldList.size()))
        return {};
    const TRow& r = row == Current && State == TDataSetState::Edit ? Buffer : Rows[static_cast<size_t>(row)];
    const size_t i = static_cast<size_t>(fieldIndex);
    return i < r.Values.size() ? r.Values[i] : QVariant();
}

QString TDataSet::FieldTextAt(int row, int fieldIndex, bool displayText) const {
    if (row < 0 || row >= RecordCount() || fieldIndex < 0 || fieldIndex >= static_cast<int>(FieldList.size()))
        return {};
    // The field's text is made from the value it reads through ValueAt, so the peek makes it show
    // this row while Current stays.
    const TPeekGuard guard(Peek, row);
    const TField& f = *FieldList[static_cast<size_t>(fieldIndex)];
    return displayText ? f.DisplayText() : f.Text();
}

QString TDataSet::RowDisplayText(int row, int fieldIndex) const {
    return FieldTextAt(row, fieldIndex, true);
}

QString TDataSet::RowEditText(int row, int fieldIndex) const {
    return FieldTextAt(row, fieldIndex, false);
}

// A bookmark is the row's rowid, so it still finds the row after a refresh or a change of order; 0
// stands for no row.
TBookmark TDataSet::BookmarkAt(int row) const {
    return row >= 0 && row < RecordCount() ? Rows[static_cast<size_t>(row)].RowId : 0;
}

int TDataSet::RowOfBookmark(TBookmark bookmark) const {
    if (bookmark == 0) return -1;
    for (size_t i = 0; i < Rows.size(); ++i)
        if (Rows[i].RowId == bookmark) return static_cast<int>(i);
    return -1;
}

bool TDataSet::GotoBookmark(TBookmark bookmark) {
    // Comes before the search, because posting a pending edit may move rows and make an index
    // found earlier wrong.
    RequireBrowse("GotoBookmark");
    const int row = RowOfBookmark(bookmark);
    if (row < 0) return false;
    MoveTo(row);
    return true;
}

int TDataSet::AddObserver(TObserver observer) {
    return Observers.Add(std::move(observer));
}

void TDataSet::RemoveObserver(int id) {
    Observers.Remove(id);
}

// Calls are counted, so nested suspensions end with the outermost one, and a call too many does
// nothing. However many changes were missed, observers get a single Refreshed.
void TDataSet::EnableControls() {
    if (Suspended == 0) return;
    if (--Suspended == 0 && MissedChange) {
        MissedChange = false;
        Notify(TDataSetChange::TKind::Refreshed);
    }
}

// Suspension holds back observers only; listeners of OwnSource are still called at once, so detail
// datasets keep following.
void TDataSet::Notify(TDataSetChange::TKind kind, int first, int last) {
    if (Suspended > 0) {
        MissedChange = true;
        return;
    }
    Observers.Call(TDataSetChange{kind, first, last});
}

void TDataSet::SetState(TDataSetState state) {
    if (State == state) return;
    State = state;
    Notify(TDataSetChange::TKind::StateChanged);
}

void TDataSet::RequireWritable(const char* operation) const {
    if (ReadOnlyFlag)
        throw EDatabaseError(
            QStringLiteral("%1 is read-only and cannot be %2.").arg(TableName(), QLatin1String(operation)));
}

// Called for each change the master reports, also when one of its fields is written, so it leaves
// early whenever the link value is still the same.
void TDataSet::MasterChanged() {
    if (!Active()) return;
    if (State == TDataSetState::Edit || State == TDataSetState::Insert) {
        // The detail follows its master: a pending row is posted under the old master row first.
        bool ok = false;
        const QVariant link = MasterValue(&ok);
        const QVariant mine = FieldByName(DetailField)->Value();
        // The pending row already belongs to the master's current value, so it can stay open for
        // editing.
        if (ok && SameValue(link, mine, false)) return;
        Post();
    }
    bool ok = false;
    const QVariant link = MasterValue(&ok);
    if (!Rows.empty() && ok) {
        // One row is enough to tell, because Query read the rows under a single link value.
        const QVariant mine = Rows.front().Values[static_cast<size_t>(FieldByName(DetailField)->Index())];
        if (SameValue(link, mine, false)) return;
    }
    // Nothing is shown and there is nothing to link by, so the result would be empty again. Rows
    // left over from a master that now has no value do go on to Query, which clears them.
    if (Rows.empty() && !ok) return;
    Query();
    Current = Rows.empty() ? -1 : 0;
    AtBof = true;
    AtEof = Rows.empty();
    Notify(TDataSetChange::TKind::Refreshed);
    AfterMove();
}

// TableOf has already refused text of any other form, so only the ORDER BY part is left to read
// here.
TQuery::TQuery(TConnection* connection, const QString& sql, const std::vector<const TTableDef*>& schema)
    : TDataSet(connection, TableOf(sql, schema)), Text(sql) {
    static const QRegularExpression orderRe(QStringLiteral("\\border\\s+by\\s+(.+?)\\s*;?\\s*$"),
                                            QRegularExpression::CaseInsensitiveOption |
                                                QRegularExpression::DotMatchesEverythingOption);
    const auto m = orderRe.match(sql);
    if (m.hasMatch()) {
        QStringList columns;
        for (QString c : m.captured(1).split(QLatin1Char(','))) {
            c = c.trimmed();
            // "LITHOLOGY.[Depth From]" -> "[Depth From]"; a bare name is bracketed.
            const int dot = c.indexOf(QLatin1Char('.'));
            // A dot after an opening bracket is part of the column's name and not the end of a
            // table name, so the text is then left whole.
            if (dot >= 0 && !c.left(dot).contains(QLatin1Char('['))) c = c.mid(dot + 1);
            QString name = c;
            QString dir;
            static const QRegularExpression dirRe(QStringLiteral("\\s+(asc|desc)$"),
                                                  QRegularExpression::CaseInsensitiveOption);
            const auto dm = dirRe.match(name);
            // Takes the direction off before the brackets are looked for: "[Depth From] desc"
            // becomes Depth From and DESC, and is put together again as "[Depth From] DESC", the
            // form Open reads.
            if (dm.hasMatch()) {
                dir = dm.captured(1).toUpper();
                name = name.left(dm.capturedStart());
            }
            if (name.startsWith(QLatin1Char('[')) && name.endsWith(QLatin1Char(']')))
                name = name.mid(1, name.size() - 2);
            // Checked now, so that an unknown column shows when the query is made and not only
            // when it is opened.
            if (!Definition().Field(name))
                throw EDatabaseError(
                    QStringLiteral("Query on %1: unknown column %2.").arg(TableName(), name));
            columns << QStringLiteral("[%1]%2").arg(name, dir.isEmpty() ? QString() : QLatin1Char(' ') + dir);
        }
        SetOrderBy(columns);
    }
}

// Accepts a select of * from a single table with an optional ORDER BY; a WHERE, a join or a column
// list throws. It runs before the base class is built, so it can work only from its arguments. The
// definition returned belongs to the schema and must outlive the query.
const TTableDef* TQuery::TableOf(const QString& sql, const std::vector<const TTableDef*>& schema) {
    static const QRegularExpression re(
        QStringLiteral(
            "^\\s*select\\s+(?:(\\w+)\\.)?\\*\\s+from\\s+\\[?(\\w+)\\]?(\\s+order\\s+by\\s+.+)?\\s*;?\\s*$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    const auto m = re.match(sql);
    if (!m.hasMatch())
        throw EDatabaseError(QStringLiteral("Unsupported query text: %1").arg(sql.simplified().left(120)));
    const QString table = m.captured(2);
    for (const TTableDef* def : schema)
        if (def && def->Name.compare(table, Qt::CaseInsensitive) == 0) return def;
    throw EDatabaseError(QStringLiteral("Query on unknown table %1.").arg(table));
}

} // namespace ostrel

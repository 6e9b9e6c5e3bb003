#include "platform/db/dataset.h"

#include "platform/db/connection.h"
#include "platform/db/errors.h"

#include <QRegularExpression>

namespace {

QString Quoted(const QString& name) { return QLatin1Char('[') + name + QLatin1Char(']'); }

bool SameValue(const QVariant& a, const QVariant& b, bool caseInsensitive) {
    const bool an = !a.isValid() || a.isNull();
    const bool bn = !b.isValid() || b.isNull();
    if (an || bn) return an == bn;
    const auto isText = [](const QVariant& v) { return v.typeId() == QMetaType::QString; };
    if (isText(a) || isText(b))
        return a.toString().compare(b.toString(), caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive) == 0;
    return a.toDouble() == b.toDouble();
}

} // namespace

int TDataSource::AddListener(TListener listener) {
    Listeners.emplace_back(NextId, std::move(listener));
    return NextId++;
}

void TDataSource::RemoveListener(int id) {
    std::erase_if(Listeners, [id](const auto& p) { return p.first == id; });
}

void TDataSource::NotifyDataChange() {
    // A listener may add or remove listeners; work on a copy.
    const auto copy = Listeners;
    for (const auto& [id, listener] : copy) listener(*this);
}

TDataSet::TDataSet(TConnection* connection, const TTableDef* def) : Conn(connection), Def(def), OwnSource(this) {
    if (!Def) throw EDatabaseError(QStringLiteral("A dataset needs a table definition."));
}

TDataSet::~TDataSet() {
    if (Master) Master->RemoveListener(MasterListener);
}

void TDataSet::SetOrderBy(const QStringList& columns) { OrderBy = columns; }

void TDataSet::SetMasterLink(TDataSource* master, const QString& detailField, const QString& masterField) {
    if (Master) Master->RemoveListener(MasterListener);
    Master = master;
    DetailField = detailField;
    MasterField = masterField;
    if (Master) MasterListener = Master->AddListener([this](TDataSource&) { MasterChanged(); });
}

void TDataSet::AddCalculatedField(const TFieldDef& def) {
    if (Active()) throw EDatabaseError(QStringLiteral("Fields cannot be added to the open dataset %1.").arg(TableName()));
    TFieldDef d = def;
    d.Calculated = true;
    CalcDefs.push_back(d);
    FieldList.clear();
}

QString TDataSet::SelectSql(bool single) const {
    QStringList cols;
    cols << QStringLiteral("rowid");
    for (const TFieldDef& f : Def->Fields)
        if (!f.Calculated) cols << Quoted(f.Name);
    QString sql = QStringLiteral("SELECT %1 FROM %2").arg(cols.join(QStringLiteral(", ")), Quoted(Def->Name));
    if (single) return sql + QStringLiteral(" WHERE rowid = ?1");
    if (Master) sql += QStringLiteral(" WHERE %1 = ?1").arg(Quoted(DetailField));
    QStringList order = OrderBy;
    order << QStringLiteral("rowid");
    return sql + QStringLiteral(" ORDER BY ") + order.join(QStringLiteral(", "));
}

QVariant TDataSet::MasterValue(bool* ok) const {
    *ok = false;
    if (!Master || !Master->DataSet || !Master->DataSet->Active()) return QVariant();
    TDataSet* m = Master->DataSet;
    if (m->GetState() != TDataSetState::Insert && m->RecordCount() == 0) return QVariant();
    TField* f = m->FindField(MasterField);
    if (!f || f->IsNull()) return QVariant();
    *ok = true;
    return f->Value();
}

void TDataSet::ReadRow(TStatement& st, TRow& row) const {
    row.RowId = st.Column(0).toLongLong();
    row.Values.assign(FieldList.size(), QVariant());
    int col = 1;
    for (int i = 0; i < StoredFieldCount; ++i) row.Values[static_cast<size_t>(i)] = FieldList[static_cast<size_t>(i)]->Coerce(st.Column(col++));
}

void TDataSet::Query() {
    Rows.clear();
    if (Master) {
        bool ok = false;
        const QVariant link = MasterValue(&ok);
        if (!ok) return;
        TStatement st(*Conn, SelectSql(false));
        st.Bind(1, link);
        while (st.Step()) {
            TRow row;
            ReadRow(st, row);
            Rows.push_back(std::move(row));
        }
        return;
    }
    TStatement st(*Conn, SelectSql(false));
    while (st.Step()) {
        TRow row;
        ReadRow(st, row);
        Rows.push_back(std::move(row));
    }
}

void TDataSet::Open() {
    if (Active()) return;
    if (!Conn || !Conn->Connected())
        throw EDatabaseError(QStringLiteral("Cannot open %1: the database connection is not open.").arg(TableName()));
    if (BeforeOpen) BeforeOpen(*this);
    if (FieldList.empty()) {
        int index = 0;
        for (const TFieldDef& f : Def->Fields)
            if (!f.Calculated) FieldList.push_back(std::make_unique<TField>(this, f, index++));
        StoredFieldCount = index;
        for (const TFieldDef& f : CalcDefs) FieldList.push_back(std::make_unique<TField>(this, f, index++));
    }
    Query();
    State = TDataSetState::Browse;
    Current = Rows.empty() ? -1 : 0;
    AtBof = true;
    AtEof = Rows.empty();
    CalculateFields();
    if (AfterOpen) AfterOpen(*this);
    OwnSource.NotifyDataChange();
}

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
}

void TDataSet::Refresh() {
    RequireBrowse("Refresh");
    const std::int64_t keep = Current >= 0 ? Rows[static_cast<size_t>(Current)].RowId : -1;
    const int oldIndex = Current;
    Query();
    Current = -1;
    for (size_t i = 0; i < Rows.size(); ++i)
        if (Rows[i].RowId == keep) Current = static_cast<int>(i);
    if (Current < 0 && !Rows.empty()) Current = std::min(std::max(oldIndex, 0), RecordCount() - 1);
    AtBof = Current <= 0;
    AtEof = Rows.empty();
    AfterMove();
}

void TDataSet::RequireBrowse(const char* operation) {
    if (!Active())
        throw EDatabaseError(QStringLiteral("%1 on the closed dataset %2.").arg(QLatin1String(operation), TableName()));
    CheckBrowseMode();
}

void TDataSet::CheckBrowseMode() {
    if (State == TDataSetState::Edit || State == TDataSetState::Insert) Post();
}

void TDataSet::AfterMove() {
    CalculateFields();
    if (AfterScroll) AfterScroll(*this);
    OwnSource.NotifyDataChange();
}

void TDataSet::CalculateFields() {
    if (CalcDefs.empty() || Current < 0) return;
    TRow& row = Rows[static_cast<size_t>(Current)];
    for (size_t i = static_cast<size_t>(StoredFieldCount); i < row.Values.size(); ++i) row.Values[i] = QVariant();
    if (!OnCalcFields) return;
    const TDataSetState old = State;
    Buffer = row;
    State = TDataSetState::CalcFields;
    try {
        OnCalcFields(*this);
    } catch (...) {
        State = old;
        throw;
    }
    State = old;
    for (size_t i = static_cast<size_t>(StoredFieldCount); i < row.Values.size(); ++i) row.Values[i] = Buffer.Values[i];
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
    Current = RecordCount() - 1;
    AtBof = Rows.empty();
    AtEof = true;
    AfterMove();
}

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

void TDataSet::MoveTo(int recNo) {
    RequireBrowse("MoveTo");
    if (recNo < 0 || recNo >= RecordCount()) return;
    Current = recNo;
    AtBof = AtEof = false;
    AfterMove();
}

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
    if (!Active()) throw EDatabaseError(QStringLiteral("Cannot edit the closed dataset %1.").arg(TableName()));
    if (State == TDataSetState::Edit || State == TDataSetState::Insert) return;
    if (Rows.empty()) {
        Append();
        return;
    }
    if (BeforeEdit) BeforeEdit(*this);
    Buffer = Rows[static_cast<size_t>(Current)];
    Saved = Buffer;
    State = TDataSetState::Edit;
    if (AfterEdit) AfterEdit(*this);
    OwnSource.NotifyDataChange();
}

void TDataSet::Append() {
    if (!Active()) throw EDatabaseError(QStringLiteral("Cannot append to the closed dataset %1.").arg(TableName()));
    CheckBrowseMode();
    if (BeforeInsert) BeforeInsert(*this);
    Buffer = TRow{};
    Buffer.Values.assign(FieldList.size(), QVariant());
    if (Master) {
        bool ok = false;
        const QVariant link = MasterValue(&ok);
        if (ok) Buffer.Values[static_cast<size_t>(FieldByName(DetailField)->Index())] = link;
    }
    InsertAt = RecordCount();
    State = TDataSetState::Insert;
    if (OnNewRecord) OnNewRecord(*this);
    if (AfterInsert) AfterInsert(*this);
    OwnSource.NotifyDataChange();
}

void TDataSet::Insert() {
    const int at = std::max(Current, 0);
    Append();
    InsertAt = std::min(at, RecordCount());
}

void TDataSet::Post() {
    if (State != TDataSetState::Edit && State != TDataSetState::Insert) return;
    if (BeforePost) BeforePost(*this);
    for (int i = 0; i < StoredFieldCount; ++i) {
        const TField& f = *FieldList[static_cast<size_t>(i)];
        const QVariant& v = Buffer.Values[static_cast<size_t>(i)];
        if (f.Required && f.DataType() != TFieldType::Counter && (!v.isValid() || v.isNull()))
            throw EDatabaseError(QStringLiteral("Field '%1' must have a value.").arg(f.FieldName()));
    }
    QStringList names;
    std::vector<QVariant> values;
    for (int i = 0; i < StoredFieldCount; ++i) {
        const TField& f = *FieldList[static_cast<size_t>(i)];
        if (f.DataType() == TFieldType::Counter) continue;
        names << Quoted(f.FieldName());
        values.push_back(Buffer.Values[static_cast<size_t>(i)]);
    }
    if (State == TDataSetState::Insert) {
        QStringList marks;
        for (size_t i = 0; i < values.size(); ++i) marks << QStringLiteral("?%1").arg(i + 1);
        const QString sql = names.isEmpty()
                                ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(Quoted(Def->Name))
                                : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                      .arg(Quoted(Def->Name), names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
        {
            TStatement st(*Conn, sql);
            st.BindAll(values);
            st.Step();
        }
        const std::int64_t rowid = Conn->LastInsertRowId();
        TRow row;
        TStatement read(*Conn, SelectSql(true));
        read.Bind(1, QVariant(static_cast<qlonglong>(rowid)));
        if (read.Step()) ReadRow(read, row);
        row.Values.resize(FieldList.size());
        const int at = std::clamp(InsertAt, 0, RecordCount());
        Rows.insert(Rows.begin() + at, std::move(row));
        Current = at;
    } else {
        QStringList sets;
        for (int i = 0; i < names.size(); ++i) sets << QStringLiteral("%1 = ?%2").arg(names[i]).arg(i + 1);
        values.push_back(QVariant(static_cast<qlonglong>(Buffer.RowId)));
        const QString sql = QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?%3")
                                .arg(Quoted(Def->Name), sets.join(QStringLiteral(", ")))
                                .arg(values.size());
        TStatement st(*Conn, sql);
        st.BindAll(values);
        st.Step();
        Rows[static_cast<size_t>(Current)] = Buffer;
    }
    State = TDataSetState::Browse;
    AtBof = AtEof = false;
    CalculateFields();
    if (AfterPost) AfterPost(*this);
    OwnSource.NotifyDataChange();
}

void TDataSet::Cancel() {
    if (State != TDataSetState::Edit && State != TDataSetState::Insert) return;
    State = TDataSetState::Browse;
    Buffer = TRow{};
    if (AfterCancel) AfterCancel(*this);
    OwnSource.NotifyDataChange();
}

void TDataSet::Delete() {
    if (!Active()) throw EDatabaseError(QStringLiteral("Cannot delete from the closed dataset %1.").arg(TableName()));
    if (State == TDataSetState::Insert) {
        Cancel();
        return;
    }
    if (State == TDataSetState::Edit) Cancel();
    if (Rows.empty())
        throw EDatabaseError(QStringLiteral("Cannot delete from the empty dataset %1.").arg(TableName()));
    if (BeforeDelete) BeforeDelete(*this);
    TStatement st(*Conn, QStringLiteral("DELETE FROM %1 WHERE rowid = ?1").arg(Quoted(Def->Name)));
    st.Bind(1, QVariant(static_cast<qlonglong>(Rows[static_cast<size_t>(Current)].RowId)));
    st.Step();
    Rows.erase(Rows.begin() + Current);
    if (Current >= RecordCount()) Current = RecordCount() - 1;
    AtBof = Current <= 0;
    AtEof = Rows.empty();
    if (AfterDelete) AfterDelete(*this);
    AfterMove();
}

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

const QVariant& TDataSet::ValueAt(int index) const {
    const size_t i = static_cast<size_t>(index);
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
    if (State != TDataSetState::CalcFields) OwnSource.NotifyDataChange();
}

void TDataSet::MasterChanged() {
    if (!Active()) return;
    if (State == TDataSetState::Edit || State == TDataSetState::Insert) {
        // The detail follows its master: a pending row is posted under the old master row first.
        bool ok = false;
        const QVariant link = MasterValue(&ok);
        const QVariant mine = FieldByName(DetailField)->Value();
        if (ok && SameValue(link, mine, false)) return;
        Post();
    }
    bool ok = false;
    const QVariant link = MasterValue(&ok);
    if (!Rows.empty() && ok) {
        const QVariant mine = Rows.front().Values[static_cast<size_t>(FieldByName(DetailField)->Index())];
        if (SameValue(link, mine, false)) return;
    }
    if (Rows.empty() && !ok) return;
    Query();
    Current = Rows.empty() ? -1 : 0;
    AtBof = true;
    AtEof = Rows.empty();
    AfterMove();
}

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
            if (dot >= 0 && !c.left(dot).contains(QLatin1Char('['))) c = c.mid(dot + 1);
            QString name = c;
            QString dir;
            static const QRegularExpression dirRe(QStringLiteral("\\s+(asc|desc)$"), QRegularExpression::CaseInsensitiveOption);
            const auto dm = dirRe.match(name);
            if (dm.hasMatch()) {
                dir = dm.captured(1).toUpper();
                name = name.left(dm.capturedStart());
            }
            if (name.startsWith(QLatin1Char('[')) && name.endsWith(QLatin1Char(']'))) name = name.mid(1, name.size() - 2);
            if (!Definition().Field(name))
                throw EDatabaseError(QStringLiteral("Query on %1: unknown column %2.").arg(TableName(), name));
            columns << QStringLiteral("[%1]%2").arg(name, dir.isEmpty() ? QString() : QLatin1Char(' ') + dir);
        }
        SetOrderBy(columns);
    }
}

const TTableDef* TQuery::TableOf(const QString& sql, const std::vector<const TTableDef*>& schema) {
    static const QRegularExpression re(
        QStringLiteral("^\\s*select\\s+(?:(\\w+)\\.)?\\*\\s+from\\s+\\[?(\\w+)\\]?(\\s+order\\s+by\\s+.+)?\\s*;?\\s*$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    const auto m = re.match(sql);
    if (!m.hasMatch())
        throw EDatabaseError(QStringLiteral("Unsupported query text: %1").arg(sql.simplified().left(120)));
    const QString table = m.captured(2);
    for (const TTableDef* def : schema)
        if (def && def->Name.compare(table, Qt::CaseInsensitive) == 0) return def;
    throw EDatabaseError(QStringLiteral("Query on unknown table %1.").arg(table));
}

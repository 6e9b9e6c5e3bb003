#include "data/schema_upgrade.h"

#include "data/schema.h"
#include "data/seed_texts.h"
#include "data/translations.h"
#include "platform/db/connection.h"
#include "platform/db/errors.h"

#include <QFileInfo>

#include <set>

namespace ostrel {

namespace schema {

std::set<int> TextIdentifiers(const TConnection& connection, int languageID) {
    std::set<int> ids;
    TStatement st(connection,
                  QStringLiteral("SELECT [Identifier] FROM [STRINGTABLE] WHERE [Custom Language ID] = ?1"));
    st.BindInt(1, languageID);
    while (st.Step())
        ids.insert(st.Column(0).toInt());
    return ids;
}

namespace {

struct TUpgradeStep {
    int Version; // the file's version once the step has run
    void (*Apply)(const TConnection& connection);
};

// One step per schema change, in order; never edit a step that has shipped, append a new one.
const TUpgradeStep kSteps[] = {
    // 1: the first versioned schema. Files without a version were made with exactly these tables.
    {1, [](const TConnection&) {}},
    // 2: annotations remember whether the user locked their position.
    {2,
     [](const TConnection& c) {
         AddMissingColumn(c, QStringLiteral("DRAW_OBJECT"), QStringLiteral("Lock Position"));
     }},
    // 3: the seam gas table: its two settings in OPTIONS (existing projects get the defaults), the seam
    // grid's choice to show the gas columns, and the table of exported per-seam rows.
    {3,
     [](const TConnection& c) {
         AddMissingColumn(c, QStringLiteral("OPTIONS"), QStringLiteral("Relaxation Threshold"));
         AddMissingColumn(c, QStringLiteral("OPTIONS"), QStringLiteral("Coal Density"));
         AddMissingColumn(c, QStringLiteral("OPTIONS"), QStringLiteral("Show Gas Content"));
         c.ExecuteScript(
             QStringLiteral("UPDATE [OPTIONS] SET [Relaxation Threshold] = 10 "
                            "WHERE [Relaxation Threshold] IS NULL;"
                            "UPDATE [OPTIONS] SET [Coal Density] = 1.4 WHERE [Coal Density] IS NULL;"));
         AddMissingTable(c, QStringLiteral("CALCULATED_SEAM_GAS"));
     }},
    // 4: an export is all or nothing, so its failure report no longer says that rows stay.
    {4,
     [](const TConnection& c) {
         ReplaceSeededText(
             c, 5404,
             QStringLiteral(
                 "The export failed; the rows written before the failure stay in the database.\n%s"),
             QStringLiteral("The export failed; nothing in the database was changed.\n%s"));
     }},
};

// The values the steps give existing rows in the columns they add; every other added column starts
// null. An older file read without being upgraded shows the same values.
struct TAddedValue {
    const char* Table;
    const char* Column;
    const char* Value; // an SQL literal
};
const TAddedValue kAddedValues[] = {
    {"OPTIONS", "Relaxation Threshold", "10.0"}, // step 3
    {"OPTIONS", "Coal Density", "1.4"},          // step 3
};

QString AddedValue(const QString& table, const QString& column) {
    for (const TAddedValue& v : kAddedValues)
        if (table == QLatin1String(v.Table) && column == QLatin1String(v.Column))
            return QLatin1String(v.Value);
    return QStringLiteral("NULL");
}

// An older file read where it is not upgraded: what the later steps add is supplied by temporary
// stand-ins, which unqualified names reach before the file's own tables. A missing table is an empty
// temporary table; a table that lacks columns is a view of it with the added columns' values (and its
// rowid, which the datasets select). Nothing of it is written to the file.
void ShadowWhatIsMissing(const TConnection& connection) {
    QString script;
    for (const TTableDef* t : AllTables()) {
        const QStringList have = connection.TableColumns(t->Name);
        QStringList columns;
        for (const TFieldDef& f : t->Fields) {
            if (f.Calculated) continue;
            if (have.isEmpty())
                columns << ColumnDefinition(f);
            else if (!have.contains(f.Name, Qt::CaseInsensitive))
                columns << QStringLiteral("%1 AS [%2]").arg(AddedValue(t->Name, f.Name), f.Name);
        }
        if (columns.isEmpty()) continue;
        // Names, definitions and values come from the program's own schema, never from the file.
        script +=
            have.isEmpty()
                ? QStringLiteral("CREATE TEMP TABLE [%1] (%2);\n")
                      .arg(t->Name, columns.join(QStringLiteral(", ")))
                : QStringLiteral("CREATE TEMP VIEW [%1] AS SELECT rowid AS rowid, *, %2 FROM main.[%1];\n")
                      .arg(t->Name, columns.join(QStringLiteral(", ")));
    }
    if (script.isEmpty()) return;
    // The connection is read-only: lifting query_only reaches the temporary schema only.
    connection.ExecuteScript(QStringLiteral("PRAGMA query_only=OFF;\n") + script +
                             QStringLiteral("PRAGMA query_only=ON;"));
}

// A file without an application id is ours from before it was set, or one that lacks our tables,
// which the table check reports.
void CheckApplicationId(const TConnection& connection) {
    const std::int32_t id = connection.ApplicationId();
    if (id != 0 && id != kApplicationID)
        throw EDatabaseError(
            QStringLiteral("%1 belongs to another program (its application id is 0x%2), it is not an "
                           "Ostrel database.")
                .arg(connection.FileName())
                .arg(static_cast<std::uint32_t>(id), 8, 16, QLatin1Char('0')));
}

// Opens the file read-only: an older file is read through stand-ins, a newer one as it is.
TFileAccess OpenForReading(TConnection& connection, const QString& fileName) {
    connection.Open(fileName, TConnection::TOpenMode::ReadOnly);
    try {
        CheckApplicationId(connection);
        const int version = connection.UserVersion();
        if (version < CurrentVersion()) ShadowWhatIsMissing(connection);
        CheckTables(connection);
        return version > CurrentVersion() ? TFileAccess::ReadOnlyNewer : TFileAccess::ReadOnly;
    } catch (...) {
        connection.Close();
        throw;
    }
}

int EnglishLanguageID(const TConnection& connection) {
    TStatement st(connection, QStringLiteral("SELECT [Custom Language ID] FROM [CUSTOM_LANGUAGE] "
                                             "ORDER BY [Custom Language ID] LIMIT 1"));
    return st.Step() ? st.Column(0).toInt() : 0;
}

bool LacksTexts(const TConnection& connection) {
    const int language = EnglishLanguageID(connection);
    if (language == 0) return false;
    const std::set<int> have = TextIdentifiers(connection, language);
    for (int i = 0; i < kEnglishTextCount; ++i)
        if (!have.contains(kEnglishTexts[i].Identifier)) return true;
    return false;
}

} // namespace

int CurrentVersion() {
    return std::end(kSteps)[-1].Version;
}

int AddMissingTexts(const TConnection& connection) {
    const int language = EnglishLanguageID(connection);
    if (language == 0) return 0;
    const std::set<int> have = TextIdentifiers(connection, language);
    TStatement insert(connection,
                      QStringLiteral("INSERT INTO [STRINGTABLE] ([Custom Language ID], [Text], [Identifier], "
                                     "[Can Modify], [Description]) VALUES (?1, ?2, ?3, 1, ?4)"));
    int added = 0;
    for (int i = 0; i < kEnglishTextCount; ++i) {
        const TSeedText& t = kEnglishTexts[i];
        if (have.contains(t.Identifier)) continue;
        insert.BindInt(1, language);
        insert.Bind(2, QString::fromUtf8(t.Text));
        insert.BindInt(3, t.Identifier);
        insert.Bind(4, QString::fromUtf8(t.Description));
        insert.Step();
        insert.Reset();
        ++added;
    }
    return added;
}

void AddMissingTable(const TConnection& connection, const QString& table) {
    if (!connection.TableExists(table)) connection.ExecuteScript(CreateTableScript(Table(table)));
}

void AddMissingColumn(const TConnection& connection, const QString& table, const QString& column) {
    const TTableDef& def = Table(table);
    const TFieldDef* field = def.Field(column);
    if (!field) throw EDatabaseError(QStringLiteral("Table %1 has no column %2 to add.").arg(table, column));
    if (connection.TableColumns(def.Name).contains(field->Name, Qt::CaseInsensitive)) return;
    // Names and definitions come from the program's own schema, never from the file or the user.
    connection.ExecuteScript(
        QStringLiteral("ALTER TABLE [%1] ADD COLUMN %2").arg(def.Name, ColumnDefinition(*field)));
}

void ReplaceSeededText(const TConnection& connection, int identifier, const QString& seeded,
                       const QString& replacement) {
    const int language = EnglishLanguageID(connection);
    if (language == 0) return;
    TStatement st(connection, QStringLiteral("UPDATE [STRINGTABLE] SET [Text] = ?1 WHERE [Identifier] = ?2 "
                                             "AND [Custom Language ID] = ?3 AND [Text] = ?4"));
    st.Bind(1, replacement);
    st.BindInt(2, identifier);
    st.BindInt(3, language);
    st.Bind(4, seeded);
    st.Step();
}

bool UpgradeSchema(TConnection& connection) {
    const int version = connection.UserVersion();
    const bool unmarked = connection.ApplicationId() == 0;
    if (version >= CurrentVersion() && !LacksTexts(connection) && !LacksTranslations(connection) && !unmarked)
        return false;
    TTransaction tx(connection);
    for (const TUpgradeStep& step : kSteps)
        if (step.Version > version) step.Apply(connection);
    AddMissingTexts(connection);
    AddMissingTranslations(connection);
    if (version < CurrentVersion()) connection.SetUserVersion(CurrentVersion());
    if (unmarked) connection.SetApplicationId(kApplicationID);
    // A file that still lacks a table or column (one another program left half made) keeps its bytes.
    CheckTables(connection);
    tx.Commit();
    return true;
}

TFileAccess OpenDatabase(TConnection& connection, const QString& fileName, TOpenIntent intent) {
    const QFileInfo info(fileName);
    // A write-ahead log needs files beside the database: a read-only folder allows reading only.
    const bool writable =
        !info.exists() || (info.isWritable() && QFileInfo(info.absolutePath()).isWritable());
    if (intent == TOpenIntent::Read || !writable) return OpenForReading(connection, fileName);
    // A log waiting beside the file is read as part of it: the file is examined through it read-only
    // first, so that a file found unfit (a log of another database, damage) is left with every byte of
    // it and of its log.
    const QFileInfo wal(fileName + QStringLiteral("-wal"));
    if (wal.exists() && wal.size() > 0) {
        TConnection probe;
        OpenForReading(probe, fileName);
    }
    // The journal mode is switched only once the file is known to be fit for writing: a newer file, or
    // one whose upgrade fails, is left exactly as it was.
    connection.Open(fileName, TConnection::TOpenMode::AsItIs);
    // Its tables may hold rules this program does not know: reading is safe, writing is not.
    if (connection.UserVersion() > CurrentVersion()) return OpenForReading(connection, fileName);
    try {
        CheckApplicationId(connection);
        UpgradeSchema(connection);
        CheckTables(connection);
        connection.UseWriteAheadLog();
    } catch (...) {
        connection.Close();
        throw;
    }
    return TFileAccess::ReadWrite;
}

} // namespace schema

} // namespace ostrel

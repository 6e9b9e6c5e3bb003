#include "data/schema_upgrade.h"

#include "data/schema.h"
#include "data/seed_texts.h"
#include "platform/db/connection.h"
#include "platform/db/errors.h"

#include <QFileInfo>

#include <set>

namespace ostrel {

namespace schema {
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

int EnglishLanguageID(const TConnection& connection) {
    TStatement st(connection, QStringLiteral("SELECT [Custom Language ID] FROM [CUSTOM_LANGUAGE] "
                                             "ORDER BY [Custom Language ID] LIMIT 1"));
    return st.Step() ? st.Column(0).toInt() : 0;
}

std::set<int> TextIdentifiers(const TConnection& connection, int languageID) {
    std::set<int> ids;
    TStatement st(connection,
                  QStringLiteral("SELECT [Identifier] FROM [STRINGTABLE] WHERE [Custom Language ID] = ?1"));
    st.BindInt(1, languageID);
    while (st.Step())
        ids.insert(st.Column(0).toInt());
    return ids;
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
    if (version >= CurrentVersion() && !LacksTexts(connection)) return false;
    TTransaction tx(connection);
    for (const TUpgradeStep& step : kSteps)
        if (step.Version > version) step.Apply(connection);
    AddMissingTexts(connection);
    if (version < CurrentVersion()) connection.SetUserVersion(CurrentVersion());
    tx.Commit();
    return true;
}

TFileAccess OpenDatabase(TConnection& connection, const QString& fileName, TOpenIntent intent) {
    const QFileInfo info(fileName);
    // A write-ahead log needs files beside the database: a read-only folder allows reading only.
    const bool writable =
        !info.exists() || (info.isWritable() && QFileInfo(info.absolutePath()).isWritable());
    if (intent == TOpenIntent::Read || !writable) {
        connection.Open(fileName, TConnection::TOpenMode::ReadOnly);
        const TFileAccess access =
            connection.UserVersion() > CurrentVersion() ? TFileAccess::ReadOnlyNewer : TFileAccess::ReadOnly;
        CheckTables(connection);
        return access;
    }
    connection.Open(fileName);
    TFileAccess access = TFileAccess::ReadWrite;
    if (connection.UserVersion() > CurrentVersion()) {
        // Its tables may hold rules this program does not know: reading is safe, writing is not.
        connection.Open(fileName, TConnection::TOpenMode::ReadOnly);
        access = TFileAccess::ReadOnlyNewer;
    } else {
        UpgradeSchema(connection);
    }
    CheckTables(connection);
    return access;
}

} // namespace schema

} // namespace ostrel

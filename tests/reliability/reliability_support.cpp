#include "tests/reliability/reliability_support.h"

#include "data/all_data.h"
#include "data/child_data.h"
#include "data/seed.h"
#include "platform/db/connection.h"
#include "section/seam_gas.h"
#include "section/seam_gas_storage.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

namespace ostrel {

TProcessResult Ostrel(const QStringList& args, const QString& stdoutFile) {
    TProcessOptions options;
    options.StandardOutputFile = stdoutFile;
    return RunProcess(QStringLiteral(OSTREL_EXE), args, options);
}

bool RunningAsRoot() {
    return ::geteuid() == 0;
}

TProcessResult OstrelAsUser(const QStringList& args) {
    if (!RunningAsRoot()) return Ostrel(args);
    QStringList all = {QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                       QStringLiteral("--clear-groups"), QStringLiteral(OSTREL_EXE)};
    all += args;
    return RunProcess(QStringLiteral("setpriv"), all);
}

int Rounds(int shortRounds, int deepRounds) {
    return qEnvironmentVariableIntValue("OSTREL_DEEP") > 0 ? deepRounds : shortRounds;
}

QByteArray FileBytes(const QString& file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString CheckDatabase(const QString& file) {
    if (!QFile::exists(file)) return QStringLiteral("no file");
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) !=
        SQLITE_OK) {
        const QString msg = QString::fromUtf8(sqlite3_errmsg(db));
        sqlite3_close(db);
        return msg;
    }
    QString found;
    auto collect = [](void* out, int n, char** values, char**) -> int {
        auto* s = static_cast<QString*>(out);
        for (int i = 0; i < n; ++i)
            *s += QString::fromUtf8(values[i] ? values[i] : "NULL") + QLatin1Char(' ');
        return 0;
    };
    QString integrity;
    char* err = nullptr;
    if (sqlite3_exec(db, "PRAGMA integrity_check", collect, &integrity, &err) != SQLITE_OK)
        found = QString::fromUtf8(err ? err : "integrity_check failed");
    else if (integrity.trimmed() != QLatin1String("ok"))
        found = integrity;
    sqlite3_free(err);
    err = nullptr;
    QString keys;
    if (found.isEmpty() && sqlite3_exec(db, "PRAGMA foreign_key_check", collect, &keys, &err) != SQLITE_OK)
        found = QString::fromUtf8(err ? err : "foreign_key_check failed");
    else if (found.isEmpty() && !keys.isEmpty())
        found = QStringLiteral("foreign keys: ") + keys;
    sqlite3_free(err);
    sqlite3_close(db);
    return found;
}

void ExecSql(const QString& file, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READWRITE, nullptr),
              SQLITE_OK);
    sqlite3_busy_timeout(db, 5000);
    char* err = nullptr;
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &err);
    const std::string msg = err ? err : "";
    sqlite3_free(err);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << msg << " in " << sql;
}

QString MakeDemo(const QString& dir) {
    const QString file = QDir(dir).filePath(QStringLiteral("ostrel.mdb"));
    TCreateOptions options;
    options.Demo = true;
    CreateDatabase(file, options);
    return file;
}

bool OneClearLine(const TProcessResult& r) {
    return (r.Status == 2 || r.Status == 3) && r.Err.count(QLatin1Char('\n')) == 1 &&
           r.Err.startsWith(QLatin1String("ostrel "));
}

// The write pattern of the annotation store: the project's rows deleted and inserted again in one
// transaction, every row of one store carrying its generation.
void StoreGeneration(TConnection& c, int generation) {
    TTransaction tx(c);
    TCommand remove(&c, QStringLiteral("DELETE FROM DRAW_OBJECT WHERE [Project ID] = 1"));
    remove.Execute();
    TStatement insert(
        c, QStringLiteral(
               "INSERT INTO DRAW_OBJECT ([Project ID], [Draw Object Type], [Name]) VALUES (1, 1, ?1)"));
    TStatement text(
        c, QStringLiteral("INSERT INTO DRAW_TEXTBOX ([Draw Object ID], [User Text]) VALUES (?1, ?2)"));
    for (int i = 0; i < kRowsPerStore; ++i) {
        insert.Reset();
        insert.Bind(1, QString::number(generation));
        while (insert.Step()) {
        }
        text.Reset();
        text.BindInt(1, c.LastInsertRowId());
        text.Bind(2, QString::number(generation));
        while (text.Step()) {
        }
    }
    tx.Commit();
}

// Every row of one generation, and as many as one store writes (or none before the first store).
QString StoreIsWhole(const QString& file) {
    TConnection c;
    c.Open(file, TConnection::TOpenMode::ReadOnly);
    TStatement st(c, QStringLiteral("SELECT COUNT(*), COUNT(DISTINCT o.Name), COUNT(DISTINCT t.[User Text]), "
                                    "SUM(o.Name <> t.[User Text]) FROM DRAW_OBJECT o JOIN DRAW_TEXTBOX t "
                                    "ON t.[Draw Object ID] = o.[Draw Object ID] WHERE o.[Project ID] = 1"));
    st.Step();
    const int rows = st.Column(0).toInt();
    if (rows == 0) return QString();
    if (rows != kRowsPerStore || st.Column(1).toInt() != 1 || st.Column(2).toInt() != 1 ||
        st.Column(3).toInt() != 0)
        return QStringLiteral("%1 rows of %2 generations").arg(rows).arg(st.Column(1).toInt());
    return QString();
}

void FillExportGeneration(TAllData& all, int generation) {
    all.CalculationSetData->ModelOption = 2;
    all.CalculationSetData->Distance = generation % 30000;
    auto& cells = all.CalculatedFractureData->Items;
    cells.assign(kExportCells, {});
    for (int i = 0; i < kExportCells; ++i) {
        cells[static_cast<size_t>(i)].x = static_cast<float>(i % 200);
        cells[static_cast<size_t>(i)].z = static_cast<float>(i / 200);
        cells[static_cast<size_t>(i)].Smooth = static_cast<float>(generation);
    }
    all.AfterSaveResults = [&all, generation] {
        TSeamGasTable table;
        for (int i = 0; i < kExportSeamRows; ++i) {
            TSeamGasRow row;
            row.SeamID = i + 1;
            row.SeamName = QString::number(generation);
            table.Rows.push_back(row);
        }
        SaveSeamGas(all.ChildData->Connection, all.CalculationSetData->CalculationSetID, table);
    };
}

namespace {

QVariant Scalar(const TConnection& c, const char* sql) {
    TStatement st(c, QString::fromUtf8(sql));
    return st.Step() ? st.Column(0) : QVariant();
}

} // namespace

std::string ExportIsWhole(const QString& file) {
    TConnection c;
    c.Open(file, TConnection::TOpenMode::ReadOnly);
    const int sets = Scalar(c, "SELECT count(*) FROM CALCULATION_SET WHERE [Project ID] = 1").toInt();
    const int cells = Scalar(c, "SELECT count(*) FROM CALCULATED_FRACTURE f JOIN CALCULATION_SET s ON "
                                "s.[Calculation Set ID] = f.[Calculation Set ID] WHERE s.[Project ID] = 1")
                          .toInt();
    const int generations = Scalar(c, "SELECT count(DISTINCT Smooth) FROM CALCULATED_FRACTURE").toInt();
    const int seams = Scalar(c, "SELECT count(*) FROM CALCULATED_SEAM_GAS g JOIN CALCULATION_SET s ON "
                                "s.[Calculation Set ID] = g.[Calculation Set ID] WHERE s.[Project ID] = 1")
                          .toInt();
    const int mixed = Scalar(c, "SELECT count(*) FROM CALCULATED_SEAM_GAS g JOIN CALCULATED_FRACTURE f ON "
                                "f.[Calculation Set ID] = g.[Calculation Set ID] AND f.Smooth <> "
                                "CAST(g.[Seam Name] AS REAL) LIMIT 1")
                          .toInt();
    const int orphans =
        Scalar(c, "SELECT (SELECT count(*) FROM CALCULATED_FRACTURE WHERE [Calculation Set ID] "
                  "NOT IN (SELECT [Calculation Set ID] FROM CALCULATION_SET)) + (SELECT "
                  "count(*) FROM CALCULATED_SEAM_GAS WHERE [Calculation Set ID] NOT IN "
                  "(SELECT [Calculation Set ID] FROM CALCULATION_SET))")
            .toInt();
    if (sets == 1 && cells == kExportCells && generations == 1 && seams == kExportSeamRows && mixed == 0 &&
        orphans == 0)
        return {};
    return QStringLiteral("%1 sets, %2 cells of %3 generations, %4 seam gas rows, %5 orphaned rows%6")
        .arg(sets)
        .arg(cells)
        .arg(generations)
        .arg(seams)
        .arg(orphans)
        .arg(mixed ? QStringLiteral(", seam rows of another generation") : QString())
        .toStdString();
}

int ExportedGeneration(const QString& file) {
    TConnection c;
    c.Open(file, TConnection::TOpenMode::ReadOnly);
    return Scalar(c, "SELECT max(f.Smooth) FROM CALCULATED_FRACTURE f JOIN CALCULATION_SET s ON "
                     "s.[Calculation Set ID] = f.[Calculation Set ID] WHERE s.[Project ID] = 1")
        .toInt();
}

} // namespace ostrel

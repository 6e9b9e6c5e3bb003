// Export of computed cells into the database file, against the same rows inserted with the engine's
// C API directly (64 rows a statement, one transaction): the ratio shows what the data layer costs.
// Every export replaces the previous one and deletes its cells, so the raw loop is also run with that
// delete, for the same writes on both sides.

#include "data/all_data.h"
#include "data/child_data.h"
#include "platform/db/connection.h"
#include "tests/support/demo_database.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <map>
#include <string>

namespace ostrel {

namespace {

constexpr int kRowsPerInsert = 64;

void FillCells(std::vector<TCalculatedFractureDataItem>& items, size_t cells) {
    items.resize(cells);
    for (size_t i = 0; i < cells; ++i) {
        auto& it = items[i];
        it.x = static_cast<float>(i % 350);
        it.z = static_cast<float>(i / 350);
        it.Fracture = static_cast<float>(i % 100);
        it.RawFracture = it.Fracture * 0.5f;
        it.Block = i % 3 == 0;
        it.Smooth = it.Fracture * 0.25f;
    }
}

void BM_ExportCells(benchmark::State& state) {
    const TDemoDatabase db;
    TChildData child(db.File());
    child.LocateProject(1);
    TAllData all(&child);
    all.Load();
    FillCells(all.CalculatedFractureData->Items, static_cast<size_t>(state.range(0)));
    for (auto _ : state)
        all.SaveResults();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ExportCells)->Arg(100000)->Unit(benchmark::kMillisecond);

// Each export into a project of its own without an earlier set: nothing to delete, the same writes as
// the raw inserts.
void BM_ExportCellsFirstSet(benchmark::State& state) {
    const TDemoDatabase db;
    TChildData child(db.File());
    child.LocateProject(1);
    TAllData all(&child);
    all.Load();
    FillCells(all.CalculatedFractureData->Items, static_cast<size_t>(state.range(0)));
    int project = 0;
    for (auto _ : state) {
        state.PauseTiming();
        TStatement add(child.Connection,
                       QStringLiteral("INSERT INTO [PROJECT] ([Project Name]) VALUES (?1)"));
        add.Bind(1, QStringLiteral("Bench %1").arg(++project));
        add.Step();
        all.ProjectData->ProjectID = static_cast<std::int32_t>(child.Connection.LastInsertRowId());
        state.ResumeTiming();
        all.SaveResults();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ExportCellsFirstSet)->Arg(100000)->Unit(benchmark::kMillisecond);

void Check(int rc, sqlite3* db) {
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
        std::fprintf(stderr, "sqlite: %s\n", sqlite3_errmsg(db));
        std::abort();
    }
}

// The raw loop: 64 rows a statement in one transaction; with replace, the rows written by the previous
// iteration are deleted first in the same transaction, as an export deletes the cells of the set it
// replaces.
void RawSqliteRows(benchmark::State& state, bool replace) {
    const TDemoDatabase demo;
    sqlite3* db = nullptr;
    Check(sqlite3_open_v2(demo.File().toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr), db);
    Check(sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA foreign_keys=ON;", nullptr, nullptr, nullptr),
          db);
    std::vector<TCalculatedFractureDataItem> items;
    FillCells(items, static_cast<size_t>(state.range(0)));
    std::string sql =
        "INSERT INTO [CALCULATED_FRACTURE] ([Calculation Set ID], [Fracture], [Raw Fracture], [Block], "
        "[Smooth], [x], [z]) VALUES ";
    for (int r = 0; r < kRowsPerInsert; ++r)
        sql += r == 0 ? "(?,?,?,?,?,?,?)" : ",(?,?,?,?,?,?,?)";
    sqlite3_stmt* many = nullptr;
    Check(sqlite3_prepare_v2(db, sql.c_str(), -1, &many, nullptr), db);
    sqlite3_stmt* remove = nullptr;
    Check(sqlite3_prepare_v2(db, "DELETE FROM [CALCULATED_FRACTURE] WHERE [Calculation Set ID] = ?", -1,
                             &remove, nullptr),
          db);
    std::int64_t set = 1;
    for (auto _ : state) {
        Check(sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), db);
        if (replace) {
            sqlite3_bind_int64(remove, 1, set - 1);
            Check(sqlite3_step(remove), db);
            sqlite3_reset(remove);
        }
        for (size_t done = 0; done + kRowsPerInsert <= items.size(); done += kRowsPerInsert) {
            for (int r = 0; r < kRowsPerInsert; ++r) {
                const auto& it = items[done + static_cast<size_t>(r)];
                const int at = r * 7;
                sqlite3_bind_int64(many, at + 1, set);
                sqlite3_bind_double(many, at + 2, it.Fracture);
                sqlite3_bind_double(many, at + 3, it.RawFracture);
                sqlite3_bind_int64(many, at + 4, it.Block ? 1 : 0);
                sqlite3_bind_double(many, at + 5, it.Smooth);
                sqlite3_bind_double(many, at + 6, it.x);
                sqlite3_bind_double(many, at + 7, it.z);
            }
            Check(sqlite3_step(many), db);
            sqlite3_reset(many);
        }
        Check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db);
        if (replace) ++set;
    }
    sqlite3_finalize(remove);
    sqlite3_finalize(many);
    sqlite3_close(db);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_RawSqliteInsert(benchmark::State& state) {
    RawSqliteRows(state, false);
}
// 100,000 is not a multiple of 64: the raw loops write the 99,968 rows of whole statements, which
// favours them slightly.
BENCHMARK(BM_RawSqliteInsert)->Arg(100000)->Unit(benchmark::kMillisecond);

// The same writes as an export that replaces the previous one: its rows deleted, the new ones inserted.
void BM_RawSqliteReplace(benchmark::State& state) {
    RawSqliteRows(state, true);
}
BENCHMARK(BM_RawSqliteReplace)->Arg(100000)->Unit(benchmark::kMillisecond);

// Prints the usual table, then the ratio of the two runs.
class TRatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        // With repetitions, the median stands for the benchmark.
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Iteration || r.aggregate_name == "median")
                Times[r.run_name.str()] = r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> Times;
};

} // namespace

} // namespace ostrel

// The entry points stay global, as their callers expect.
using namespace ostrel;

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    TRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto exportTime = reporter.Times.find("BM_ExportCells/100000");
    const auto rawTime = reporter.Times.find("BM_RawSqliteInsert/100000");
    const auto replaceTime = reporter.Times.find("BM_RawSqliteReplace/100000");
    if (exportTime != reporter.Times.end() && rawTime != reporter.Times.end() && rawTime->second > 0)
        std::printf("export / direct SQLite inserts: %.3f\n", exportTime->second / rawTime->second);
    const auto firstTime = reporter.Times.find("BM_ExportCellsFirstSet/100000");
    if (firstTime != reporter.Times.end() && rawTime != reporter.Times.end() && rawTime->second > 0)
        std::printf("first export / direct SQLite inserts: %.3f\n", firstTime->second / rawTime->second);
    if (exportTime != reporter.Times.end() && replaceTime != reporter.Times.end() && replaceTime->second > 0)
        std::printf("export / direct SQLite delete and inserts: %.3f\n",
                    exportTime->second / replaceTime->second);
    benchmark::Shutdown();
    return 0;
}

// Competing programs on one file: a writer that holds its transaction for a while makes the others
// wait, never fail at once.

#include "tests/reliability/reliability_support.h"

#include "data/all_data.h"
#include "data/child_data.h"
#include "platform/db/connection.h"
#include "platform/db/errors.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace ostrel {

namespace {

// Another program's write transaction, held until Release (or the end of the object).
class THeldWrite {
public:
    explicit THeldWrite(const QString& file) {
        sqlite3_open_v2(QFile::encodeName(file).constData(), &Db, SQLITE_OPEN_READWRITE, nullptr);
        sqlite3_busy_timeout(Db, 5000);
        Ok = sqlite3_exec(Db, "BEGIN IMMEDIATE; UPDATE PROJECT SET [Bore Name] = 'held'", nullptr, nullptr,
                          nullptr) == SQLITE_OK;
    }
    void Release() {
        if (Db) sqlite3_exec(Db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(Db);
        Db = nullptr;
    }
    ~THeldWrite() { Release(); }
    bool Ok = false;

private:
    sqlite3* Db = nullptr;
};

} // namespace

TEST(Contention, OpeningARollbackJournalFileWaitsForAWriter) {
    for (int round = 0; round < Rounds(3, 20); ++round) {
        QTemporaryDir dir;
        const QString db = MakeDemo(dir.path());
        ExecSql(db, "PRAGMA journal_mode=DELETE");
        THeldWrite held(db);
        ASSERT_TRUE(held.Ok);
        std::atomic<int> failures{0};
        std::vector<std::thread> openers;
        QString firstError;
        for (int i = 0; i < 8; ++i)
            openers.emplace_back([&] {
                try {
                    TConnection c;
                    c.Open(db); // switches the file to write-ahead-log mode
                } catch (const EDatabaseError& e) {
                    if (failures++ == 0) firstError = e.Message;
                }
            });
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        held.Release();
        for (std::thread& t : openers)
            t.join();
        EXPECT_EQ(failures.load(), 0) << firstError.toStdString();
    }
}

TEST(Contention, EightParallelComputesOnAFileWithAWriterAllSucceed) {
    QTemporaryDir dir;
    const QString db = MakeDemo(dir.path());
    ExecSql(db, "PRAGMA journal_mode=DELETE");
    for (int round = 0; round < Rounds(2, 40); ++round) {
        THeldWrite held(db);
        ASSERT_TRUE(held.Ok);
        std::vector<std::unique_ptr<QProcess>> runs;
        for (int i = 0; i < 8; ++i) {
            auto p = std::make_unique<QProcess>();
            p->start(QStringLiteral(OSTREL_EXE),
                     {QStringLiteral("compute"), QStringLiteral("--db"), db, QStringLiteral("--project"),
                      QStringLiteral("#1"), QStringLiteral("--model"), QStringLiteral("roof-medium"),
                      QStringLiteral("--distance"), QString::number(10 + i)});
            runs.push_back(std::move(p));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        held.Release();
        for (auto& p : runs) {
            ASSERT_TRUE(p->waitForFinished(60000));
            EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
        }
    }
}

TEST(Contention, TwoWindowsConnectionsWritingAtOnceBothCommitEverything) {
    QTemporaryDir dir;
    const QString db = MakeDemo(dir.path());
    const int writes = Rounds(50, 1000);
    auto writer = [&](const char* column, std::atomic<int>& done, QString& error) {
        try {
            TConnection c;
            c.Open(db);
            for (int i = 0; i < writes; ++i) {
                TTransaction tx(c);
                TCommand update(&c,
                                QStringLiteral("UPDATE PROJECT SET [%1] = ?1").arg(QLatin1String(column)));
                update.Parameters = {QString::number(i)};
                update.Execute();
                tx.Commit();
                ++done;
            }
        } catch (const EDatabaseError& e) {
            error = e.Message;
        }
    };
    std::atomic<int> a{0}, b{0};
    QString errorA, errorB;
    std::thread first(writer, "Mine Name", std::ref(a), std::ref(errorA));
    std::thread second(writer, "Bore Name", std::ref(b), std::ref(errorB));
    {
        // A third program holds the file for a moment in the middle of it.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        THeldWrite held(db);
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
    }
    first.join();
    second.join();
    EXPECT_TRUE(errorA.isEmpty()) << errorA.toStdString();
    EXPECT_TRUE(errorB.isEmpty()) << errorB.toStdString();
    EXPECT_EQ(a.load(), writes);
    EXPECT_EQ(b.load(), writes);
    EXPECT_EQ(CheckDatabase(db), QString());
}

TEST(Contention, TwoProcessesExportingOneProjectAtOnceLeaveOneWholeSet) {
    QTemporaryDir dir;
    const QString db = MakeDemo(dir.path());
    for (int round = 0; round < Rounds(10, 50); ++round) {
        // Both read the project first, then export at the same moment.
        const auto start = std::chrono::steady_clock::now() + std::chrono::milliseconds(400);
        pid_t children[2];
        for (int k = 0; k < 2; ++k) {
            children[k] = ::fork();
            ASSERT_GE(children[k], 0);
            if (children[k] == 0) {
                try {
                    TChildData data(db);
                    data.LocateProject(1);
                    TAllData all(&data);
                    all.Load();
                    FillExportGeneration(all, round * 10 + k + 1);
                    std::this_thread::sleep_until(start);
                    all.SaveResults();
                } catch (...) {
                    ::_exit(1);
                }
                ::_exit(0);
            }
        }
        for (pid_t child : children) {
            int status = 0;
            ::waitpid(child, &status, 0);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "round " << round;
        }
        ASSERT_EQ(ExportIsWhole(db), "") << "round " << round;
        EXPECT_EQ(CheckDatabase(db), QString());
    }
}

} // namespace ostrel

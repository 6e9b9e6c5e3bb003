// kill -9 at random moments: the file is always there, whole, and every transaction is all or nothing.

#include "tests/reliability/reliability_support.h"

#include "data/all_data.h"
#include "data/child_data.h"
#include "platform/db/connection.h"
#include "platform/db/errors.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <csignal>
#include <random>
#include <thread>
#include <unistd.h>

namespace ostrel {

TEST(KillLoop, InitDbForceAlwaysLeavesAWholeFile) {
    QTemporaryDir dir;
    const QString db = MakeDemo(dir.path());
    std::mt19937 random(15);
    const int kills = Rounds(40, 400);
    int killed = 0;
    for (int i = 0; i < kills; ++i) {
        QProcess p;
        p.start(QStringLiteral(OSTREL_EXE),
                {QStringLiteral("init-db"), db, QStringLiteral("--demo"), QStringLiteral("--force")});
        ASSERT_TRUE(p.waitForStarted());
        std::this_thread::sleep_for(
            std::chrono::microseconds(std::uniform_int_distribution<int>(0, 60000)(random)));
        if (p.state() == QProcess::Running) {
            ::kill(static_cast<pid_t>(p.processId()), SIGKILL);
            ++killed;
        }
        p.waitForFinished();
        ASSERT_TRUE(QFile::exists(db)) << "after " << i << " runs";
        ASSERT_EQ(CheckDatabase(db), QString()) << "after " << i << " runs";
    }
    const TProcessResult list = Ostrel({QStringLiteral("projects"), QStringLiteral("--db"), db});
    EXPECT_EQ(list.Status, 0) << list.Err.toStdString();
    RecordProperty("kills", killed);
    std::printf("init-db --force: %d kills survived\n", killed);
}

TEST(KillLoop, AStoreKilledAnywhereLeavesTheOldRowsOrTheNew) {
    QTemporaryDir dir;
    const QString db = MakeDemo(dir.path());
    std::mt19937 random(16);
    const int kills = Rounds(60, 400);
    int generation = 0;
    for (int i = 0; i < kills; ++i) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The child stores generation after generation until it is killed.
            try {
                TConnection c;
                c.Open(db);
                for (int g = (i + 1) * 1000;; ++g)
                    StoreGeneration(c, g);
            } catch (...) {
                ::_exit(1);
            }
        }
        std::this_thread::sleep_for(
            std::chrono::microseconds(std::uniform_int_distribution<int>(500, 30000)(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer ended by itself: " << status;
        ASSERT_EQ(CheckDatabase(db), QString()) << "after " << i << " kills";
        ASSERT_EQ(StoreIsWhole(db), QString()) << "after " << i << " kills";
        ++generation;
    }
    std::printf("annotation store: %d kills survived\n", generation);
}

TEST(KillLoop, AnExportKilledAnywhereLeavesTheOldSetOrTheNewWhole) {
    QTemporaryDir dir;
    const QString db = MakeDemo(dir.path());
    {
        TChildData data(db);
        ASSERT_TRUE(data.LocateProject(1));
        TAllData all(&data);
        all.Load();
        FillExportGeneration(all, 1);
        all.SaveResults();
    }
    ASSERT_EQ(ExportIsWhole(db), "");
    std::mt19937 random(17);
    const int kills = Rounds(30, 300);
    int previous = 1, replaced = 0;
    for (int i = 0; i < kills; ++i) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The child exports generation after generation until it is killed.
            try {
                TChildData data(db);
                data.LocateProject(1);
                TAllData all(&data);
                all.Load();
                for (int g = (i + 1) * 1000;; ++g) {
                    FillExportGeneration(all, g);
                    all.SaveResults();
                }
            } catch (...) {
                ::_exit(1);
            }
        }
        std::this_thread::sleep_for(
            std::chrono::microseconds(std::uniform_int_distribution<int>(2000, 250000)(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the exporter ended by itself: " << status;
        ASSERT_EQ(CheckDatabase(db), QString()) << "after " << i << " kills";
        ASSERT_EQ(ExportIsWhole(db), "") << "after " << i << " kills";
        const int now = ExportedGeneration(db);
        if (now != previous) ++replaced;
        previous = now;
    }
    std::printf("export: %d kills survived, %d of them after a new set was complete\n", kills, replaced);
}

} // namespace ostrel

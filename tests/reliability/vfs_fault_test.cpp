// Failing I/O under the engine, at every point of a write: each failure is a clear error, the file
// stays consistent (the old state or the new), and the program goes on afterwards.

#include "tests/reliability/fault_vfs.h"
#include "tests/reliability/reliability_support.h"

#include "data/all_data.h"
#include "data/child_data.h"
#include "data/seed.h"
#include "platform/db/connection.h"
#include "platform/db/errors.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace ostrel {

namespace {

const TFaultKind kKinds[] = {TFaultKind::Read, TFaultKind::Write, TFaultKind::Sync, TFaultKind::Lock};
const char* const kKindNames[] = {"read", "write", "sync", "lock"};

// Runs operation once per fault point of each kind (every point under OSTREL_DEEP, else up to
// shortPoints spread over the range); check looks at the file after each. Returns the points injected.
int ForEveryFaultPoint(const std::function<void()>& operation,
                       const std::function<void(const std::string&)>& check, int shortPoints) {
    faultvfs::Install();
    int injected = 0;
    for (int k = 0; k < 4; ++k) {
        faultvfs::Arm(kKinds[k], 0);
        operation();
        const int total = faultvfs::Count();
        const int points = Rounds(std::min(total, shortPoints), total);
        for (int p = 0; p < points; ++p) {
            const int n =
                points == total ? p + 1 : 1 + static_cast<int>(static_cast<long long>(p) * total / points);
            faultvfs::Arm(kKinds[k], n);
            std::string outcome = "no error";
            try {
                operation();
            } catch (const EDatabaseError& e) {
                outcome = e.Message.toStdString();
                EXPECT_FALSE(e.Message.isEmpty());
                EXPECT_EQ(e.Message.count(QLatin1Char('\n')), 0) << outcome;
            }
            faultvfs::Disarm();
            if (faultvfs::Fired()) ++injected;
            check(std::string(kKindNames[k]) + " fault " + std::to_string(n) + " of " +
                  std::to_string(total) + ": " + outcome);
            if (::testing::Test::HasFatalFailure()) return injected;
        }
    }
    faultvfs::Disarm();
    return injected;
}

} // namespace

TEST(IoFaults, AnnotationStoreIsAllOrNothingAndGoesOn) {
    faultvfs::Install();
    QTemporaryDir dir;
    const QString db = MakeDemo(dir.path());
    TConnection c;
    c.Open(db);
    StoreGeneration(c, 1);
    int generation = 1;
    const int injected = ForEveryFaultPoint([&] { StoreGeneration(c, ++generation); },
                                            [&](const std::string& what) {
                                                ASSERT_EQ(CheckDatabase(db), QString()) << what;
                                                ASSERT_EQ(StoreIsWhole(db), QString()) << what;
                                                // The same connection goes on working.
                                                ASSERT_NO_THROW(StoreGeneration(c, ++generation)) << what;
                                            },
                                            40);
    std::printf("annotation store: %d fault points injected\n", injected);
    EXPECT_GT(injected, 0);
}

TEST(IoFaults, InitDbForceKeepsTheOldFileOrMakesAWholeNewOne) {
    QTemporaryDir dir;
    const QString db = MakeDemo(dir.path());
    TCreateOptions force;
    force.Demo = true;
    force.Force = true;
    const int injected = ForEveryFaultPoint(
        [&] { CreateDatabase(db, force); },
        [&](const std::string& what) {
            ASSERT_TRUE(QFile::exists(db)) << what;
            ASSERT_EQ(CheckDatabase(db), QString()) << what;
            // Nothing of the file built aside is left.
            ASSERT_TRUE(QDir(dir.path())
                            .entryList({QStringLiteral("ostrel.mdb.tmp-*")}, QDir::Files | QDir::Hidden)
                            .isEmpty())
                << what;
        },
        10);
    std::printf("init-db: %d fault points injected\n", injected);
    EXPECT_GT(injected, 0);
}

TEST(IoFaults, AnExportIsAllOrNothingAndGoesOn) {
    faultvfs::Install();
    QTemporaryDir dir;
    const QString db = MakeDemo(dir.path());
    TChildData data(db);
    ASSERT_TRUE(data.LocateProject(1));
    TAllData all(&data);
    all.Load();
    int generation = 1, kept = 1;
    FillExportGeneration(all, generation);
    all.SaveResults();
    auto exportNext = [&] {
        FillExportGeneration(all, ++generation);
        all.SaveResults();
        kept = generation;
    };
    const int injected = ForEveryFaultPoint(
        exportNext,
        [&](const std::string& what) {
            ASSERT_EQ(CheckDatabase(db), QString()) << what;
            ASSERT_EQ(ExportIsWhole(db), "") << what;
            // The old set, or (a failure after the commit) the new.
            const int now = ExportedGeneration(db);
            ASSERT_TRUE(now == kept || now == generation) << what;
            ASSERT_NO_THROW(exportNext()) << what;
            ASSERT_EQ(ExportedGeneration(db), generation) << what;
        },
        12);
    std::printf("export: %d fault points injected\n", injected);
    EXPECT_GT(injected, 0);
}

} // namespace ostrel

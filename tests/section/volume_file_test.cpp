// The volume file's writing on the demo project: the bytes do not depend on how many threads compute
// the sections (they are written in order), and a cancel or a failure leaves no file behind, not even
// a scratch file. What the file holds is read back in the command's test.

#include "section/volume_file.h"

#include "data/child_data.h"
#include "model/worker_threads.h"
#include "section/project_loading.h"

#include "tests/support/demo_database.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

namespace ostrel {

namespace {

class VolumeFile : public ::testing::Test {
protected:
    void SetUp() override {
        Child = std::make_unique<TChildData>(Db.File());
        ASSERT_TRUE(Child->LocateProject(1));
        Project = LoadProject(*Child);
    }
    void Write(TModelKind kind, const TVolumeRange& range, const QString& file,
               const TVolumeProgress& progress, int threads) {
        WriteVolumeFiles(*Project.AllData, *Project.Conversion, kind, range, file, progress, threads);
    }
    QStringList Files() const {
        return QDir(Out.path()).entryList(QDir::Files | QDir::Hidden | QDir::System);
    }
    static QByteArray Read(const QString& file) {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    TDemoDatabase Db;
    std::unique_ptr<TChildData> Child;
    TLoadedProject Project;
    QTemporaryDir Out;
};

} // namespace

TEST_F(VolumeFile, TheBytesAreTheSameOnOneThreadAndOnMany) {
    for (const TModelKind kind : {TModelKind::RoofLarge, TModelKind::Floor}) {
        const TVolumeRange range{20, 60, 5};
        const QString one = Out.filePath(QStringLiteral("one.vti")),
                      many = Out.filePath(QStringLiteral("many.vti"));
        Write(kind, range, one, {}, 1);
        Write(kind, range, many, {}, 4);
        const QByteArray bytes = Read(one);
        ASSERT_FALSE(bytes.isEmpty());
        EXPECT_TRUE(bytes == Read(many));
        EXPECT_TRUE(Read(SeamsFileFor(one)) == Read(SeamsFileFor(many)));
    }
}

TEST_F(VolumeFile, ACancelOrAFailureLeavesNoFile) {
    const QString file = Out.filePath(QStringLiteral("volume.vti"));
    for (const int threads : {1, 4}) {
        std::size_t calls = 0;
        EXPECT_THROW(Write(
                         TModelKind::RoofMedium, {5, 40, 1}, file,
                         [&](std::size_t done, std::size_t) {
                             ++calls;
                             return done < 3;
                         },
                         threads),
                     EVolumeCancelled);
        EXPECT_EQ(calls, 3u) << "the export went on after the cancel";
        EXPECT_TRUE(Files().isEmpty()) << Files().join(QLatin1Char(' ')).toStdString();
    }
    // A target that cannot be written, and a range the Goto dialog does not offer.
    EXPECT_THROW(
        Write(TModelKind::Floor, {5, 10, 1}, Out.filePath(QStringLiteral("missing/volume.vti")), {}, 0),
        EVolumeError);
    EXPECT_THROW(Write(TModelKind::RoofLarge, {-10, 10, 1}, file, {}, 0), EVolumeError);
    EXPECT_TRUE(Files().isEmpty()) << Files().join(QLatin1Char(' ')).toStdString();
}

// The ordering the volume relies on: every index taken once, in order, from the slot its make filled,
// and no make after a take asked to stop.
TEST(ParallelInOrder, TakesInOrderFromTheSlotItsMakeFilled) {
    // Threads, and indices in flight (0: as many as threads).
    for (const auto& [threads, inFlight] : {std::pair{1, 0}, {3, 0}, {8, 0}, {3, 7}}) {
        constexpr std::size_t kCount = 200;
        const std::size_t tokens =
            inFlight > 0 ? static_cast<std::size_t>(inFlight) : static_cast<std::size_t>(threads);
        std::vector<std::size_t> held(tokens, kCount);
        std::vector<std::size_t> taken;
        std::atomic<std::size_t> made{0};
        const bool whole = ParallelInOrder(
            kCount, threads,
            [&](std::size_t k, std::size_t slot) {
                held[slot] = k;
                ++made;
            },
            [&](std::size_t k, std::size_t slot) {
                EXPECT_EQ(held[slot], k);
                taken.push_back(k);
                return k < 99;
            },
            static_cast<std::size_t>(inFlight));
        EXPECT_FALSE(whole);
        ASSERT_EQ(taken.size(), 100u) << threads;
        for (std::size_t k = 0; k < taken.size(); ++k)
            EXPECT_EQ(taken[k], k);
        EXPECT_LE(made.load(), 100u + tokens) << threads;
    }
}

} // namespace ostrel

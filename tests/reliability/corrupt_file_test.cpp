// Damaged copies of a demo database through every reading command: a result, or one clear line with
// status 2 or 3; never a crash, never a changed file.

#include "tests/reliability/reliability_support.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <random>

namespace ostrel {

namespace {

std::vector<QStringList> Commands(const QString& db) {
    const QStringList project = {QStringLiteral("--db"), db, QStringLiteral("--project"),
                                 QStringLiteral("#1")};
    return {
        {QStringLiteral("projects"), QStringLiteral("--db"), db},
        project + QStringList{QStringLiteral("--model"), QStringLiteral("floor")},
        project + QStringList{QStringLiteral("--model"), QStringLiteral("roof-large"),
                              QStringLiteral("--distance"), QStringLiteral("300")},
        project + QStringList{QStringLiteral("--model"), QStringLiteral("floor"),
                              QStringLiteral("--distance"), QStringLiteral("100"), QStringLiteral("--out"),
                              db + QStringLiteral(".png")},
    };
}

// Same order as the lists from Commands: the test pairs the two by index, so an entry added to one
// needs its partner at the same place in the other.
const char* const kNames[] = {"projects", "check", "compute", "render"};

} // namespace

TEST(CorruptFiles, EveryCommandGivesAResultOrOneClearLine) {
    QTemporaryDir dir;
    const QString demo = MakeDemo(dir.path());
    const QByteArray good = FileBytes(demo);
    // The first-page damage below picks offsets up to and including 4096, so the file needs at
    // least 4097 bytes for bytes[at] to stay in range.
    ASSERT_GT(good.size(), 4096);
    const QString db = dir.filePath(QStringLiteral("damaged.mdb"));
    // The fixed seed lets a failing file number be reproduced on the next run.
    std::mt19937 random(17);
    const int files = Rounds(16, 400);
    int tried = 0;
    int refused = 0;
    for (int i = 0; i < files; ++i) {
        QByteArray bytes = good;
        const int kind = i % 4;
        if (kind == 0) {
            // Cuts to a length from 0 to size - 1: the empty file is among the cases, the whole
            // one is not.
            bytes.truncate(std::uniform_int_distribution<int>(0, static_cast<int>(good.size()) - 1)(random));
        } else {
            // A few flipped bytes; every fourth file has them in the header and first page.
            const int limit = kind == 1 ? 4096 : static_cast<int>(good.size()) - 1;
            // One to five flips by file number: file 9 is kind 1 and gets 5, file 6 is kind 2 and
            // gets 2. Kind 1 starts at offset 16 to spare SQLite's 16-byte signature, so the
            // engine goes on to the damaged fields behind it.
            for (int n = 0; n < 1 + i % 5; ++n) {
                const int at = std::uniform_int_distribution<int>(kind == 1 ? 16 : 0, limit)(random);
                bytes[at] = static_cast<char>(bytes[at] ^ std::uniform_int_distribution<int>(1, 255)(random));
            }
        }
        // A log left by the round before could be applied to the new bytes and hide their damage.
        QFile::remove(db + QStringLiteral("-wal"));
        QFile::remove(db + QStringLiteral("-shm"));
        QFile f(db);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
        f.close();
        ++tried;
        const std::vector<QStringList> commands = Commands(db);
        for (std::size_t c = 0; c < commands.size(); ++c) {
            QStringList args = commands[c];
            args.prepend(QLatin1String(kNames[c]));
            const TProcessResult r = Ostrel(args);
            const std::string what =
                std::string(kNames[c]) + " on file " + std::to_string(i) + ": " + r.Err.toStdString();
            ASSERT_TRUE(r.Status == 0 || r.Status == 2 || r.Status == 3) << what << " status " << r.Status;
            if (r.Status != 0) {
                // check prints the data check's own message on standard output, as when it passes.
                if (c == 1 && r.Status == 3)
                    EXPECT_EQ(r.Out.count(QLatin1Char('\n')), 1) << what << r.Out.toStdString();
                else
                    EXPECT_TRUE(OneClearLine(r)) << what;
                // Counts runs, not files: one file can add up to four.
                ++refused;
            }
            // Checked after each command, so the next one starts from the same damaged bytes.
            ASSERT_EQ(FileBytes(db), bytes) << what;
        }
    }
    std::printf("corrupt files: %d tried, %d runs refused them with a message\n", tried, refused);
}

} // namespace ostrel

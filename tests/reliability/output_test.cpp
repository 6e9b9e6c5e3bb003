// Output of the subcommands: every write error is an exit status and a message, and --out never
// replaces what is not a regular file.

#include "tests/reliability/reliability_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fcntl.h>
#include <thread>
#include <unistd.h>

namespace ostrel {

namespace {

class OutputTest : public ::testing::Test {
protected:
    void SetUp() override { Db = MakeDemo(Dir.path()); }
    QStringList Compute(const QStringList& more = {}) const {
        return QStringList{
                   QStringLiteral("compute"),   QStringLiteral("--db"),       Db,
                   QStringLiteral("--project"), QStringLiteral("#1"),         QStringLiteral("--model"),
                   QStringLiteral("floor"),     QStringLiteral("--distance"), QStringLiteral("100")} +
               more;
    }
    QTemporaryDir Dir;
    QString Db;
};

bool IsCharDevice(const char* path) {
    struct stat st {};
    return ::stat(path, &st) == 0 && S_ISCHR(st.st_mode);
}

} // namespace

TEST_F(OutputTest, FullDiskIsAnErrorOnStandardOutputAndInAFile) {
    ASSERT_TRUE(IsCharDevice("/dev/full"));
    const QStringList renderArgs = {
        QStringLiteral("render"),    QStringLiteral("--db"),       Db,
        QStringLiteral("--project"), QStringLiteral("#1"),         QStringLiteral("--model"),
        QStringLiteral("floor"),     QStringLiteral("--distance"), QStringLiteral("100"),
        QStringLiteral("--out"),     QStringLiteral("/dev/full")};
    struct TCase {
        const char* name;
        QStringList args;
        QString stdoutFile;
    } cases[] = {
        {"compute to standard output", Compute(), QStringLiteral("/dev/full")},
        {"sweep to standard output", Compute({QStringLiteral("--to"), QStringLiteral("120")}),
         QStringLiteral("/dev/full")},
        {"compute --out", Compute({QStringLiteral("--out"), QStringLiteral("/dev/full")}), QString()},
        {"projects", {QStringLiteral("projects"), QStringLiteral("--db"), Db}, QStringLiteral("/dev/full")},
        {"check",
         {QStringLiteral("check"), QStringLiteral("--db"), Db, QStringLiteral("--project"),
          QStringLiteral("#1"), QStringLiteral("--model"), QStringLiteral("floor")},
         QStringLiteral("/dev/full")},
        {"help", {QStringLiteral("--help")}, QStringLiteral("/dev/full")},
        {"render --out", renderArgs, QString()},
    };
    for (const TCase& c : cases) {
        const TProcessResult r = Ostrel(c.args, c.stdoutFile);
        EXPECT_EQ(r.Status, 2) << c.name << ": " << r.Err.toStdString();
        if (c.args.front() != QLatin1String("--help")) {
            EXPECT_TRUE(r.Err.contains(QLatin1String("disk full"))) << c.name << ": " << r.Err.toStdString();
        }
    }
    // The device is written to, never replaced by a regular file.
    EXPECT_TRUE(IsCharDevice("/dev/full"));
}

TEST_F(OutputTest, OutOntoAPipeWritesThroughIt) {
    const QString fifo = Dir.filePath(QStringLiteral("pipe"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QByteArray received;
    std::thread reader([&] {
        const int fd = ::open(QFile::encodeName(fifo).constData(), O_RDONLY);
        char buffer[65536];
        ssize_t n = 0;
        while (fd >= 0 && (n = ::read(fd, buffer, sizeof buffer)) > 0)
            received.append(buffer, static_cast<int>(n));
        if (fd >= 0) ::close(fd);
    });
    const TProcessResult r = Ostrel(Compute({QStringLiteral("--out"), fifo}));
    reader.join();
    EXPECT_EQ(r.Status, 0) << r.Err.toStdString();
    EXPECT_TRUE(received.startsWith("x,z,Stress,Shear,Gas\n"));
    EXPECT_GT(received.count('\n'), 100);
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(fifo).constData(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    // Nothing was left beside it.
    EXPECT_EQ(QDir(Dir.path()).entryList(QDir::Files | QDir::System).filter(QStringLiteral("pipe")).size(),
              1);
}

TEST_F(OutputTest, RegularFileIsReplacedWholeOrNotAtAll) {
    const QString out = Dir.filePath(QStringLiteral("cells.csv"));
    QFile f(out);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("old\n");
    f.close();
    ASSERT_TRUE(f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup));
    // A failing sweep (a distance beyond the panel is refused before any work) leaves the old file.
    EXPECT_EQ(Ostrel(Compute({QStringLiteral("--to"), QStringLiteral("99999"), QStringLiteral("--out"), out}))
                  .Status,
              2);
    EXPECT_EQ(FileBytes(out), QByteArray("old\n"));
    const TProcessResult r = Ostrel(Compute({QStringLiteral("--out"), out}));
    EXPECT_EQ(r.Status, 0) << r.Err.toStdString();
    EXPECT_TRUE(FileBytes(out).startsWith("x,z,Stress"));
    EXPECT_EQ(QFileInfo(out).permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup),
              QFileDevice::ReadGroup);
    EXPECT_EQ(QDir(Dir.path()).entryList({QStringLiteral("cells.csv*")}, QDir::Files).size(), 1);
    // Onto a folder: said so, and the folder stays.
    const TProcessResult folder = Ostrel(Compute({QStringLiteral("--out"), Dir.path()}));
    EXPECT_EQ(folder.Status, 2);
    EXPECT_TRUE(folder.Err.contains(QLatin1String("folder"))) << folder.Err.toStdString();
}

TEST(ExitCodes, HelpAndReadmeDocumentThem) {
    const TProcessResult help = Ostrel({QStringLiteral("--help")});
    EXPECT_EQ(help.Status, 0);
    QFile readme(QStringLiteral(OSTREL_FIXTURES "/../../README.md"));
    ASSERT_TRUE(readme.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(readme.readAll());
    for (const QString& doc : {help.Out, text})
        for (const char* line : {"0", "1", "2", "3"})
            EXPECT_TRUE(doc.contains(
                QRegularExpression(QStringLiteral("(^|\\n)[| ]*%1 +[| ]*\\w").arg(QLatin1String(line)))))
                << line;
    const TProcessResult folder = Ostrel({QStringLiteral("init-db"), QStringLiteral("/tmp")});
    EXPECT_EQ(folder.Status, 2);
    EXPECT_TRUE(folder.Err.contains(QLatin1String("is a folder"))) << folder.Err.toStdString();
}

} // namespace ostrel

// Output of the subcommands: every write error is an exit status and a message (a reader that went
// away: the status alone), and --out never replaces what is not a regular file.

#include "tests/reliability/reliability_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTemporaryFile>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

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

// Runs the program as a shell would in "ostrel ... | head -n 1": standard output a pipe whose reader
// closes it after the first line (or, with firstLine null, before the first byte), SIGPIPE at its
// default. Status 128 + N for death by signal N.
TProcessResult OstrelIntoShortPipe(const QStringList& args, QByteArray* firstLine = nullptr) {
    int pipeEnds[2];
    if (::pipe2(pipeEnds, O_CLOEXEC) != 0) return {};
    if (firstLine == nullptr) ::close(pipeEnds[0]);
    QTemporaryFile err;
    if (!err.open()) return {};
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_adddup2(&files, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&files, err.handle(), STDERR_FILENO);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t pipeSignal;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    posix_spawnattr_setsigdefault(&attributes, &pipeSignal);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
    std::vector<QByteArray> words{QByteArray(OSTREL_EXE)};
    for (const QString& a : args)
        words.push_back(a.toLocal8Bit());
    std::vector<char*> argv;
    for (QByteArray& w : words)
        argv.push_back(w.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, OSTREL_EXE, &files, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&files);
    ::close(pipeEnds[1]);
    if (firstLine != nullptr) {
        char c = 0;
        while (::read(pipeEnds[0], &c, 1) == 1) {
            firstLine->append(c);
            if (c == '\n') break;
        }
        ::close(pipeEnds[0]);
    }
    TProcessResult r;
    int status = 0;
    if (spawned != 0 || ::waitpid(pid, &status, 0) != pid) return r;
    r.Status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    r.Err = QString::fromUtf8(FileBytes(err.fileName()));
    return r;
}

} // namespace

// A reader that stops reading (head, a pager that quits) ends the program without a message: exit
// status 2, nothing on standard error, whether it left before the first byte or in the middle.
TEST_F(OutputTest, AClosedPipeEndsTheProgramQuietly) {
    const QStringList floor = {QStringLiteral("--db"),       Db,
                               QStringLiteral("--project"),  QStringLiteral("#1"),
                               QStringLiteral("--model"),    QStringLiteral("floor"),
                               QStringLiteral("--distance"), QStringLiteral("100")};
    const struct {
        const char* Name;
        QStringList Args;
    } cases[] = {
        {"compute", Compute()},
        {"compute --out -", Compute({QStringLiteral("--out"), QStringLiteral("-")})},
        {"export --csv -", QStringList{QStringLiteral("export")} + floor +
                               QStringList{QStringLiteral("--csv"), QStringLiteral("-")}},
        {"render --out -", QStringList{QStringLiteral("render")} + floor +
                               QStringList{QStringLiteral("--out"), QStringLiteral("-")}},
        {"sweep --out -", QStringList{QStringLiteral("sweep")} + floor +
                              QStringList{QStringLiteral("--vary"), QStringLiteral("width=200"),
                                          QStringLiteral("--out"), QStringLiteral("-")}},
        {"projects", {QStringLiteral("projects"), QStringLiteral("--db"), Db}},
        {"help", {QStringLiteral("--help")}},
    };
    for (const auto& c : cases) {
        const TProcessResult r = OstrelIntoShortPipe(c.Args);
        EXPECT_EQ(r.Status, 2) << c.Name;
        EXPECT_EQ(r.Err.toStdString(), "") << c.Name;
    }
    // In the middle of a long animation, far more than the pipe holds.
    QByteArray header;
    const TProcessResult r =
        OstrelIntoShortPipe(Compute({QStringLiteral("--to"), QStringLiteral("400")}), &header);
    EXPECT_EQ(header, QByteArray("Distance,x,z,Stress,Shear,Gas\n"));
    EXPECT_EQ(r.Status, 2);
    EXPECT_EQ(r.Err.toStdString(), "");
}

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

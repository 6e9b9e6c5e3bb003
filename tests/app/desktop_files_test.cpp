// Files as on every desktop: Open Database (an existing file or a new one), the recent list, files
// dropped on the main window, and the end of a session by a signal.

#include "app/desktop.h"
#include "app/main_form.h"
#include "app/project_lock.h"
#include "app/settings.h"
#include "data/string_table.h"
#include "desktop_fixture.h"
#include "placeholder_child_form.h"
#include "platform/ui/dialog_runner.h"

#include <QApplication>
#include <QDropEvent>
#include <QFileDialog>
#include <QMdiArea>
#include <QMenu>
#include <QMimeData>
#include <QProcess>
#include <QSettings>
#include <QTest>
#include <QUrl>

#include <csignal>

namespace ostrel {

using namespace ui;

namespace {

class DesktopFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        IsolateSettings(Dir);
        First = MakeDatabase(QStringLiteral("first.mdb"));
        Second = MakeDatabase(QStringLiteral("second.mdb"));
    }
    QString MakeDatabase(const QString& name) {
        const QString file = Dir.filePath(name);
        TCreateOptions options;
        options.Demo = true;
        CreateDatabase(file, options);
        return file;
    }
    TMainForm& Main() { return *Running.Desktop()->MainForm; }
    bool OpenDemo() {
        Running.Desktop()->MainData->PROJECTTbl->Locate(QStringLiteral("Project Name"), DemoProjectName());
        return Main().OpenProject(DemoProjectName());
    }
    void UsePlaceholders() {
        Main().ProjectWindowFactory = [](const QString& file) {
            return std::make_unique<TPlaceholderChildForm>(file);
        };
    }
    // Runs Open Database, choosing file in its dialog and answering every question with answer.
    std::vector<TMessageRequest> OpenFromMenu(const QString& file, int answer = mrYes) {
        TScopedAnswerer answers([answer](const TMessageRequest&) { return answer; },
                                [file](QDialog& d) {
                                    auto* chooser = qobject_cast<QFileDialog*>(&d);
                                    EXPECT_NE(chooser, nullptr);
                                    if (!chooser) return int(mrCancel);
                                    chooser->selectFile(file);
                                    return int(mrOk);
                                });
        Main().Action(QStringLiteral("FileOpenDatabase"))->trigger();
        QApplication::processEvents();
        return answers.Messages();
    }
    void Drop(const QString& file) {
        auto* data = new QMimeData;
        data->setUrls({QUrl::fromLocalFile(file)});
        const QPointF at = QPointF(Main().rect().center());
        QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&Main(), &enter);
        EXPECT_TRUE(enter.isAccepted()) << file.toStdString();
        QDropEvent drop(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&Main(), &drop);
        delete data;
        // The drop is handled once the drag has ended, and a database opens after that.
        QApplication::processEvents();
        QApplication::processEvents();
    }

    QTemporaryDir Dir;
    QString First, Second;
    TRunningDesktop Running;
};

TEST_F(DesktopFilesTest, OpenDatabaseClosesTheProjectsReleasesTheirLocksAndListsTheFileFirst) {
    ASSERT_TRUE(Running.Start(First));
    Main().show();
    ASSERT_TRUE(OpenDemo());
    EXPECT_EQ(TProjectLock::HoldersBeside(First).size(), 1);
    EXPECT_TRUE(OpenFromMenu(Second).empty());
    EXPECT_EQ(Main().DatabaseFileName(), Second);
    EXPECT_TRUE(Main().isVisible());
    EXPECT_EQ(Main().ProjectWindowCount(), 0);
    EXPECT_TRUE(TProjectLock::HoldersBeside(First).isEmpty());
    EXPECT_EQ(RecentDatabases(), (QStringList{Second, First}));
    // The file open now needs no opening; the one before is a click away.
    const QList<QAction*> recent = Main().RecentMenu()->actions();
    ASSERT_EQ(recent.size(), 2);
    EXPECT_FALSE(recent[0]->isEnabled());
    EXPECT_TRUE(recent[1]->isEnabled());
    recent[1]->trigger();
    QApplication::processEvents();
    EXPECT_EQ(Main().DatabaseFileName(), First);
    EXPECT_EQ(RecentDatabases(), (QStringList{First, Second}));
}

TEST_F(DesktopFilesTest, ABusyWindowKeepsItsDatabaseOpenAndSaysWhy) {
    ASSERT_TRUE(Running.Start(First));
    UsePlaceholders();
    ASSERT_TRUE(OpenDemo());
    dynamic_cast<TPlaceholderChildForm*>(Main().ActiveProjectWindow())->Busy = true;
    const std::vector<TMessageRequest> told = OpenFromMenu(Second, mrOk);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].Text, GetStringTableText(6106, false));
    EXPECT_EQ(Main().DatabaseFileName(), First);
    EXPECT_EQ(Main().ProjectWindowCount(), 1);
    dynamic_cast<TPlaceholderChildForm*>(Main().ActiveProjectWindow())->Busy = false;
}

TEST_F(DesktopFilesTest, ANameThatDoesNotExistIsCreatedOnlyWhenTheUserSaysYes) {
    ASSERT_TRUE(Running.Start(First));
    const QString fresh = Dir.filePath(QStringLiteral("fresh"));
    EXPECT_EQ(OpenFromMenu(fresh, mrNo).size(), 1u);
    EXPECT_FALSE(QFileInfo::exists(fresh + QStringLiteral(".mdb")));
    EXPECT_EQ(Main().DatabaseFileName(), First);
    EXPECT_EQ(OpenFromMenu(fresh, mrYes).size(), 1u);
    EXPECT_EQ(Main().DatabaseFileName(), fresh + QStringLiteral(".mdb"));
    EXPECT_EQ(Running.Desktop()->MainData->PROJECTTbl->RecordCount(), 0);
}

TEST_F(DesktopFilesTest, DroppedFilesOpenByWhatTheyHold) {
    ASSERT_TRUE(Running.Start(First));
    UsePlaceholders();
    Main().show();
    const auto write = [&](const char* name, const QByteArray& content) {
        QFile f(Dir.filePath(QLatin1String(name)));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
        return f.fileName();
    };
    const QString las = write("log.las", "~Version\n VERS. 2.0 :\n");
    const QString letter = write("letter.txt", "not a log\n");
    {
        TScopedAnswerer answers([](const TMessageRequest&) { return int(mrOk); });
        Drop(las); // no project to import into
        Drop(letter);
        ASSERT_EQ(answers.Messages().size(), 2u);
        EXPECT_EQ(answers.Messages()[0].Text, GetStringTableText(6323, false));
        EXPECT_TRUE(answers.Messages()[1].Text.contains(QStringLiteral("letter.txt")));
    }
    ASSERT_TRUE(OpenDemo());
    Drop(las);
    EXPECT_EQ(dynamic_cast<TPlaceholderChildForm*>(Main().ActiveProjectWindow())->ImportedLas,
              QStringList{las});
    // A database, whatever its name ends in.
    const QString renamed = Dir.filePath(QStringLiteral("second.copy"));
    ASSERT_TRUE(QFile::copy(Second, renamed));
    Drop(renamed);
    EXPECT_EQ(Main().DatabaseFileName(), renamed);
}

// The keys of every other desktop program beside the old ones: Ctrl+W closes the project window in
// front (no key taken twice by the window's frame), Ctrl+Q ends the program.
TEST_F(DesktopFilesTest, CtrlWClosesTheWindowAndCtrlQExits) {
    ASSERT_TRUE(Running.Start(First));
    UsePlaceholders();
    Main().show();
    QApplication::setActiveWindow(&Main());
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Main()));
    ASSERT_TRUE(OpenDemo());
    QTest::keyClick(&Main(), Qt::Key_W, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_EQ(Main().ProjectWindowCount(), 0);
    QTest::keyClick(&Main(), Qt::Key_Q, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_FALSE(Main().isVisible());
}

// Starts the desktop program of the signal tests on file, settings in config, and waits for it to say
// it is ready.
void StartSessionHelper(QProcess& program, const QString& file, const QString& config,
                        const QStringList& more = {}) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
    env.insert(QStringLiteral("HOME"), QFileInfo(file).absolutePath());
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(OSTREL_SESSION_HELPER), QStringList{file} + more);
    ASSERT_TRUE(program.waitForReadyRead(60000)) << program.readAllStandardError().toStdString();
    EXPECT_EQ(program.readAllStandardOutput().trimmed(), QByteArray("ready"));
}

// Ends the program with signal and checks that it ended as it should: normally, no lock left.
void EndWith(QProcess& program, const QString& file, int signal) {
    ASSERT_EQ(TProjectLock::HoldersBeside(file).size(), 1);
    ::kill(static_cast<pid_t>(program.processId()), signal);
    ASSERT_TRUE(program.waitForFinished(60000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << signal;
    EXPECT_EQ(program.exitCode(), 128 + signal) << program.readAllStandardError().toStdString();
    EXPECT_TRUE(TProjectLock::HoldersBeside(file).isEmpty()) << signal;
    EXPECT_TRUE(QDir(QFileInfo(file).absolutePath())
                    .entryList({QStringLiteral("*.lock")}, QDir::Files | QDir::Hidden)
                    .isEmpty())
        << signal;
}

// The program as the session ends it: a signal to the running desktop program with a project open.
TEST(SessionEndTest, SigtermStoresTheSettingsAndLeavesNoLock) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("ostrel.mdb"));
    TCreateOptions options;
    options.Demo = true;
    CreateDatabase(file, options);
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        const QString config = dir.filePath(QStringLiteral("config%1").arg(signal));
        QProcess program;
        StartSessionHelper(program, file, config);
        ASSERT_FALSE(HasFatalFailure());
        EndWith(program, file, signal);
        ASSERT_FALSE(HasFatalFailure());
        const QSettings stored(config + QStringLiteral("/Velmora/Ostrel.conf"), QSettings::IniFormat);
        EXPECT_FALSE(stored.value(QStringLiteral("1.0/MainWindowGeometry")).toByteArray().isEmpty())
            << signal;
        EXPECT_EQ(stored.value(QStringLiteral("1.0/RecentDatabases")).toStringList(), QStringList{file});
        // The project window stored the section it showed, as it does when it closes.
        bool shown = false;
        for (const QString& key : stored.allKeys())
            shown = shown || key.endsWith(QStringLiteral("/Distance"));
        EXPECT_TRUE(shown) << stored.allKeys().join(QLatin1Char(' ')).toStdString();
    }
}

// A log row typed into the open project data dialog, its base still in the cell editor: the rules
// decide whether it reaches the file when the session ends; either way the program ends as it should.
TEST(SessionEndTest, ARowTypedIntoTheDataDialogIsStoredWhereItsRulesAcceptIt) {
    const struct {
        const char* To;
        int Stored;
    } cases[] = {{"1010", 1}, {"990", 0}}; // a base above the top is refused
    for (const auto& c : cases) {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("ostrel.mdb"));
        TCreateOptions options;
        options.Demo = true;
        CreateDatabase(file, options);
        QProcess program;
        StartSessionHelper(program, file, dir.filePath(QStringLiteral("config")),
                           {QStringLiteral("1000"), QLatin1String(c.To)});
        ASSERT_FALSE(HasFatalFailure()) << c.To;
        EndWith(program, file, SIGTERM);
        ASSERT_FALSE(HasFatalFailure()) << c.To;
        TConnection connection;
        connection.Open(file);
        TStatement rows(connection,
                        QStringLiteral("SELECT [Depth To] FROM LITHOLOGY WHERE [Depth From] = 1000"));
        int stored = 0;
        while (rows.Step()) {
            ++stored;
            EXPECT_EQ(rows.Column(0).toDouble(), 1010.0);
        }
        EXPECT_EQ(stored, c.Stored) << c.To;
    }
}

} // namespace

} // namespace ostrel

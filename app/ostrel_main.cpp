#include "app/ostrel_main.h"

#include "app/cli/command_output.h"
#include "app/cli/subcommands.h"
#include "platform/db/connection.h"
#include "platform/db/errors.h"

#include <QCoreApplication>
#include <QFileInfo>
#ifdef OSTREL_WITH_GUI
#include "app/desktop.h"

#include <QGuiApplication>
#endif

#include <csignal>
#include <exception>
#include <memory>
#include <new>

namespace ostrel {

namespace {

int RunDesktop(int argc, char** argv, const QString& databaseFile = QString());

// A lone argument naming a database (by its ending, a path, or an existing file that is no subcommand's
// name) starts the desktop program on it, as a file manager does; anything else is read as a
// subcommand, so a mistyped one stays an error.
bool IsDatabaseArgument(const QStringList& args) {
    if (args.size() != 1 || args.front().startsWith(QLatin1Char('-'))) return false;
    const QString& a = args.front();
    if (a == QLatin1String("help") || FindSubcommand(a) != nullptr) return false;
    return a.endsWith(QLatin1String(".mdb"), Qt::CaseInsensitive) || a.contains(QLatin1Char('/')) ||
           QFileInfo(a).isFile();
}

// Standard output flushed at the end of a text the program prints without a subcommand.
int PrintAndFlush(const QString& text) {
    PrintLine(stdout, text);
    return std::fflush(stdout) == 0 ? 0 : 2;
}

// A usage error before any subcommand runs: one line, exit status 2.
int Refuse(const QString& command, const QString& message) {
    PrintLine(stderr,
              (command.isEmpty() ? QStringLiteral("ostrel: ") : QStringLiteral("ostrel %1: ").arg(command)) +
                  message);
    return 2;
}

} // namespace

int OstrelMain(int argc, char** argv) {
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args.append(QString::fromLocal8Bit(argv[i]));
    if (args.isEmpty()) return RunDesktop(argc, argv);
    if (IsDatabaseArgument(args)) return RunDesktop(argc, argv, args.front());
    // A reader that goes away shows as EPIPE rather than as death by signal, so that even the help
    // ends with our exit status.
    std::signal(SIGPIPE, SIG_IGN);
    const QString sub = args.takeFirst();
    if (sub == QLatin1String("--help") || sub == QLatin1String("-h") ||
        (sub == QLatin1String("help") && args.isEmpty()))
        return PrintAndFlush(OverviewHelp());
    if (sub == QLatin1String("--version")) return PrintAndFlush(VersionText());
    if (sub == QLatin1String("help")) {
        const TSubcommand* described = args.size() == 1 ? FindSubcommand(args.front()) : nullptr;
        if (described != nullptr) return PrintAndFlush(SubcommandHelp(*described));
        return Refuse(QStringLiteral("help"),
                      args.size() == 1
                          ? QStringLiteral("unknown subcommand '%1' (see ostrel --help)").arg(args.front())
                          : QStringLiteral("expected one SUBCOMMAND (see ostrel --help)"));
    }
    const TSubcommand* subcommand = FindSubcommand(sub);
    if (subcommand == nullptr)
        return Refuse(QString(),
                      sub.startsWith(QLatin1Char('-'))
                          ? QStringLiteral("unknown option %1 (see ostrel --help)").arg(sub)
                          : QStringLiteral("unknown subcommand '%1' (see ostrel --help)").arg(sub));
    std::unique_ptr<QCoreApplication> core;
#ifdef OSTREL_WITH_GUI
    // Pictures need fonts and the palette; without a display they are drawn off screen.
    if (sub == QLatin1String("render")) {
        // Qt's notice about a missing runtime directory is no error of ours; errors stay one line.
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& message) {
            if (type == QtWarningMsg && message.startsWith(QLatin1String("QStandardPaths: "))) return;
            std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
        });
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
            qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        core = std::make_unique<QGuiApplication>(argc, argv);
    }
#endif
    if (!core) core = std::make_unique<QCoreApplication>(argc, argv);
    const QByteArray name = sub.toUtf8();
    // A writer of the desktop program (its data dialog) may hold the file for minutes: a command says
    // who holds it after a short wait, instead of waiting long and silently.
    SetBusyTimeout(1500);
    try {
        const int status = RunSubcommand(*subcommand, args);
        FlushStandardOutput();
        return status;
    } catch (const EOutputClosed&) {
        return 2;
    } catch (const ECommandError& e) {
        std::fprintf(stderr, "ostrel %s: %s\n", name.constData(), e.what());
        return 2;
    } catch (const EDatabaseError& e) {
        // The file failed under the command (full disk, lost lock, damage found on the way).
        std::fprintf(stderr, "ostrel %s: %s\n", name.constData(), e.Message.toUtf8().constData());
        return 2;
    } catch (const std::bad_alloc&) {
        std::fprintf(stderr, "ostrel %s: internal fault: out of memory\n", name.constData());
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "ostrel %s: internal fault: %s\n", name.constData(), e.what());
        return 1;
    }
}

namespace {

int RunDesktop(int argc, char** argv, const QString& databaseFile) {
#ifdef OSTREL_WITH_GUI
    // Over ssh without X, Qt would abort with its plugin message: say what works instead.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        return Refuse(QString(), QStringLiteral("no display to show the desktop program on (DISPLAY and "
                                                "WAYLAND_DISPLAY are not set); the subcommands work "
                                                "without one, see ostrel --help"));
    return RunDesktopProgram(argc, argv, databaseFile);
#else
    // A build without the desktop layers lists the projects of the database instead.
    QCoreApplication core(argc, argv);
    try {
        return RunSubcommand(ProjectsSubcommand(), databaseFile.isEmpty()
                                                       ? QStringList{}
                                                       : QStringList{QStringLiteral("--db"), databaseFile});
    } catch (const std::exception& e) {
        std::fprintf(stderr, "ostrel: %s\n", e.what());
        return 1;
    }
#endif
}

} // namespace

} // namespace ostrel

#include "app/command_output.h"
#include "app/commands.h"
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

TCommandArgs::TCommandArgs(const QStringList& args, const QStringList& valueOptions,
                           const QStringList& flags) {
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (valueOptions.contains(a)) {
            if (i + 1 >= args.size()) throw ECommandError(QStringLiteral("option %1 needs a value").arg(a));
            Values.insert(a, args[++i]);
        } else if (flags.contains(a)) {
            Flags.append(a);
        } else if (a.startsWith(QLatin1String("--"))) {
            throw ECommandError(QStringLiteral("unknown option %1").arg(a));
        } else {
            Positional.append(a);
        }
    }
}

void PrintLine(std::FILE* out, const QString& line) {
    const QByteArray bytes = line.toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), out);
    std::fputc('\n', out);
}

namespace {

const char* const kUsage =
    "usage: ostrel [SUBCOMMAND [OPTIONS] | FILE.mdb]\n"
    "Without a subcommand the desktop program starts on ./ostrel.mdb (offering to create it when it is\n"
    "missing), or on FILE.mdb.\n"
    "Subcommands:\n"
    "  init-db FILE [--demo] [--force]   create a new database (with --demo: and a demo project)\n"
    "  projects [--db FILE]              list the projects: ID, name, mine, bore\n"
    "  check --db FILE --project NAME --model MODEL\n"
    "                                    check that the model can run on the project's log\n"
    "  compute --db FILE --project NAME --model MODEL --distance D [--to D2 --step S]\n"
    "          [--what cells|profile|load|seams] [--out FILE]\n"
    "                                    compute a section and write CSV\n"
    "  render --db FILE --project NAME --model MODEL --distance D [--view vertical|horizontal]\n"
    "         [--zoom PERCENT] --out FILE.png|.svg|.pdf\n"
    "                                    compute a section and write its picture\n"
    "  export --db FILE --project NAME --model MODEL --distance D [--csv FILE]\n"
    "                                    compute a section and export its results into the database\n"
    "  import-las --db FILE --project NAME --file LOG.las [--curve NAME] [--tolerance V]\n"
    "             [--min-thickness M] [--from D] [--to D] [--dry-run]\n"
    "                                    replace the lithology by the sonic curve of a LAS log\n"
    "  sweep --db FILE --project NAME --model MODEL --distance D --vary NAME=FROM:TO:STEP [--out FILE]\n"
    "                                    compute the section for a series of design values (in memory)\n"
    "MODEL is floor, roof-medium or roof-large; NAME is a project name or #ID.\n"
    "ostrel SUBCOMMAND --help describes one subcommand.\n"
    "Exit status (every error is one line on standard error):\n"
    "  0  done\n"
    "  1  internal fault of the program\n"
    "  2  bad input or file: a wrong option, a missing, damaged or unwritable file, a value out of range\n"
    "  3  the data check failed: the model cannot compute the project's data\n";

int RunDesktop(int argc, char** argv, const QString& databaseFile = QString());

// A lone argument naming a database (by its ending, a path, or an existing file that is no subcommand's
// name) starts the desktop program on it, as a file manager does; anything else is read as a
// subcommand, so a mistyped one stays an error.
bool IsDatabaseArgument(const QStringList& args) {
    static const QStringList subcommands{QStringLiteral("help"),     QStringLiteral("init-db"),
                                         QStringLiteral("projects"), QStringLiteral("check"),
                                         QStringLiteral("compute"),  QStringLiteral("render"),
                                         QStringLiteral("export")};
    if (args.size() != 1 || args.front().startsWith(QLatin1Char('-'))) return false;
    const QString& a = args.front();
    if (subcommands.contains(a)) return false;
    return a.endsWith(QLatin1String(".mdb"), Qt::CaseInsensitive) || a.contains(QLatin1Char('/')) ||
           QFileInfo(a).isFile();
}

} // namespace

int OstrelMain(int argc, char** argv) {
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args.append(QString::fromLocal8Bit(argv[i]));
    if (args.isEmpty()) return RunDesktop(argc, argv);
    if (IsDatabaseArgument(args)) return RunDesktop(argc, argv, args.front());
    const QString sub = args.takeFirst();
    if (sub == QLatin1String("--help") || sub == QLatin1String("-h") || sub == QLatin1String("help")) {
        std::fputs(kUsage, stdout);
        return std::fflush(stdout) == 0 ? 0 : 2;
    }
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
    // A reader that goes away is a write error with a message, not a silent death by signal.
    std::signal(SIGPIPE, SIG_IGN);
    const QByteArray name = sub.toUtf8();
    try {
        int status = 0;
        if (sub == QLatin1String("init-db"))
            status = CmdInitDb(args);
        else if (sub == QLatin1String("projects"))
            status = CmdProjects(args);
        else if (sub == QLatin1String("check"))
            status = CmdCheck(args);
        else if (sub == QLatin1String("compute"))
            status = CmdCompute(args);
        else if (sub == QLatin1String("render"))
            status = CmdRender(args);
        else if (sub == QLatin1String("export"))
            status = CmdExport(args);
        else if (sub == QLatin1String("import-las"))
            status = CmdImportLas(args);
        else if (sub == QLatin1String("sweep"))
            status = CmdSweep(args);
        else
            throw ECommandError(QStringLiteral("unknown subcommand '%1' (see ostrel --help)").arg(sub));
        FlushStandardOutput();
        return status;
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
    return RunDesktopProgram(argc, argv, databaseFile);
#else
    // A build without the desktop layers lists the projects of the database instead.
    QCoreApplication core(argc, argv);
    try {
        return CmdProjects(databaseFile.isEmpty() ? QStringList{}
                                                  : QStringList{QStringLiteral("--db"), databaseFile});
    } catch (const std::exception& e) {
        std::fprintf(stderr, "ostrel: %s\n", e.what());
        return 1;
    }
#endif
}

} // namespace

} // namespace ostrel

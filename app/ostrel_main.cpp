#include "app/commands.h"

#include <QCoreApplication>
#include <QFileInfo>
#ifdef OSTREL_WITH_GUI
#include "app/desktop.h"

#include <QGuiApplication>
#endif

#include <exception>
#include <memory>

TCommandArgs::TCommandArgs(const QStringList& args, const QStringList& valueOptions, const QStringList& flags) {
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
    "          [--what cells|profile|load] [--out FILE]\n"
    "                                    compute a section and write CSV\n"
    "  render --db FILE --project NAME --model MODEL --distance D [--view vertical|horizontal]\n"
    "         [--zoom PERCENT] --out FILE.png|.svg|.pdf\n"
    "                                    compute a section and write its picture\n"
    "  export --db FILE --project NAME --model MODEL --distance D [--csv FILE]\n"
    "                                    compute a section and export its results into the database\n"
    "  import-las --db FILE --project NAME --file LOG.las [--curve NAME] [--tolerance V]\n"
    "             [--min-thickness M] [--from D] [--to D] [--dry-run]\n"
    "                                    replace the lithology by the sonic curve of a LAS log\n"
    "MODEL is floor, roof-medium or roof-large; NAME is a project name or #ID.\n"
    "ostrel SUBCOMMAND --help describes one subcommand.\n";

int RunDesktop(int argc, char** argv, const QString& databaseFile = QString());

// A lone argument naming a database (by its ending, a path, or an existing file that is no subcommand's
// name) starts the desktop program on it, as a file manager does; anything else is read as a
// subcommand, so a mistyped one stays an error.
bool IsDatabaseArgument(const QStringList& args) {
    static const QStringList subcommands{QStringLiteral("help"),    QStringLiteral("init-db"),
                                         QStringLiteral("projects"), QStringLiteral("check"),
                                         QStringLiteral("compute"), QStringLiteral("render"),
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
    for (int i = 1; i < argc; ++i) args.append(QString::fromLocal8Bit(argv[i]));
    if (args.isEmpty()) return RunDesktop(argc, argv);
    if (IsDatabaseArgument(args)) return RunDesktop(argc, argv, args.front());
    const QString sub = args.takeFirst();
    if (sub == QLatin1String("--help") || sub == QLatin1String("-h") || sub == QLatin1String("help")) {
        std::fputs(kUsage, stdout);
        return 0;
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
    try {
        if (sub == QLatin1String("init-db")) return CmdInitDb(args);
        if (sub == QLatin1String("projects")) return CmdProjects(args);
        if (sub == QLatin1String("check")) return CmdCheck(args);
        if (sub == QLatin1String("compute")) return CmdCompute(args);
        if (sub == QLatin1String("render")) return CmdRender(args);
        if (sub == QLatin1String("export")) return CmdExport(args);
        if (sub == QLatin1String("import-las")) return CmdImportLas(args);
        throw ECommandError(QStringLiteral("unknown subcommand '%1' (see ostrel --help)").arg(sub));
    } catch (const ECommandError& e) {
        std::fprintf(stderr, "ostrel %s: %s\n", sub.toUtf8().constData(), e.what());
        return 2;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "ostrel %s: %s\n", sub.toUtf8().constData(), e.what());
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

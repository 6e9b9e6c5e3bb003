#include "app/cli/subcommands.h"

#include "app/cli/command_output.h"

#include <string_view>

namespace ostrel {

namespace {

const char* const kOverviewHead =
    "usage: ostrel [SUBCOMMAND [OPTIONS] | FILE.mdb]\n"
    "Without a subcommand the desktop program starts on ./ostrel.mdb (offering to create it when it is\n"
    "missing), or on FILE.mdb.\n"
    "Subcommands:\n";

const char* const kOverviewTail =
    "MODEL is floor, roof-medium or roof-large; NAME is a project name or #ID.\n"
    "ostrel SUBCOMMAND --help (or -h, or ostrel help SUBCOMMAND) describes one subcommand;\n"
    "ostrel --version prints the version. Options take their value as --opt value or --opt=value.\n"
    "Exit status (every error is one line on standard error):\n"
    "  0  done\n"
    "  1  internal fault of the program\n"
    "  2  bad input or file: a wrong option, a missing, damaged or unwritable file, a value out of range\n"
    "  3  the data check failed: the model cannot compute the project's data";

} // namespace

const std::vector<const TSubcommand*>& Subcommands() {
    static const std::vector<const TSubcommand*> all{
        &InitDbSubcommand(),    &ProjectsSubcommand(), &CheckSubcommand(),
        &ComputeSubcommand(),   &RenderSubcommand(),   &ExportSubcommand(),
        &ImportLasSubcommand(), &SweepSubcommand(),    &VolumeSubcommand()};
    return all;
}

const TSubcommand* FindSubcommand(const QString& name) {
    for (const TSubcommand* s : Subcommands())
        if (name == QLatin1String(s->Name)) return s;
    return nullptr;
}

QString OverviewHelp() {
    QString text = QString::fromLatin1(kOverviewHead);
    for (const TSubcommand* s : Subcommands())
        text += QString::fromLatin1(s->Overview);
    return text + QString::fromLatin1(kOverviewTail);
}

QString SubcommandHelp(const TSubcommand& subcommand) {
    return QStringLiteral("%1\nOptions:\n%2\n%3")
        .arg(QString::fromLatin1(subcommand.Usage), OptionsHelp(subcommand.Options),
             QString::fromLatin1(subcommand.ExitStatus));
}

QString VersionText() {
    return QStringLiteral("ostrel " OSTREL_VERSION);
}

int RunSubcommand(const TSubcommand& subcommand, const QStringList& args) {
    const TCommandLine line(QString::fromLatin1(subcommand.Name), args, subcommand.Options);
    if (line.HelpAsked()) {
        PrintLine(stdout, SubcommandHelp(subcommand));
        return 0;
    }
    ApplyThreadsOption(line);
    // Outputs are checked before any work, so that nothing is computed or written for an output that
    // would replace the database.
    bool hasDb = false;
    for (const TOptionSpec& o : subcommand.Options)
        hasDb = hasDb || o.Name == std::string_view("db");
    if (hasDb) {
        ProtectFromOutput(line.Value(QStringLiteral("--db"), QStringLiteral("./ostrel.mdb")));
        for (const TOptionSpec& o : subcommand.Options)
            if (o.ValueName != nullptr &&
                (o.Name == std::string_view("out") || o.Name == std::string_view("csv")))
                RefuseProtectedOutput(line.Value(QStringLiteral("--") + QLatin1String(o.Name)));
    }
    return subcommand.Run(line);
}

} // namespace ostrel

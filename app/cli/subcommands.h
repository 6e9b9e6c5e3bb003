#pragma once

// The one table of subcommands: the dispatcher, the overview of ostrel --help, each subcommand's help
// and the desktop's test for a lone database argument all read it.

#include "app/cli/command_line.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace ostrel {

struct TSubcommand {
    const char* Name;
    const char* Overview;   // its lines in ostrel --help
    const char* Usage;      // the first part of its help: the usage lines and what it does
    const char* ExitStatus; // the last part of its help
    std::vector<TOptionSpec> Options;
    int (*Run)(const TCommandLine& args);
};

// Each subcommand's file defines its entry.
const TSubcommand& InitDbSubcommand();
const TSubcommand& ProjectsSubcommand();
const TSubcommand& CheckSubcommand();
const TSubcommand& ComputeSubcommand();
const TSubcommand& RenderSubcommand();
const TSubcommand& ExportSubcommand();
const TSubcommand& ImportLasSubcommand();
const TSubcommand& SweepSubcommand();
const TSubcommand& VolumeSubcommand();

// In the order of the overview.
const std::vector<const TSubcommand*>& Subcommands();
// nullptr for a name that is no subcommand.
const TSubcommand* FindSubcommand(const QString& name);

QString OverviewHelp();
QString SubcommandHelp(const TSubcommand& subcommand);
QString VersionText();

// Reads the subcommand's command line, then prints its help or runs it; returns the exit status.
// Throws what the subcommand throws (ECommandError for a usage error).
int RunSubcommand(const TSubcommand& subcommand, const QStringList& args);

} // namespace ostrel

#pragma once

// One subcommand's command line, read by QCommandLineParser: "--opt value" and "--opt=value", switches,
// "-h" or "--help", positional arguments. A value option takes the next argument whatever it starts
// with, so "--distance -20" and "--out -" keep their values.

#include <QCommandLineParser>
#include <QString>
#include <QStringList>

#include <cstdio>
#include <stdexcept>
#include <vector>

namespace ostrel {

// A usage or input error of a subcommand: one line on standard error, exit status 2.
class ECommandError : public std::runtime_error {
public:
    explicit ECommandError(const QString& message) : std::runtime_error(message.toStdString()) {}
};

void PrintLine(std::FILE* out, const QString& line);

// One option of a subcommand, as its help lists it.
struct TOptionSpec {
    const char* Name;        // without the dashes
    const char* ValueName;   // nullptr for a switch
    const char* Description; // one line of the help
};

class TCommandLine {
public:
    // Throws ECommandError for an unknown option, a missing or unexpected value, an option given twice.
    TCommandLine(const QString& command, const QStringList& args, const std::vector<TOptionSpec>& options);
    TCommandLine(const TCommandLine&) = delete;
    TCommandLine& operator=(const TCommandLine&) = delete;

    bool HelpAsked() const;
    // The option as it is written, "--distance".
    bool Has(const QString& option) const;
    QString Value(const QString& option, const QString& fallback = QString()) const;
    QStringList Positional() const { return Parser.positionalArguments(); }

private:
    QCommandLineParser Parser;
};

// The options as the help lists them, "  --distance D  ...", one a line, then the options every
// subcommand takes: "--threads N", "-h, --help".
QString OptionsHelp(const std::vector<TOptionSpec>& options);

// Sets the program's thread count from --threads; without it, checks OSTREL_THREADS. Throws
// ECommandError for a value that is no whole number from 1 up.
void ApplyThreadsOption(const TCommandLine& line);

} // namespace ostrel

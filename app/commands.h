#pragma once

// The ostrel command line: without arguments the desktop program, otherwise a headless subcommand.

#include <QMap>
#include <QString>
#include <QStringList>

#include <cstdio>
#include <stdexcept>

namespace ostrel {

int OstrelMain(int argc, char** argv);

// Each subcommand takes its arguments without the subcommand's name and returns the exit status.
int CmdInitDb(const QStringList& args);
int CmdProjects(const QStringList& args);
int CmdCheck(const QStringList& args);
int CmdCompute(const QStringList& args);
int CmdRender(const QStringList& args);
int CmdExport(const QStringList& args);
int CmdImportLas(const QStringList& args);
int CmdSweep(const QStringList& args);

// A usage or input error of a subcommand: one line on standard error, exit status 2.
class ECommandError : public std::runtime_error {
public:
    explicit ECommandError(const QString& message) : std::runtime_error(message.toStdString()) {}
};

// Small argument reader shared by the subcommands: "--name value" options and "--flag" switches.
class TCommandArgs {
public:
    TCommandArgs(const QStringList& args, const QStringList& valueOptions, const QStringList& flags);
    bool Has(const QString& name) const { return Values.contains(name) || Flags.contains(name); }
    QString Value(const QString& name, const QString& fallback = QString()) const {
        return Values.contains(name) ? Values.value(name) : fallback;
    }
    QStringList Positional;

private:
    QMap<QString, QString> Values;
    QStringList Flags;
};

void PrintLine(std::FILE* out, const QString& line);

} // namespace ostrel

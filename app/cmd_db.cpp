/*
 * Carries out two database subcommands: one creates a file, the other lists the projects in one.
 * Each reads its arguments through TCommandArgs and answers --help before it checks the positional
 * arguments. The database work sits in a try block that turns EDatabaseError into ECommandError,
 * so a failure in the data layer leaves by the same route as a usage error.
 */
#include "app/commands.h"

#include "data/schema.h"
#include "data/seed.h"
#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "platform/db/errors.h"

namespace ostrel {

int CmdInitDb(const QStringList& args) {
    const TCommandArgs a(args, {},
                         {QStringLiteral("--demo"), QStringLiteral("--force"), QStringLiteral("--help")});
    if (a.Has(QStringLiteral("--help"))) {
        PrintLine(stdout,
                  QStringLiteral("usage: ostrel init-db FILE [--demo] [--force]\n"
                                 "Creates a new database: every table, the English texts, a geology set and\n"
                                 "conversion formulae; --demo adds a demo project; --force replaces FILE in "
                                 "one step, so that\n"
                                 "either the old or the new file is there whatever happens.\n"
                                 "Exit status: 0 done, 1 internal fault, 2 bad input or file."));
        return 0;
    }
    // No name and two names both stop here, before CreateDatabase is reached.
    if (a.Positional.size() != 1)
        throw ECommandError(QStringLiteral("expected one FILE (see ostrel init-db --help)"));
    TCreateOptions options;
    options.Demo = a.Has(QStringLiteral("--demo"));
    options.Force = a.Has(QStringLiteral("--force"));
    try {
        CreateDatabase(a.Positional.front(), options);
    } catch (const EDatabaseError& e) {
        throw ECommandError(e.Message);
    }
    return 0;
}

int CmdProjects(const QStringList& args) {
    const TCommandArgs a(args, {QStringLiteral("--db")}, {QStringLiteral("--help")});
    if (a.Has(QStringLiteral("--help"))) {
        PrintLine(stdout, QStringLiteral("usage: ostrel projects [--db FILE]\n"
                                         "Lists the projects of FILE (default ./ostrel.mdb), one per line:\n"
                                         "ID, name, mine and bore separated by tabs. The file is only read.\n"
                                         "Exit status: 0 done, 1 internal fault, 2 bad input or file."));
        return 0;
    }
    if (!a.Positional.isEmpty())
        throw ECommandError(QStringLiteral("unexpected argument %1").arg(a.Positional.front()));
    // The fallback is a relative path, so it depends on the folder the command is run from.
    const QString file = a.Value(QStringLiteral("--db"), QStringLiteral("./ostrel.mdb"));
    try {
        TConnection c;
        c.Open(file, TConnection::TOpenMode::ReadOnly);
        // Runs before the data set is opened, so a table fault raised here is reported before any
        // row is printed.
        schema::CheckTables(c);
        TDataSet projects(&c, &schema::Table(QStringLiteral("PROJECT")));
        projects.Open();
        for (projects.First(); !projects.Eof(); projects.Next()) {
            // The number takes %1 in a call of its own; the three strings then fill %2 to %4 in a
            // single call. That call replaces its markers in one pass, so a project name that
            // contains "%3" is printed as it stands.
            PrintLine(stdout, QStringLiteral("%1\t%2\t%3\t%4")
                                  .arg(projects.FieldByName(QStringLiteral("Project ID"))->AsInteger())
                                  .arg(projects.FieldByName(QStringLiteral("Project Name"))->AsString(),
                                       projects.FieldByName(QStringLiteral("Mine Name"))->AsString(),
                                       projects.FieldByName(QStringLiteral("Bore Name"))->AsString()));
        }
    } catch (const EDatabaseError& e) {
        // Rows printed before the error stay on standard output.
        throw ECommandError(e.Message);
    }
    return 0;
}

} // namespace ostrel

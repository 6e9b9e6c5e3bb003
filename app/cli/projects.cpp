// ostrel projects: the projects of a database, one a line, read without changing the file.

#include "app/cli/model_commands.h"
#include "app/cli/subcommands.h"
#include "data/schema.h"
#include "data/schema_upgrade.h"
#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "platform/db/errors.h"

namespace ostrel {

namespace {

int CmdProjects(const TCommandLine& a) {
    RejectPositional(a);
    const QString file = a.Value(QStringLiteral("--db"), QStringLiteral("./ostrel.mdb"));
    try {
        TConnection c;
        schema::OpenDatabase(c, file, schema::TOpenIntent::Read);
        TDataSet projects(&c, &schema::Table(QStringLiteral("PROJECT")));
        projects.Open();
        for (projects.First(); !projects.Eof(); projects.Next()) {
            PrintLine(stdout, QStringLiteral("%1\t%2\t%3\t%4")
                                  .arg(projects.FieldByName(QStringLiteral("Project ID"))->AsInteger())
                                  .arg(projects.FieldByName(QStringLiteral("Project Name"))->AsString(),
                                       projects.FieldByName(QStringLiteral("Mine Name"))->AsString(),
                                       projects.FieldByName(QStringLiteral("Bore Name"))->AsString()));
        }
    } catch (const EDatabaseError& e) {
        throw ECommandError(e.Message);
    }
    return 0;
}

} // namespace

const TSubcommand& ProjectsSubcommand() {
    static const TSubcommand command{
        "projects",
        "  projects [--db FILE]              list the projects: ID, name, mine, bore\n",
        "usage: ostrel projects [--db FILE]\n"
        "Lists the projects of FILE (default ./ostrel.mdb), one per line:\n"
        "ID, name, mine and bore separated by tabs. The file is only read.",
        "Exit status: 0 done, 1 internal fault, 2 bad input or file.",
        {kDbOption},
        CmdProjects};
    return command;
}

} // namespace ostrel

// ostrel init-db: a new database with every table, the texts, a geology set and conversion formulae.

#include "app/cli/subcommands.h"
#include "data/schema.h"
#include "data/seed.h"
#include "platform/db/errors.h"

namespace ostrel {

namespace {

int CmdInitDb(const TCommandLine& a) {
    if (a.Positional().size() != 1)
        throw ECommandError(QStringLiteral("expected one FILE (see ostrel init-db --help)"));
    TCreateOptions options;
    options.Demo = a.Has(QStringLiteral("--demo"));
    options.Force = a.Has(QStringLiteral("--force"));
    try {
        CreateDatabase(a.Positional().front(), options);
    } catch (const EDatabaseError& e) {
        throw ECommandError(e.Message);
    }
    return 0;
}

} // namespace

const TSubcommand& InitDbSubcommand() {
    static const TSubcommand command{
        "init-db",
        "  init-db FILE [--demo] [--force]   create a new database (with --demo: and a demo project)\n",
        "usage: ostrel init-db FILE [--demo] [--force]\n"
        "Creates a new database: every table, the English texts, a geology set and\n"
        "conversion formulae; --demo adds a demo project; --force replaces FILE in one step, so that\n"
        "either the old or the new file is there whatever happens.",
        "Exit status: 0 done, 1 internal fault, 2 bad input or file.",
        {{"demo", nullptr, "add a demo project"}, {"force", nullptr, "replace an existing FILE"}},
        CmdInitDb};
    return command;
}

} // namespace ostrel

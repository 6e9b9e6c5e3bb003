// ostrel init-db: a new database with every table, the texts, a geology set and conversion formulae.

#include "app/cli/subcommands.h"
#include "app/project_lock.h"
#include "data/schema.h"
#include "data/seed.h"
#include "platform/db/connection.h"
#include "platform/db/errors.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace ostrel {

namespace {

// Replaces an existing database by a new one made beside it. The old file is taken for this program
// alone first, so that no other program loses what it has open (a desktop's project, a reader's
// snapshot, a writer's connection), and its log is folded into it before it goes: the committed
// transactions of the old file are in the old file up to the moment it is replaced.
void ReplaceDatabase(const QString& file, const TCreateOptions& options) {
    const QStringList projects = TProjectLock::HoldersBeside(file);
    if (!projects.isEmpty())
        throw ECommandError(QStringLiteral("%1 has a project open in another program (%2); nothing was "
                                           "replaced")
                                .arg(file, projects.join(QStringLiteral("; "))));
    QString built;
    try {
        RefuseUnwritable(file);
        built = BuildDatabase(file, options);
    } catch (const EDatabaseError& e) {
        throw ECommandError(e.Message);
    }
    try {
        TConnection old;
        try {
            old.OpenSole(file); // false: no database, nothing in it or its log to keep
        } catch (const EDatabaseInUse& e) {
            throw ECommandError(QStringLiteral("%1 is open in another program (%2); nothing was replaced")
                                    .arg(file, e.Holder.isEmpty() ? QStringLiteral("unknown") : e.Holder));
        } catch (const EDatabaseError& e) {
            throw ECommandError(e.Message + QStringLiteral(" Nothing was replaced."));
        }
        // Held alone and folded, the old file has nothing left beside it but what it no longer needs;
        // a log left there would be read as part of the new file.
        for (const QString& suffix :
             {QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-journal")})
            QFile::remove(file + suffix);
        // rename() replaces the old file in one step: a kill at any moment leaves the old or the new one.
        if (std::rename(QFile::encodeName(built).constData(), QFile::encodeName(file).constData()) != 0)
            throw ECommandError(QStringLiteral("cannot move the new database into place at %1: %2")
                                    .arg(file, QString::fromLocal8Bit(std::strerror(errno))));
    } catch (...) {
        QFile::remove(built);
        throw;
    }
}

int CmdInitDb(const TCommandLine& a) {
    if (a.Positional().size() != 1)
        throw ECommandError(QStringLiteral("expected one FILE (see ostrel init-db --help)"));
    const QString file = a.Positional().front();
    TCreateOptions options;
    options.Demo = a.Has(QStringLiteral("--demo"));
    options.Force = a.Has(QStringLiteral("--force"));
    if (options.Force && QFileInfo(file).isFile()) {
        ReplaceDatabase(file, options);
        return 0;
    }
    try {
        CreateDatabase(file, options);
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
        "either the old or the new file is there whatever happens. FILE is replaced only when no other\n"
        "program has it open (a desktop program, a reader or a writer); otherwise nothing changes and the\n"
        "holder is named.",
        "Exit status: 0 done, 1 internal fault, 2 bad input or file, or FILE is open in another program.",
        {{"demo", nullptr, "add a demo project"}, {"force", nullptr, "replace an existing FILE"}},
        CmdInitDb};
    return command;
}

} // namespace ostrel

// ostrel import-las: turns the sonic curve of a LAS 2.0 log into the project's lithology intervals and
// stores them in place of the old ones.

#include "app/cli/model_commands.h"
#include "app/cli/subcommands.h"
#include "app/project_lock.h"
#include "app/project_session.h"
#include "common/number_format.h"
#include "data/las_intervals.h"
#include "data/lithology_replace.h"
#include "platform/db/errors.h"

#include <QFile>

#include <cmath>

namespace ostrel {

namespace {

const char* const kImportUsage =
    "usage: ostrel import-las [--db FILE] --project NAME --file LOG.las [--curve NAME]\n"
    "                         [--tolerance V] [--min-thickness M] [--from D] [--to D] [--dry-run]\n"
    "                         [--force]\n"
    "Reads a LAS 2.0 log (wrapped or not; depths in metres or feet) and turns its sonic curve (slowness\n"
    "in us/ft or us/m, or velocity in m/s or ft/s; by default the first such curve) into lithology\n"
    "intervals: consecutive samples whose velocities lie within V m/s of each other (default 150) form\n"
    "one interval; intervals thinner than M metres (default 1) join their closer neighbour; the working\n"
    "seam's roof and floor are always boundaries, the seam one interval. --from and --to limit the depth\n"
    "range (metres). The UCS of each interval comes from the project's conversion formula.\n"
    "The intervals are printed as CSV; without --dry-run they replace the project's lithology in one\n"
    "transaction. A malformed file is named with its line and nothing is stored.";

double Number(const QString& option, const QString& text, bool positive) {
    bool ok = false;
    const double v = text.toDouble(&ok);
    if (!ok || !std::isfinite(v) || v < 0 || (positive && v == 0))
        throw ECommandError(
            QStringLiteral("%1 must be a %2 number, not '%3'")
                .arg(option, positive ? QStringLiteral("positive") : QStringLiteral("non-negative"), text));
    return v;
}

int CmdImportLas(const TCommandLine& a) {
    const TProjectArgs args = ReadProjectArgs(a, false, false);
    const QString file = RequiredOption(a, QStringLiteral("--file"));
    TLasIntervalSettings settings;
    if (a.Has(QStringLiteral("--tolerance")))
        settings.Tolerance =
            Number(QStringLiteral("--tolerance"), a.Value(QStringLiteral("--tolerance")), false);
    if (a.Has(QStringLiteral("--min-thickness")))
        settings.MinThickness =
            Number(QStringLiteral("--min-thickness"), a.Value(QStringLiteral("--min-thickness")), false);
    if (a.Has(QStringLiteral("--from")))
        settings.From = Number(QStringLiteral("--from"), a.Value(QStringLiteral("--from")), false);
    if (a.Has(QStringLiteral("--to")))
        settings.To = Number(QStringLiteral("--to"), a.Value(QStringLiteral("--to")), true);
    if (settings.From && settings.To && *settings.To <= *settings.From)
        throw ECommandError(QStringLiteral("--to must lie below --from"));
    const bool dryRun = a.Has(QStringLiteral("--dry-run"));

    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        throw ECommandError(QStringLiteral("cannot read %1: %2").arg(file, in.errorString()));
    const QByteArray bytes = in.readAll();

    // A dry run only reads: an older file is neither upgraded nor switched, a project open elsewhere
    // is no obstacle.
    const std::unique_ptr<TProjectSession> session =
        OpenProject(args, dryRun ? schema::TOpenIntent::Read : schema::TOpenIntent::ReadWrite);
    const std::unique_ptr<TProjectLock> held = dryRun ? nullptr : HoldProject(a, args, *session);
    const TAllData& data = *session->AllData;
    settings.SeamDepth = data.WorkingSeamData->SeamDepth;
    settings.SeamThickness = data.WorkingSeamData->SeamThickness;

    std::vector<TLasInterval> intervals;
    try {
        const TLasLog log = ReadLas(bytes);
        const TLasSonicCurve curve = LasSonicSamples(log, a.Value(QStringLiteral("--curve")));
        intervals = LasIntervals(curve.Samples, settings);
    } catch (const ELasError& e) {
        throw ECommandError(QStringLiteral("%1: %2").arg(file, e.Message));
    }
    if (intervals.empty())
        throw ECommandError(QStringLiteral("%1: the log gives no interval in the depth range").arg(file));
    CompleteUCS(intervals, session->Conversion.get());

    PrintLine(stdout, QStringLiteral("Depth From,Depth To,Sonic Velocity,UCS"));
    for (const TLasInterval& i : intervals)
        PrintLine(stdout, QStringLiteral("%1,%2,%3,%4")
                              .arg(QString::fromStdString(FormatFloat("0.00#", i.DepthFrom)),
                                   QString::fromStdString(FormatFloat("0.00#", i.DepthTo)))
                              .arg(i.SonicVelocity)
                              .arg(i.UCS));
    if (dryRun) return 0;
    if (session->ChildData->Access != schema::TFileAccess::ReadWrite)
        throw ECommandError(QStringLiteral("the database file cannot be written"));
    try {
        ReplaceLithology(session->ChildData->Connection, data.ProjectData->ProjectID, intervals);
    } catch (const EDatabaseError& e) {
        throw ECommandError(e.Message);
    }
    return 0;
}

} // namespace

const TSubcommand& ImportLasSubcommand() {
    static const TSubcommand command{
        "import-las",
        "  import-las --db FILE --project NAME --file LOG.las [--curve NAME] [--tolerance V]\n"
        "             [--min-thickness M] [--from D] [--to D] [--dry-run] [--force]\n"
        "                                    replace the lithology by the sonic curve of a LAS log\n",
        kImportUsage,
        "Exit status: 0 done, 2 usage or input error.",
        {kDbOption,
         kProjectOption,
         {"file", "LOG.las", "the LAS 2.0 log"},
         {"curve", "NAME", "the sonic curve (default: the first one)"},
         {"tolerance", "V", "m/s between the velocities of one interval (default 150)"},
         {"min-thickness", "M", "metres of the thinnest interval (default 1)"},
         {"from", "D", "the top of the depth range (metres)"},
         {"to", "D", "the bottom of the depth range (metres)"},
         {"dry-run", nullptr, "print the intervals, store nothing"},
         kForceOption},
        CmdImportLas};
    return command;
}

} // namespace ostrel

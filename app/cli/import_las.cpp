// ostrel import-las: turns the sonic curve of a LAS log into the project's lithology intervals and
// stores them in place of the old ones.

#include "app/cli/model_commands.h"
#include "app/cli/subcommands.h"
#include "app/project_lock.h"
#include "app/project_session.h"
#include "common/number_format.h"
#include "data/control_characters.h"
#include "data/las_intervals.h"
#include "data/lithology_replace.h"
#include "platform/db/errors.h"
#include "section/lithology_check.h"

#include <cmath>

namespace ostrel {

namespace {

// Turns a log into lithology on one straight path: read the options and the log, open the project,
// cut the curve into intervals, judge them, print them and store them. The same list goes through
// the last steps, so the rows printed are the intervals stored. The cutting waits for the project
// because the seam's depth and thickness come from there. Faults in the log arrive as ELasError
// and leave as ECommandError with the file's name in front.
const char* const kImportUsage =
    "usage: ostrel import-las [--db FILE] --project NAME --file LOG.las [--curve NAME] [--unit U]\n"
    "                         [--tolerance V|P%] [--min-thickness M] [--from D] [--to D] [--dry-run]\n"
    "                         [--force]\n"
    "Reads a LAS log of version 1.2, 2.0 or 3.0 (3.0 where its log data is in columns; wrapped or not;\n"
    "depths in metres or feet) and turns its sonic curve (slowness in us/ft or us/m, or velocity in m/s\n"
    "or ft/s) into lithology intervals. By default the curve is the compressional one, by its mnemonic\n"
    "(DT, DTC, DTCO, AC, DT4P, VP, ...), never a shear curve (DTS, DTSM, DTSH, DT4S, VS, ...); --curve\n"
    "takes any curve, --unit gives the unit of its values (us/ft, us/m, m/s or ft/s) where the file\n"
    "gives none. Samples at the null value or \"nan\" are skipped. Consecutive samples form one interval\n"
    "while their highest velocity exceeds their lowest by at most P per cent (default 8%), or by V m/s\n"
    "for a tolerance without the per cent sign; intervals thinner than M metres (default 1) join their\n"
    "closer neighbour; the working seam's roof and floor are always boundaries, the seam one interval.\n"
    "--from and --to limit the depth range (metres). The UCS of each interval comes from the project's\n"
    "conversion formula.\n"
    "The curve taken, its unit, the number of intervals and the thinnest are written on standard error,\n"
    "the intervals as CSV on standard output (Depth From, Depth To in m, Sonic Velocity in m/s, UCS in\n"
    "MPa, whatever the file's units); without --dry-run they replace the project's lithology in one\n"
    "transaction. A malformed file is named with its line and nothing is stored.\n"
    "LOG.las is a regular file of at most 64 MiB, or - for standard input (as much); a folder, a device\n"
    "or a named pipe is refused. Depths beyond 10000 m are refused. A log with which no model could\n"
    "pass its data check (one that ends above the working seam, starts below it or lies within it, or\n"
    "too short) is refused with the reason, exit status 3, and nothing is stored; a dry run adds the\n"
    "reason as a warning to its line on standard error.";

double Number(const QString& option, const QString& text, bool positive) {
    bool ok = false;
    const double v = text.toDouble(&ok);
    if (!ok || !std::isfinite(v) || v < 0 || (positive && v == 0))
        throw ECommandError(
            QStringLiteral("%1 must be a %2 number, not '%3'")
                .arg(option, positive ? QStringLiteral("positive") : QStringLiteral("non-negative"), text));
    return v;
}

// "--tolerance 8%" is relative to the velocity; a plain number is m/s, as it always was.
void ReadTolerance(const QString& text, TLasIntervalSettings& settings) {
    QString t = text.trimmed();
    // Set in both cases, since the default is a percentage and a plain 50 has to turn that off.
    settings.Relative = t.endsWith(QLatin1Char('%'));
    if (settings.Relative) t = t.chopped(1).trimmed();
    // The percentage is kept as typed, 8 and not 0.08. For a lone % nothing is left, so the whole
    // text is passed on and the message quotes what the user wrote.
    settings.Tolerance = Number(QStringLiteral("--tolerance"), t.isEmpty() ? text : t, false);
}

int CmdImportLas(const TCommandLine& a) {
    const TProjectArgs args = ReadProjectArgs(a, false, false);
    const QString file = RequiredOption(a, QStringLiteral("--file"));
    TLasIntervalSettings settings;
    if (a.Has(QStringLiteral("--tolerance"))) ReadTolerance(a.Value(QStringLiteral("--tolerance")), settings);
    TLasSonicUnit unit = TLasSonicUnit::None;
    if (a.Has(QStringLiteral("--unit"))) {
        // None stands both for no --unit and for a text LasSonicUnit does not know, so an unknown
        // unit has to be caught here or it would pass as absent.
        unit = LasSonicUnit(a.Value(QStringLiteral("--unit")));
        if (unit == TLasSonicUnit::None)
            throw ECommandError(QStringLiteral("--unit must be us/ft, us/m, m/s or ft/s, not '%1'")
                                    .arg(a.Value(QStringLiteral("--unit"))));
    }
    if (a.Has(QStringLiteral("--min-thickness")))
        settings.MinThickness =
            Number(QStringLiteral("--min-thickness"), a.Value(QStringLiteral("--min-thickness")), false);
    if (a.Has(QStringLiteral("--from")))
        settings.From = Number(QStringLiteral("--from"), a.Value(QStringLiteral("--from")), false);
    // Zero is refused here though --from allows it: no depth is below 0, so a range ending there
    // would be empty.
    if (a.Has(QStringLiteral("--to")))
        settings.To = Number(QStringLiteral("--to"), a.Value(QStringLiteral("--to")), true);
    if (settings.From && settings.To && *settings.To <= *settings.From)
        throw ECommandError(QStringLiteral("--to must lie below --from"));
    const bool dryRun = a.Has(QStringLiteral("--dry-run"));
    // The name goes into messages, so control characters in it are escaped rather than sent to the
    // terminal.
    const QString shown =
        EscapeControlCharacters(file == QLatin1String("-") ? QStringLiteral("standard input") : file);

    // The log is read first, so that a file at fault leaves the database unopened.
    TLasLog log;
    try {
        log = ReadLasFile(file);
    } catch (const ELasError& e) {
        throw ECommandError(QStringLiteral("%1: %2").arg(shown, e.Message));
    }

    // A dry run only reads: an older file is neither upgraded nor switched, a project open elsewhere
    // is no obstacle.
    const std::unique_ptr<TProjectSession> session =
        OpenProject(args, dryRun ? schema::TOpenIntent::Read : schema::TOpenIntent::ReadWrite);
    // Kept until the function returns, so the project stays held from before its seam is read
    // until the new lithology is stored.
    const std::unique_ptr<TProjectLock> held = dryRun ? nullptr : HoldProject(a, args, *session);
    const TAllData& data = *session->AllData;
    // Needed before LasIntervals, which keeps the seam as one interval, and used again by
    // LithologyRefusal; both have to see the same seam.
    settings.SeamDepth = data.WorkingSeamData->SeamDepth;
    settings.SeamThickness = data.WorkingSeamData->SeamThickness;

    std::vector<TLasInterval> intervals;
    TLasSonicCurve curve;
    try {
        const QString named = a.Value(QStringLiteral("--curve"));
        // This index only picks the hint for a failure; LasSonicSamples is given the name, not the
        // index. Negative means that no curve was found.
        const int index = named.isEmpty() ? LasDefaultSonicCurve(log) : log.CurveIndex(named);
        // What the inner handler throws is caught by the outer one, which puts the file's name in
        // front. The inner one only adds advice on the options and passes other faults on
        // unchanged.
        try {
            curve = LasSonicSamples(log, named, unit);
        } catch (const ELasError& e) {
            // Say how the command line overcomes what the file leaves open.
            if (named.isEmpty() && index < 0 && !LasSonicCurves(log).empty())
                throw ELasError(0, e.Message + QStringLiteral("; --curve NAME takes one all the same"));
            // A curve was found, but neither the file nor the command line gives its unit. Column
            // 0 is left out, as a LAS log keeps its depth index there.
            if (index > 0 && unit == TLasSonicUnit::None &&
                log.Curves[static_cast<std::size_t>(index)].Unit.isEmpty())
                throw ELasError(0, e.Message + QStringLiteral("; give it with --unit"));
            throw;
        }
        intervals = LasIntervals(curve.Samples, settings);
    } catch (const ELasError& e) {
        throw ECommandError(QStringLiteral("%1: %2").arg(shown, e.Message));
    }
    // This can happen when --from lies below the end of the log. An empty list has no thinnest
    // interval for the summary and nothing to store.
    if (intervals.empty())
        throw ECommandError(QStringLiteral("%1: the log gives no interval in the depth range").arg(shown));
    // Follows the cutting because the UCS belongs to a whole interval, not to a sample, and comes
    // before the rows are printed and stored.
    CompleteUCS(intervals, session->Conversion.get());
    const QString summary =
        QStringLiteral("ostrel import-las: curve %1 (%2%3), %4 intervals, the thinnest %5 m")
            .arg(EscapeControlCharacters(curve.Mnemonic), EscapeControlCharacters(curve.Unit),
                 curve.UnitChosen ? QStringLiteral(", from --unit") : QString())
            .arg(intervals.size())
            .arg(QString::fromStdString(FormatFloat("0.00", LasThinnestInterval(intervals))));
    // A log no model could use would replace a working one: refused; a dry run, which stores nothing,
    // says so on its one line.
    const QString refused = LithologyRefusal(intervals, settings.SeamDepth, settings.SeamThickness);
    PrintLine(stderr,
              refused.isEmpty() || !dryRun ? summary : summary + QStringLiteral("; warning: ") + refused);
    // Returning before the first row keeps standard output empty for a refused log; a dry run goes
    // on to print the rows and ends with status 0.
    if (!refused.isEmpty() && !dryRun) {
        PrintLine(stderr,
                  QStringLiteral("ostrel import-las: %1: %2 Nothing was stored.").arg(shown, refused));
        return 3;
    }

    // The rows come out before the store, so the exit status and not the output tells whether the
    // lithology was replaced.
    PrintLine(stdout, QStringLiteral("Depth From,Depth To,Sonic Velocity,UCS"));
    for (const TLasInterval& i : intervals)
        PrintLine(stdout, QStringLiteral("%1,%2,%3,%4")
                              .arg(QString::fromStdString(FormatFloat("0.00#", i.DepthFrom)),
                                   QString::fromStdString(FormatFloat("0.00#", i.DepthTo)))
                              .arg(i.SonicVelocity)
                              .arg(i.UCS));
    if (dryRun) return 0;
    // Asking for write access does not guarantee it: the session records the access it got, which
    // is tested before the lithology is replaced.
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

// dry-run has a null argument name because it is a switch without a value. An option added here
// also has to be read in CmdImportLas to have an effect.
const TSubcommand& ImportLasSubcommand() {
    static const TSubcommand command{
        "import-las",
        "  import-las --db FILE --project NAME --file LOG.las [--curve NAME] [--unit U]\n"
        "             [--tolerance V|P%] [--min-thickness M] [--from D] [--to D] [--dry-run] [--force]\n"
        "                                    replace the lithology by the sonic curve of a LAS log\n",
        kImportUsage,
        "Exit status: 0 done, 1 internal fault, 2 usage or input error, or the database refused the\n"
        "change (nothing in it was changed), 3 no model could use the log (nothing stored).",
        {kDbOption,
         kProjectOption,
         {"file", "LOG.las", "the LAS log (1.2, 2.0 or 3.0; at most 64 MiB; -: standard input)"},
         {"curve", "NAME", "the sonic curve (default: the compressional one)"},
         {"unit", "U", "the unit of the curve's values: us/ft, us/m, m/s or ft/s (default: the file's)"},
         {"tolerance", "V|P%", "m/s, or per cent, between the velocities of one interval (default 8%)"},
         {"min-thickness", "M", "metres of the thinnest interval (default 1)"},
         {"from", "D", "the top of the depth range (metres)"},
         {"to", "D", "the bottom of the depth range (metres)"},
         {"dry-run", nullptr, "print the intervals, store nothing"},
         kForceOption},
        CmdImportLas};
    return command;
}

} // namespace ostrel

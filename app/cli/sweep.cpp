// ostrel sweep: one section for each of a series of design values, each on a copy of the project's data
// in memory, with the zone's extent and the gas in place per seam as CSV.

#include "section/sweep.h"
#include "app/cli/command_output.h"
#include "app/cli/model_commands.h"
#include "app/cli/subcommands.h"
#include "app/project_session.h"
#include "model/model.h"
#include "section/seam_gas_csv.h"

#include <chrono>
#include <cstdio>
#include <memory>

namespace ostrel {

namespace {

const char* const kSweepUsage =
    "usage: ostrel sweep [--db FILE] --project NAME --model MODEL --distance D --vary NAME=FROM:TO:STEP\n"
    "                    [--out FILE]\n"
    "Computes the section D metres behind the face once for each value of one design figure, on a copy\n"
    "of the project's data in memory: the stored project is never changed. NAME is width (LW Width),\n"
    "depth (Seam Depth: the log and the seams move with the working seam), ratio (LW Ratio, the retreat\n"
    "rate), pillar (Pillar Width) or distance (the section's distance; D is then ignored). Values are\n"
    "metric (m, m/day) whatever the project's units, FROM to TO inclusive; NAME=VALUE gives one value.\n"
    "Values outside the limits that entry accepts for the field are refused, naming the limit.\n"
    "Writes CSV to FILE or to standard output, one row per value: the value, RelaxedHeight (roofs: the\n"
    "height of the highest relaxed cell's top above the seam roof, m) or GasZoneDepth (floor: the depth\n"
    "of the deepest gas cell's base below the seam base, m), ReachesLogEnd (1 when that cell is the\n"
    "first or last row of the log, so the zone may reach further), the gas in place per seam in m3 per\n"
    "metre of retreat (empty for mined seams and seams without gas content) and their total.\n"
    "Progress goes to standard error when the sweep takes more than a second.";

int CmdSweep(const TCommandLine& a) {
    TProjectArgs args = ReadProjectArgs(a, true, false);
    const TModelKind kind = args.Kind;
    TSweepRange range;
    try {
        range = ParseSweepRange(RequiredOption(a, QStringLiteral("--vary")));
    } catch (const ESweepError& e) {
        throw ECommandError(QString::fromStdString(e.what()));
    }
    const bool distanceSweep = range.Parameter == TSweepParameter::Distance;
    // A sweep over the distance needs no --distance.
    if (!distanceSweep || a.Has(QStringLiteral("--distance")))
        args.Distance = WholeNumber(QStringLiteral("--distance"),
                                    RequiredOption(a, QStringLiteral("--distance")), "metres");
    const int distance = args.Distance;

    const std::unique_ptr<TProjectSession> session = OpenProject(args);
    if (!InputAccepted(kind, *session, QStringLiteral("sweep"), stderr)) return 3;
    if (!distanceSweep) CheckDistance(kind, *session->AllData, distance);

    // A line a second once the sweep has run for a second; short sweeps stay quiet.
    auto lastLine = std::chrono::steady_clock::now();
    auto progress = [&](std::size_t done, std::size_t total) {
        const auto now = std::chrono::steady_clock::now();
        if (done == total || now - lastLine < std::chrono::seconds(1)) return;
        lastLine = now;
        std::fprintf(stderr, "ostrel sweep: %zu of %zu values\n", done, total);
        std::fflush(stderr);
    };
    std::vector<TSweepRow> rows;
    try {
        rows = RunSweep(*session->AllData, *session->Conversion, kind, distance, range, progress);
    } catch (const ESweepError& e) {
        throw ECommandError(QString::fromStdString(e.what()));
    } catch (const EModelCheck& e) {
        PrintLine(stderr, QStringLiteral("ostrel sweep: %1 %2: %3")
                              .arg(SweepParameterName(range.Parameter), QString::number(e.Value, 'g', 10),
                                   DataCheckMessage(e.Code, e.GapDepth)));
        return 3;
    } catch (const EModelError& e) {
        PrintLine(stderr, QStringLiteral("ostrel sweep: %1").arg(QString::fromStdString(e.what())));
        return 3;
    }
    TCommandOutput output(a.Value(QStringLiteral("--out")));
    output.Write(SweepCsv(rows, range.Parameter, kind == TModelKind::Floor));
    output.Commit();
    return 0;
}

} // namespace

const TSubcommand& SweepSubcommand() {
    static const TSubcommand command{
        "sweep",
        "  sweep --db FILE --project NAME --model MODEL --distance D --vary NAME=FROM:TO:STEP [--out FILE]\n"
        "                                    compute the section for a series of design values (in memory)\n",
        kSweepUsage,
        "Exit status: 0 done, 2 usage or input error, 3 the model cannot compute the project's data.",
        {kDbOption,
         kProjectOption,
         kModelOption,
         kDistanceOption,
         {"vary", "NAME=FROM:TO:STEP", "the design value and its values (NAME=VALUE: one value)"},
         {"out", "FILE", "the CSV file (default or -: standard output)"}},
        CmdSweep};
    return command;
}

} // namespace ostrel

// ostrel compute: the model runs of a project window, headless, with the results written as CSV so
// that scripts can use and verify the numbers.

#include "app/cli/command_output.h"
#include "app/cli/model_commands.h"
#include "app/cli/subcommands.h"
#include "app/project_session.h"
#include "common/csv_append.h"
#include "common/rounding.h"
#include "data/results_csv.h"
#include "data/string_table.h"
#include "model/floor_model.h"
#include "model/large_width_roof_model.h"
#include "model/longwall_roof_model.h"
#include "section/seam_gas_csv.h"

#include <cstdio>
#include <memory>
#include <string>

namespace ostrel {

namespace {

// Runs a model for one distance or a series and turns each section into CSV rows. CmdCompute
// checks the arguments, opens the project, tests its data and distances, and only then opens the
// output, so a refused run writes no CSV. The model and AppendRows share the session's TAllData:
// the model leaves its results there and AppendRows reads them before the next distance is
// computed. Header and AppendRows choose by the same kind and TWhat, so their columns have to be
// changed together.
const char* const kComputeUsage =
    "usage: ostrel compute [--db FILE] --project NAME --model MODEL --distance D [--to D2 [--step S]]\n"
    "                      [--what cells|profile|load|seams] [--out FILE]\n"
    "Computes the section D metres behind the face (negative: ahead of it) and writes CSV to FILE or\n"
    "to standard output. With --to, an animation from D to D2 in steps of S metres (default 1) on one\n"
    "model object, with a first column Distance. Distances are whole metres within the range the Goto\n"
    "dialog offers: -50 (floor) or 5 (roofs) to the panel length.\n"
    "--what: cells (default), profile, load (floor only) or seams (one row per coal seam; see the\n"
    "help). The columns and their units, metric whatever the project's units; flags are 0 or 1:\n"
    "  cells, roofs  x (m across the half panel), z (m, depth of the cell's top), Fracture\n"
    "                (relaxation, %), RawFracture (the strain, no unit), Block (flag), Smooth (m\n"
    "                across the half panel: the medium model's boundary)\n"
    "  cells, floor  x (m across the section), z (m, depth of the cell's top), Stress (MPa), Shear\n"
    "                (flag), Gas (flag)\n"
    "  profile       z (m, depth), SonicVelocity (m/s), UCS (MPa)\n"
    "  load          x (m across the section), Load (MPa)\n"
    "  seams         Seam (name), DepthFrom, DepthTo, Thickness (m), Side (roof or floor),\n"
    "                DistanceFromWorkingSeam (m), Mined (flag), MaxFracture, MeanFracture (%),\n"
    "                RelaxedWidth, GasWidth, ShearWidth (m, both halves of the panel), GasInPlace (m3\n"
    "                per metre of retreat, in the seam's relaxed part); a figure that does not apply\n"
    "                is empty\n"
    "  with --to     first Distance (m behind the face), then the columns above\n"
    "A value the limits allow but rocks and coal hardly have (a sonic velocity outside 1000-7000 m/s, a\n"
    "UCS outside 1-300 MPa, a coal density outside 1.2-2 t/m3) is named on standard error, one warning\n"
    "a line; the computation goes on.";

// The tables --what can ask for. A new value needs a branch in Header and in AppendRows, and a
// name in CmdCompute's chain of comparisons.
enum class TWhat { Cells, Profile, Load, Seams };

// Appends the rows of one computed section in the snapshot's order.
void AppendRows(std::string& out, const TAllData& data, TModelKind kind, TWhat what,
                const std::string& prefix) {
    // prefix is empty for a single section and holds the distance with its comma in an animation,
    // so a load row at 25 m has the form 25,x,Load.
    switch (what) {
    case TWhat::Seams:
        AppendSeamGasCsvRows(out, ComputeSeamGas(data), prefix);
        break;
    case TWhat::Profile:
        // With --to these rows are written again for each distance, although
        // CalculateSonicVelocity runs only at the first one.
        for (const TCalculatedSVDataItem& r : data.CalculatedSVData->Items) {
            out += prefix;
            AppendCsvFloat(out, r.z);
            out += ',';
            AppendCsvInteger(out, r.SonicVelocity);
            out += ',';
            AppendCsvInteger(out, r.UCS);
            out += '\n';
        }
        break;
    case TWhat::Load:
        for (const TCalculatedLoadDataItem& r : data.CalculatedLoadData->Items) {
            out += prefix;
            AppendCsvFloat(out, r.x);
            out += ',';
            AppendCsvFloat(out, r.Load);
            out += '\n';
        }
        break;
    case TWhat::Cells:
        AppendCellsCsv(out, data, kind == TModelKind::Floor, prefix);
        break;
    }
}

// Gives the column names without the Distance column and without a line end; CmdCompute adds both.
std::string Header(TModelKind kind, TWhat what) {
    switch (what) {
    case TWhat::Seams:
        return SeamGasCsvHeader();
    case TWhat::Profile:
        return "z,SonicVelocity,UCS";
    case TWhat::Load:
        return "x,Load";
    case TWhat::Cells:
        break;
    }
    return CellsCsvHeader(kind == TModelKind::Floor);
}

int CmdCompute(const TCommandLine& a) {
    const TProjectArgs args = ReadProjectArgs(a, true, true);
    const TModelKind kind = args.Kind;
    const int start = args.Distance;
    const bool animate = a.Has(QStringLiteral("--to"));
    if (a.Has(QStringLiteral("--step")) && !animate) throw ECommandError(QStringLiteral("--step needs --to"));
    // Without --to the end equals the start, so the loop below runs once and needs no separate
    // path. A --to equal to --distance also gives one section, but with the Distance column.
    const int end =
        animate ? WholeNumber(QStringLiteral("--to"), a.Value(QStringLiteral("--to")), "metres") : start;
    // The end is computed only when a step lands on it: 10 to 20 in steps of 4 gives 10, 14 and
    // 18.
    const int step = WholeNumber(QStringLiteral("--step"),
                                 a.Value(QStringLiteral("--step"), QStringLiteral("1")), "metres");
    // With a step of 0 the loop would stay at the start for ever, and a negative one would move
    // away from the end.
    if (step <= 0) throw ECommandError(QStringLiteral("--step must be greater than 0"));
    // As sweep refuses a range that runs backwards, rather than computing the first section alone.
    if (end < start) throw ECommandError(QStringLiteral("--to %1: the end lies before the start").arg(end));

    const QString whatText = a.Value(QStringLiteral("--what"), QStringLiteral("cells"));
    TWhat what;
    if (whatText == QLatin1String("cells"))
        what = TWhat::Cells;
    else if (whatText == QLatin1String("profile"))
        what = TWhat::Profile;
    else if (whatText == QLatin1String("load"))
        what = TWhat::Load;
    else if (whatText == QLatin1String("seams"))
        what = TWhat::Seams;
    else
        throw ECommandError(
            QStringLiteral("unknown --what '%1' (cells, profile, load or seams)").arg(whatText));
    if (what == TWhat::Load && kind != TModelKind::Floor)
        throw ECommandError(QStringLiteral("--what load needs the floor model"));

    const std::unique_ptr<TProjectSession> session = OpenProject(args);
    TAllData& data = *session->AllData;
    // The checks of ostrel check, then the distances.
    if (const QString refused = ModelRefusal(kind, *session); !refused.isEmpty()) {
        PrintLine(stderr, QStringLiteral("ostrel compute: %1").arg(refused));
        return 3;
    }
    // Testing the two ends is enough: the allowed distances form one unbroken range and the start
    // is not beyond the end, so the sections between lie within it too.
    for (const int d : {start, end})
        CheckDistance(kind, data, d);
    WarnUnusualValues(*session, QStringLiteral("compute"));

    // The model gets plain pointers into the session, which is declared earlier and so destroyed
    // later; keep that order.
    const std::unique_ptr<TModel> model =
        CreateModel(kind, session->AllData.get(), session->Conversion.get());

    // Rows go out as each section is computed, so a long sweep holds one section at a time.
    TCommandOutput output(a.Value(QStringLiteral("--out")));
    // The parentheses matter: without them the header and line end would belong to the second
    // choice only, and an animation would get "Distance," alone. Load with --to gives
    // Distance,x,Load.
    output.Write((animate ? "Distance," : "") + Header(kind, what) + '\n');
    auto* floor = dynamic_cast<TFloorModel*>(model.get());
    // One buffer for the rows of every section.
    std::string rows, prefix;
    // As the project window animates: the profile once, then load and cells for every distance.
    for (long long d = start; d <= end; d += step) {
        // All these steps run whatever --what asks for, so even a profile fails when the section
        // cannot be computed. Initialise gives the model its distance and has to come first.
        try {
            // The counter is wider than int because the last addition may pass the int limit: 5
            // plus a step of 2147483647 is 2147483652. Inside the loop d is at most end, so the
            // cast back loses nothing.
            model->Initialise(static_cast<int>(d));
            if (d == start) model->CalculateSonicVelocity();
            if (floor != nullptr) floor->CalculateLoad();
            model->Calculate();
        } catch (const EModelError& e) {
            const QString reason = QString::fromStdString(e.what());
            PrintLine(stderr, animate ? QStringLiteral("ostrel compute: at %1 m: %2").arg(d).arg(reason)
                                      : QStringLiteral("ostrel compute: %1").arg(reason));
            // Returning without Commit leaves a regular --out file as it was, even when earlier
            // sections succeeded; rows already written to standard output are not taken back.
            return 3;
        }
        // Both are emptied on each pass, or the rows and distances of earlier sections would be
        // written again.
        rows.clear();
        prefix.clear();
        if (animate) {
            AppendCsvInteger(prefix, d);
            prefix += ',';
        }
        AppendRows(rows, data, kind, what, prefix);
        output.Write(rows);
    }
    output.Commit();
    return 0;
}

} // namespace

// The table is built on the first call and lives until the program ends, so the reference stays
// valid. Option names stand here without the dashes that CmdCompute uses to ask for them.
const TSubcommand& ComputeSubcommand() {
    static const TSubcommand command{
        "compute",
        "  compute --db FILE --project NAME --model MODEL --distance D [--to D2 --step S]\n"
        "          [--what cells|profile|load|seams] [--out FILE]\n"
        "                                    compute a section and write CSV\n",
        kComputeUsage,
        "Exit status: 0 done, 1 internal fault, 2 bad input or file, 3 the data check failed.",
        {kDbOption,
         kProjectOption,
         kModelOption,
         kDistanceOption,
         {"to", "D2", "compute every section from D to D2 (metres)"},
         {"step", "S", "metres between the sections from D to D2 (default 1)"},
         {"what", "WHAT", "cells (default), profile, load or seams"},
         {"out", "FILE", "the CSV file (default or -: standard output)"}},
        CmdCompute};
    return command;
}

} // namespace ostrel

// ostrel export: runs a model on a project's section and exports its results into the database's
// result tables the way the desktop program's export does, optionally also as CSV.

#include "app/cli/command_output.h"
#include "app/cli/model_commands.h"
#include "app/cli/subcommands.h"
#include "app/project_lock.h"
#include "app/project_session.h"
#include "data/results_csv.h"

#include <memory>
#include <optional>

namespace ostrel {

namespace {

const char* const kExportUsage =
    "usage: ostrel export [--db FILE] --project NAME --model MODEL --distance D [--csv FILE] [--force]\n"
    "Computes the section D metres behind the face and exports its results into the tables\n"
    "CALCULATION_SET, CALCULATED_FRACTURE (roofs) or CALCULATED_STRESS (floor): the project's\n"
    "calculation set and its cells are replaced by a new set with its cells, all or nothing. Prints\n"
    "how many cells were written and the new set's ID. With --csv, the same cells are also written\n"
    "as CSV, with the columns and units of ostrel compute --what cells (see ostrel help compute):\n"
    "roofs x, z (m), Fracture (%), RawFracture (strain), Block (0 or 1), Smooth (m); floor x, z (m),\n"
    "Stress (MPa), Shear, Gas (0 or 1).\n"
    "With --csv -, the CSV goes to standard output and the count to standard error. A CSV file that\n"
    "cannot be written leaves the database as it was.\n"
    "FILE defaults to ./ostrel.mdb; NAME is a project name or #ID; MODEL is floor, roof-medium or\n"
    "roof-large.";

int CmdExport(const TCommandLine& a) {
    const TProjectArgs args = ReadProjectArgs(a, true, true);
    const TModelKind kind = args.Kind;
    const int distance = args.Distance;
    const std::unique_ptr<TProjectSession> session = OpenProject(args, schema::TOpenIntent::ReadWrite);
    const std::unique_ptr<TProjectLock> held = HoldProject(a, args, *session);
    TAllData& data = *session->AllData;
    if (const int status = ComputeSection(kind, *session, distance, QStringLiteral("export")); status != 0)
        return status;

    const bool floor = kind == TModelKind::Floor;
    const std::size_t cells =
        floor ? data.CalculatedStressData->Items.size() : data.CalculatedFractureData->Items.size();
    // With the CSV on standard output, the count goes to standard error so that the CSV stays clean.
    bool csvOnStdout = false;
    std::optional<TCommandOutput> csv;
    if (a.Has(QStringLiteral("--csv"))) {
        const QString file = a.Value(QStringLiteral("--csv"));
        csvOnStdout = file.isEmpty() || file == QLatin1String("-");
        csv.emplace(file);
        // A file is written aside before the set is stored, so that a CSV that cannot be written
        // leaves the database as it was; standard output gets nothing unless the set was stored.
        if (!csvOnStdout) csv->Write(CellsCsv(data));
    }
    data.SaveResults();
    if (csv) {
        if (csvOnStdout) csv->Write(CellsCsv(data));
        csv->Commit();
    }
    PrintLine(csvOnStdout ? stderr : stdout, QStringLiteral("%1 cells exported under calculation set %2")
                                                 .arg(cells)
                                                 .arg(data.CalculationSetData->CalculationSetID));
    return 0;
}

} // namespace

const TSubcommand& ExportSubcommand() {
    static const TSubcommand command{
        "export",
        "  export --db FILE --project NAME --model MODEL --distance D [--csv FILE] [--force]\n"
        "                                    compute a section and export its results into the database\n",
        kExportUsage,
        "Exit status: 0 done, 1 internal fault, 2 usage or input error or the database refused the export\n"
        "(nothing in it was changed), 3 the model cannot compute the project's data.",
        {kDbOption,
         kProjectOption,
         kModelOption,
         kDistanceOption,
         {"csv", "FILE", "also write the cells as CSV (-: standard output)"},
         kForceOption},
        CmdExport};
    return command;
}

} // namespace ostrel

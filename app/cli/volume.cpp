// ostrel volume: the sections of a range of distances stacked along the panel, as a volume file and
// the coal seams beside it, for viewers of volume data.

#include "app/cli/command_output.h"
#include "app/cli/model_commands.h"
#include "app/cli/subcommands.h"
#include "app/project_session.h"
#include "model/model.h"
#include "section/sweep.h"
#include "section/volume_file.h"

#include <chrono>
#include <cstdio>
#include <memory>

namespace ostrel {

namespace {

const char* const kVolumeUsage =
    "usage: ostrel volume [--db FILE] --project NAME --model MODEL --distance D --to D2 [--step S]\n"
    "                     --out FILE.vti\n"
    "Computes the sections from D to D2 metres behind the face in steps of S metres (default 1), each on\n"
    "a copy of the project's data in memory, and stacks them along the panel as a volume: FILE.vti, an\n"
    "XML ImageData file of the VTK format (raw appended data, little endian), with one cell per model\n"
    "cell and section across the whole panel width, the second half mirroring the first as the section\n"
    "picture shows it. The coal seams go beside it in FILE.vtp (XML PolyData): one plane each across\n"
    "the volume at the seam's mid-depth, with SeamName, DepthFrom, DepthTo and Mined per plane.\n"
    "Coordinates are metres: x across the panel from its edge (the floor's frame starts 55 m outside\n"
    "it), y behind the face (each section's cells centred on its distance, S deep), z upwards from the\n"
    "surface (z = -depth). Cell arrays: roofs Relaxation (%), RelaxationClass (0 none, 1 low, 2 medium,\n"
    "3 high, 4 full) and Smooth (medium: the curve fit's distance from the nearer panel edge) or Block\n"
    "(large: 1 in the block band); floor Stress (MPa), Shear and Gas (0 or 1). The values are those of\n"
    "ostrel compute. Both files are written aside and renamed at the end: a failure leaves neither.\n"
    "Progress goes to standard error when the volume takes more than a second.";

int CmdVolume(const TCommandLine& a) {
    TProjectArgs args = ReadProjectArgs(a, true, true);
    const TModelKind kind = args.Kind;
    TVolumeRange range;
    range.From = args.Distance;
    range.To = WholeNumber(QStringLiteral("--to"), RequiredOption(a, QStringLiteral("--to")), "metres");
    range.Step = WholeNumber(QStringLiteral("--step"), a.Value(QStringLiteral("--step"), QStringLiteral("1")),
                             "metres");
    const QString out = RequiredOption(a, QStringLiteral("--out"));
    if (out == QLatin1String("-"))
        throw ECommandError(QStringLiteral("--out: the volume needs a file, with its seams beside it"));
    if (range.Step <= 0) throw ECommandError(QStringLiteral("--step must be greater than 0"));
    if (range.To < range.From)
        throw ECommandError(QStringLiteral("--to %1: the end lies before the start").arg(range.To));

    const std::unique_ptr<TProjectSession> session = OpenProject(args);
    if (const QString refused = ModelRefusal(kind, *session); !refused.isEmpty()) {
        PrintLine(stderr, QStringLiteral("ostrel volume: %1").arg(refused));
        return 3;
    }
    for (const int d : {range.From, range.To})
        CheckDistance(kind, *session->AllData, d);
    for (const QString& file : {out, SeamsFileFor(out)})
        RefuseProtectedOutput(file);
    WarnUnusualValues(*session, QStringLiteral("volume"));

    // A line a second once the volume has run for a second; short ones stay quiet.
    auto lastLine = std::chrono::steady_clock::now();
    auto progress = [&](std::size_t done, std::size_t total) {
        const auto now = std::chrono::steady_clock::now();
        if (done == total || now - lastLine < std::chrono::seconds(1)) return true;
        lastLine = now;
        std::fprintf(stderr, "ostrel volume: %zu of %zu sections\n", done, total);
        std::fflush(stderr);
        return true;
    };
    try {
        WriteVolumeFiles(*session->AllData, *session->Conversion, kind, range, out, progress);
    } catch (const EVolumeError& e) {
        throw ECommandError(QString::fromStdString(e.what()));
    } catch (const EModelCheck& e) {
        PrintLine(stderr, QStringLiteral("ostrel volume: %1").arg(DataCheckMessage(e.Code, e.GapDepth)));
        return 3;
    } catch (const EModelError& e) {
        PrintLine(stderr, QStringLiteral("ostrel volume: %1").arg(QString::fromStdString(e.what())));
        return 3;
    }
    return 0;
}

} // namespace

const TSubcommand& VolumeSubcommand() {
    static const TSubcommand command{
        "volume",
        "  volume --db FILE --project NAME --model MODEL --distance D --to D2 [--step S] --out FILE.vti\n"
        "                                    stack the sections from D to D2 as a volume file (VTK)\n",
        kVolumeUsage,
        "Exit status: 0 done, 1 internal fault, 2 bad input or file, 3 the data check failed.",
        {kDbOption,
         kProjectOption,
         kModelOption,
         kDistanceOption,
         {"to", "D2", "the last section's distance (metres, not below D)"},
         {"step", "S", "metres between the sections (default 1)"},
         {"out", "FILE.vti", "the volume file; the seams go to FILE.vtp beside it"}},
        CmdVolume};
    return command;
}

} // namespace ostrel

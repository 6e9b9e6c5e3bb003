// ostrel render: computes a section as the Goto command does and writes the picture of one page, the
// one the copy command puts on the clipboard.

#include "app/cli/command_output.h"
#include "app/cli/model_commands.h"
#include "app/cli/subcommands.h"

namespace ostrel {

namespace {

const char* const kRenderUsage =
    "usage: ostrel render [--db FILE] --project NAME --model MODEL --distance D\n"
    "                     [--view vertical|horizontal] [--zoom PERCENT] [--scale N] [--no-footer]\n"
    "                     --out FILE.png|.svg|.pdf\n"
    "Computes the section D metres behind the face (negative: ahead of it) and writes the picture of\n"
    "the vertical (default) or horizontal page, as large as the page's drawing area: PNG, or SVG or PDF\n"
    "(by the extension) with texts as text and lines as lines, the cell maps as pictures. --zoom sets\n"
    "the sections' zoom to PERCENT (50 to 150) as the Zoom command does. A title line under the page\n"
    "names the project, panel, model, distance, program version and date (SOURCE_DATE_EPOCH where it is\n"
    "set); --no-footer leaves it out.\n"
    "--scale N (1 to 4) gives a PNG N times the pixels each way, drawn sharp at that size, for\n"
    "high-density screens and print.\n"
    "FILE defaults to ./ostrel.mdb; NAME is a project name or #ID; MODEL is floor, roof-medium or\n"
    "roof-large; D is a whole number of metres within the range the Goto dialog offers: -50 (floor)\n"
    "or 5 (roofs) to the panel length. Unusual values are named on standard error as compute names them.";

} // namespace

int CmdRender(const TCommandLine& a);

const TSubcommand& RenderSubcommand() {
    static const TSubcommand command{
        "render",
        "  render --db FILE --project NAME --model MODEL --distance D [--view vertical|horizontal]\n"
        "         [--zoom PERCENT] [--scale N] [--no-footer] --out FILE.png|.svg|.pdf\n"
        "                                    compute a section and write its picture\n",
        kRenderUsage,
        "Exit status: 0 done, 1 internal fault, 2 bad input or file, 3 the data check failed.",
        {kDbOption,
         kProjectOption,
         kModelOption,
         kDistanceOption,
         {"view", "VIEW", "vertical (default) or horizontal"},
         {"zoom", "PERCENT", "the sections' zoom, 50 to 150 (default 100)"},
         {"scale", "N", "a PNG of N times the pixels each way, 1 to 4 (default 1)"},
         {"no-footer", nullptr, "no title line under the page"},
         {"out", "FILE", "the picture: .png, .svg or .pdf (-: PNG on standard output)"}},
        CmdRender};
    return command;
}

} // namespace ostrel

#ifdef OSTREL_WITH_GUI

#include "app/project_session.h"
#include "common/number_format.h"
#include "common/rounding.h"
#include "data/string_table.h"
#include "drawables/drawable_manager.h"
#include "model/floor_model.h"
#include "model/large_width_roof_model.h"
#include "model/longwall_roof_model.h"
#include "render/annotation_storage.h"
#include "render/section_picture.h"
#include "render/section_scene.h"

#include <QFileInfo>

#include <memory>

namespace ostrel {

namespace {

// The picture format named by the file's ending; a name without one (a pipe, a device) gets PNG.
std::optional<TPictureFormat> OutputFormat(const QString& file) {
    if (QFileInfo(file).suffix().isEmpty()) return TPictureFormat::Png;
    return PictureFormatOf(file);
}

} // namespace

int CmdRender(const TCommandLine& a) {
    const TProjectArgs args = ReadProjectArgs(a, true, true);
    const TModelKind kind = args.Kind;
    const int distance = args.Distance;
    const QString view = a.Value(QStringLiteral("--view"), QStringLiteral("vertical"));
    if (view != QLatin1String("vertical") && view != QLatin1String("horizontal"))
        throw ECommandError(QStringLiteral("unknown --view '%1' (vertical or horizontal)").arg(view));
    const bool horizontal = view == QLatin1String("horizontal");
    const bool zoom = a.Has(QStringLiteral("--zoom"));
    const int percent =
        zoom ? WholeNumber(QStringLiteral("--zoom"), a.Value(QStringLiteral("--zoom")), "per cent") : 100;
    // The zoom dialog's track bar offers 50 to 150 per cent.
    if (percent < 50 || percent > 150)
        throw ECommandError(QStringLiteral("--zoom must lie between 50 and 150, not %1").arg(percent));
    const int scale =
        a.Has(QStringLiteral("--scale"))
            ? WholeNumber(QStringLiteral("--scale"), a.Value(QStringLiteral("--scale")), "times")
            : 1;
    if (scale < 1 || scale > 4)
        throw ECommandError(QStringLiteral("--scale must lie between 1 and 4, not %1").arg(scale));
    const QString out = RequiredOption(a, QStringLiteral("--out"));
    if (!OutputFormat(out))
        throw ECommandError(QStringLiteral("--out must name a .png, .svg or .pdf file, not '%1'").arg(out));

    const std::unique_ptr<TProjectSession> session = OpenProject(args);
    TAllData& data = *session->AllData;
    if (const int status = ComputeSection(kind, *session, distance, QStringLiteral("render")); status != 0)
        return status;

    // The vertical page is active while the section is arranged, as after Goto.
    TFixedViewports viewports;
    TSectionScene scene(data, &viewports, &session->ChildData->Connection);
    TDrawableManager& manager = scene.Manager();
    TStaticDrawables& statics = scene.Statics();
    manager.SetView(vwVertical);
    scene.Arrange(true, false, false);
    // The user's annotations, from the rows the project window writes.
    if (const int moved = scene.LoadAnnotations(); moved > 0)
        PrintLine(stderr,
                  QStringLiteral("ostrel render: %1")
                      .arg(GetStringTableText(6456).arg(moved).arg(qlonglong(kAnnotationBoundMetres))));
    if (horizontal) manager.SetView(vwHorizontal);
    if (zoom) statics.ZoomSections(percent, false, horizontal);
    const TPaintAreaSizes areas = statics.PaintAreas();
    const QString title = PictureCaption(data.ProjectData->ProjectName, statics.SectionDescription());
    const std::optional<TPictureFormat> format = OutputFormat(out);
    QByteArray bytes;
    try {
        const QString footer = a.Has(QStringLiteral("--no-footer")) ? QString() : PictureFooter(data);
        bytes = SectionPictureData(manager, horizontal ? areas.Horizontal : areas.Vertical, *format, title,
                                   footer, scale);
    } catch (const std::runtime_error& e) {
        throw ECommandError(QString::fromStdString(e.what()));
    }
    // Through the command output, so that a pipe or device named by --out is written, never replaced.
    TCommandOutput output(out);
    output.Write(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    output.Commit();
    return 0;
}

} // namespace ostrel

#else

namespace ostrel {

int CmdRender(const TCommandLine&) {
    throw ECommandError(QStringLiteral("this build of ostrel has no drawing support"));
}

} // namespace ostrel

#endif

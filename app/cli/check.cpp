// ostrel check: the checks of a project window's model run, headless: whether a model can run on the
// project's data. They are the checks compute makes (model_commands), so that what check passes,
// compute accepts.

#include "app/cli/model_commands.h"
#include "app/cli/subcommands.h"
#include "app/project_session.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

namespace ostrel {

namespace {

int CmdCheck(const TCommandLine& a) {
    const bool one = a.Has(QStringLiteral("--model"));
    const TProjectArgs args = ReadProjectArgs(a, one, false);
    const std::unique_ptr<TProjectSession> session = OpenProject(args);
    WarnUnusualValues(*session, QStringLiteral("check"));
    if (one) {
        const QString refused = ModelRefusal(args.Kind, *session);
        PrintLine(stdout, refused.isEmpty() ? QStringLiteral("0") : refused);
        return refused.isEmpty() ? 0 : 3;
    }
    // Without a model, every model's checks: one line for each refusal, naming the models it stops.
    const std::pair<TModelKind, const char*> models[] = {{TModelKind::Floor, "floor"},
                                                         {TModelKind::RoofMedium, "roof-medium"},
                                                         {TModelKind::RoofLarge, "roof-large"}};
    std::vector<std::pair<QString, QStringList>> refusals; // message, models
    for (const auto& [kind, name] : models) {
        const QString refused = ModelRefusal(kind, *session);
        if (refused.isEmpty()) continue;
        auto same =
            std::find_if(refusals.begin(), refusals.end(), [&](const auto& r) { return r.first == refused; });
        if (same == refusals.end()) same = refusals.insert(refusals.end(), {refused, {}});
        same->second << QLatin1String(name);
    }
    for (const auto& [message, names] : refusals)
        PrintLine(stdout, QStringLiteral("%1: %2").arg(names.join(QStringLiteral(", ")), message));
    if (refusals.empty()) PrintLine(stdout, QStringLiteral("0"));
    return refusals.empty() ? 0 : 3;
}

} // namespace

const TSubcommand& CheckSubcommand() {
    static const TSubcommand command{
        "check",
        "  check --db FILE --project NAME [--model MODEL]\n"
        "                                    check that the model can run on the project's data\n",
        "usage: ostrel check [--db FILE] --project NAME [--model MODEL]\n"
        "Runs the checks that compute makes before it computes: every value the model reads within the\n"
        "limits of the data dialog, and the model's check of the lithology log. Prints 0 and exits 0 when\n"
        "the model can run; otherwise prints the check's message and exits 3. Without --model, checks\n"
        "every model and prints one line \"MODELS: message\" for each refusal, naming the models it stops.\n"
        "A value stored as text, infinity or beyond its column is a bad file: one line naming table, row\n"
        "and field on standard error, exit 2 (as for every subcommand that opens the project).\n"
        "FILE defaults to ./ostrel.mdb; NAME is a project name or #ID; MODEL is floor, roof-medium or\n"
        "roof-large. Values the limits allow but rocks and coal hardly have are named on standard error,\n"
        "one warning a line, as compute and render name them; they change neither output nor status.",
        "Exit status: 0 done (the check passed), 1 internal fault, 2 bad input or file, 3 the data check\n"
        "failed.",
        {kDbOption, kProjectOption, kModelOption},
        CmdCheck};
    return command;
}

} // namespace ostrel

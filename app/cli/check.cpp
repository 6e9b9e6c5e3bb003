// ostrel check: the data check of a project window, headless: whether a model can run on the
// project's lithology log.

#include "app/cli/model_commands.h"
#include "app/cli/subcommands.h"
#include "app/project_session.h"
#include "model/model.h"

#include <memory>

namespace ostrel {

namespace {

int CmdCheck(const TCommandLine& a) {
    const TProjectArgs args = ReadProjectArgs(a, true, false);
    const std::unique_ptr<TProjectSession> session = OpenProject(args);
    const TModelKind kind = args.Kind;
    if (!InputAccepted(kind, *session, QStringLiteral("check"), stdout)) return 3;
    const std::unique_ptr<TModel> model =
        CreateModel(kind, session->AllData.get(), session->Conversion.get());
    const float code = model->CheckData();
    if (code == 0) {
        PrintLine(stdout, QStringLiteral("0"));
        return 0;
    }
    PrintLine(stdout, DataCheckMessage(code, model->GapDepth));
    return 3;
}

} // namespace

const TSubcommand& CheckSubcommand() {
    static const TSubcommand command{
        "check",
        "  check --db FILE --project NAME --model MODEL\n"
        "                                    check that the model can run on the project's log\n",
        "usage: ostrel check [--db FILE] --project NAME --model MODEL\n"
        "Runs the model's data check on the project's lithology log. Prints 0 and exits 0 when the model\n"
        "can run; otherwise prints the check's message and exits 3.\n"
        "FILE defaults to ./ostrel.mdb; NAME is a project name or #ID; MODEL is floor, roof-medium or\n"
        "roof-large.",
        "Exit status: 0 done (the check passed), 1 internal fault, 2 bad input or file, 3 the data check\n"
        "failed.",
        {kDbOption, kProjectOption, kModelOption},
        CmdCheck};
    return command;
}

} // namespace ostrel

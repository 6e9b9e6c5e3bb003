#include "app/cli/model_commands.h"

#include "section/model_input.h"

#include "app/project_lock.h"
#include "app/project_session.h"
#include "model/floor_model.h"
#include "model/model.h"

#include <cstdio>
#include <memory>

namespace ostrel {

TModelKind ParseModel(const QString& name) {
    if (name == QLatin1String("floor")) return TModelKind::Floor;
    if (name == QLatin1String("roof-medium")) return TModelKind::RoofMedium;
    if (name == QLatin1String("roof-large")) return TModelKind::RoofLarge;
    throw ECommandError(QStringLiteral("unknown model '%1' (floor, roof-medium or roof-large)").arg(name));
}

TProjectArgs ReadProjectArgs(const TCommandLine& a, bool model, bool distance) {
    RejectPositional(a);
    TProjectArgs args;
    args.Db = a.Value(QStringLiteral("--db"), QStringLiteral("./ostrel.mdb"));
    args.Project = RequiredOption(a, QStringLiteral("--project"));
    if (model) args.Kind = ParseModel(RequiredOption(a, QStringLiteral("--model")));
    if (distance)
        args.Distance = WholeNumber(QStringLiteral("--distance"),
                                    RequiredOption(a, QStringLiteral("--distance")), "metres");
    return args;
}

std::unique_ptr<TProjectSession> OpenProject(const TProjectArgs& args, schema::TOpenIntent intent) {
    return OpenProjectSession(args.Db, args.Project, intent);
}

std::unique_ptr<TProjectLock> HoldProject(const TCommandLine& a, const TProjectArgs& args,
                                          const TProjectSession& session) {
    const bool force = a.Has(QStringLiteral("--force"));
    auto lock = std::make_unique<TProjectLock>(args.Db, session.AllData->ProjectData->ProjectID);
    if (!lock->TakenOver().isEmpty())
        PrintLine(stderr, QStringLiteral(
                              "note: a lock of project %1 that no running program held was taken over (%2)")
                              .arg(args.Project, lock->TakenOver()));
    if (lock->State() != TProjectLock::TState::HeldElsewhere) return lock;
    if (!force)
        throw ECommandError(QStringLiteral("project %1 is open in another program (%2); close it there, or "
                                           "give --force to write all the same")
                                .arg(args.Project, lock->Holder()));
    return nullptr;
}

QString RequiredOption(const TCommandLine& a, const QString& option) {
    const QString value = a.Value(option);
    if (value.isEmpty()) throw ECommandError(QStringLiteral("missing %1").arg(option));
    return value;
}

void RejectPositional(const TCommandLine& a) {
    if (!a.Positional().isEmpty())
        throw ECommandError(QStringLiteral("unexpected argument %1").arg(a.Positional().front()));
}

int WholeNumber(const QString& option, const QString& text, const char* what) {
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok)
        throw ECommandError(QStringLiteral("%1 must be a whole number of %2, not '%3'")
                                .arg(option, QString::fromLatin1(what), text));
    return value;
}

void CheckDistance(TModelKind kind, const TAllData& data, int distance) {
    const TDistanceRange range = DistanceRange(kind, data);
    if (!range.Contains(distance))
        throw ECommandError(
            QStringLiteral("distance %1 m is outside the range %2 to %3 m of this model and panel")
                .arg(distance)
                .arg(range.Lowest)
                .arg(range.Highest));
}

bool InputAccepted(TModelKind kind, const TProjectSession& session, const QString& command, std::FILE* out) {
    const QString message = CheckModelInput(kind, *session.ChildData);
    if (message.isEmpty()) return true;
    PrintLine(out, out == stderr ? QStringLiteral("ostrel %1: %2").arg(command, message) : message);
    return false;
}

QString ModelRefusal(TModelKind kind, const TProjectSession& session) {
    const QString message = CheckModelInput(kind, *session.ChildData);
    if (!message.isEmpty()) return message;
    const std::unique_ptr<TModel> model = CreateModel(kind, session.AllData.get(), session.Conversion.get());
    const float code = model->CheckData();
    return code == 0 ? QString() : DataCheckMessage(code, model->GapDepth);
}

void WarnUnusualValues(const TProjectSession& session, const QString& command) {
    // In stored (metric) units, as the other messages of the command line.
    for (const QString& line : ImplausibleValues(*session.ChildData, false))
        PrintLine(stderr, QStringLiteral("ostrel %1: warning: %2").arg(command, line));
}

int ComputeSection(TModelKind kind, TProjectSession& session, int distance, const QString& command) {
    if (const QString refused = ModelRefusal(kind, session); !refused.isEmpty()) {
        PrintLine(stderr, QStringLiteral("ostrel %1: %2").arg(command, refused));
        return 3;
    }
    WarnUnusualValues(session, command);
    CheckDistance(kind, *session.AllData, distance);
    const std::unique_ptr<TModel> model = CreateModel(kind, session.AllData.get(), session.Conversion.get());
    try {
        model->Initialise(distance);
        model->CalculateSonicVelocity();
        if (auto* floor = dynamic_cast<TFloorModel*>(model.get())) floor->CalculateLoad();
        model->Calculate();
    } catch (const EModelError& e) {
        PrintLine(stderr, QStringLiteral("ostrel %1: %2").arg(command, QString::fromStdString(e.what())));
        return 3;
    }
    return 0;
}

} // namespace ostrel

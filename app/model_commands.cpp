#include "app/model_commands.h"

#include "app/project_session.h"
#include "common/number_format.h"
#include "common/rounding.h"
#include "data/string_table.h"
#include "model/floor_model.h"
#include "model/large_width_roof_model.h"
#include "model/longwall_roof_model.h"

EModelKind ParseModel(const QString& name) {
    if (name == QLatin1String("floor")) return EModelKind::Floor;
    if (name == QLatin1String("roof-medium")) return EModelKind::RoofMedium;
    if (name == QLatin1String("roof-large")) return EModelKind::RoofLarge;
    throw ECommandError(QStringLiteral("unknown model '%1' (floor, roof-medium or roof-large)").arg(name));
}

std::unique_ptr<TModel> CreateModel(EModelKind kind, TProjectSession& session) {
    switch (kind) {
    case EModelKind::Floor:
        return std::make_unique<TFloorModel>(session.AllData.get(), session.Conversion.get());
    case EModelKind::RoofMedium:
        return std::make_unique<TLongwallRoofModel>(session.AllData.get(), session.Conversion.get());
    case EModelKind::RoofLarge:
        break;
    }
    return std::make_unique<TLargeWidthRoofModel>(session.AllData.get(), session.Conversion.get());
}

QString CheckMessage(float code) {
    if (code == -1) return GetStringTableText(250);
    if (code == -2) return GetStringTableText(251);
    if (code == -3) return GetStringTableText(252);
    const std::string format = GetStringTableText(253).toStdString();
    return QString::fromStdString(ostrel::FormatMessage(format, {static_cast<double>(code)}));
}

QString RequiredOption(const TCommandArgs& a, const QString& option) {
    const QString value = a.Value(option);
    if (value.isEmpty()) throw ECommandError(QStringLiteral("missing %1").arg(option));
    return value;
}

void RejectPositional(const TCommandArgs& a) {
    if (!a.Positional.isEmpty())
        throw ECommandError(QStringLiteral("unexpected argument %1").arg(a.Positional.front()));
}

int WholeNumber(const QString& option, const QString& text, const char* what) {
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok)
        throw ECommandError(QStringLiteral("%1 must be a whole number of %2, not '%3'")
                                .arg(option, QString::fromLatin1(what), text));
    return value;
}

void CheckDistance(EModelKind kind, const TAllData& data, int distance) {
    const int lowest = kind == EModelKind::Floor ? -50 : 5;
    const int highest = ostrel::TruncToInt(data.LongwallData->LWLength);
    if (distance < lowest || distance > highest)
        throw ECommandError(
            QStringLiteral("distance %1 m is outside the range %2 to %3 m of this model and panel")
                .arg(distance)
                .arg(lowest)
                .arg(highest));
}

int ComputeSection(EModelKind kind, TProjectSession& session, int distance, const QString& command) {
    CheckDistance(kind, *session.AllData, distance);
    const std::unique_ptr<TModel> model = CreateModel(kind, session);
    const float code = model->CheckData();
    if (code != 0) {
        PrintLine(stderr, QStringLiteral("ostrel %1: %2").arg(command, CheckMessage(code)));
        return 3;
    }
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

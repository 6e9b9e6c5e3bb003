/*
 * Turns the text of command-line options into checked values and writes a command's result. Input
 * that is refused ends in an ECommandError, which OstrelMain prints as one line on standard error
 * before returning status 2, so callers need no error paths of their own.
 */
#include "app/model_commands.h"

#include <QSaveFile>

#include <cstdio>

// The match is exact and case-sensitive: "Floor" is refused.
TModelKind ParseModel(const QString& name) {
    if (name == QLatin1String("floor")) return TModelKind::Floor;
    if (name == QLatin1String("roof-medium")) return TModelKind::RoofMedium;
    if (name == QLatin1String("roof-large")) return TModelKind::RoofLarge;
    throw ECommandError(QStringLiteral("unknown model '%1' (floor, roof-medium or roof-large)").arg(name));
}

// An option given with an empty value counts as missing.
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
    // Refuses "12.5", "12m" and numbers beyond int, but lets negative ones through. The three
    // texts go into one arg call, so a "%2" typed by the user is not itself replaced.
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

// An empty file name means standard output.
void WriteOutput(const QString& file, const std::string& text) {
    if (file.isEmpty()) {
        std::fwrite(text.data(), 1, text.size(), stdout);
        std::fflush(stdout);
        return;
    }
    // Written aside and renamed, so a failure never leaves half a file.
    QSaveFile out(file);
    // The order matters: a short write stops before commit, and the existing file then stays as it
    // was.
    if (!out.open(QIODevice::WriteOnly) ||
        out.write(text.data(), static_cast<qint64>(text.size())) != static_cast<qint64>(text.size()) ||
        !out.commit())
        throw ECommandError(QStringLiteral("cannot write %1: %2").arg(file, out.errorString()));
}

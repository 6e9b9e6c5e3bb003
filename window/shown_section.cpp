#include "window/shown_section.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QSettings>

namespace ostrel {

namespace {

QSettings UserSettings() {
    return QSettings(QSettings::UserScope, QStringLiteral("Velmora"), QStringLiteral("Ostrel"));
}

// A file's path may hold any character, a settings key not: the group is named by its hash.
QString SectionGroup(const QString& databaseFile, int projectID) {
    const QString path = QFileInfo(databaseFile).absoluteFilePath();
    const QByteArray hash = QCryptographicHash::hash(path.toUtf8(), QCryptographicHash::Sha1).toHex();
    return QStringLiteral("1.0/ShownSections/%1/%2").arg(QString::fromLatin1(hash)).arg(projectID);
}

int ModelCode(TModelKind kind) {
    return kind == TModelKind::Floor ? 1 : kind == TModelKind::RoofMedium ? 2 : 3;
}

} // namespace

std::optional<TShownSection> ReadShownSection(const QString& databaseFile, int projectID) {
    QSettings s = UserSettings();
    s.beginGroup(SectionGroup(databaseFile, projectID));
    bool modelOk = false, distanceOk = false;
    const int model = s.value(QStringLiteral("Model")).toInt(&modelOk);
    const int distance = s.value(QStringLiteral("Distance")).toInt(&distanceOk);
    if (!modelOk || !distanceOk || model < 1 || model > 3) return std::nullopt;
    TShownSection shown;
    shown.Model = model == 1   ? TModelKind::Floor
                  : model == 2 ? TModelKind::RoofMedium
                               : TModelKind::RoofLarge;
    shown.Distance = distance;
    shown.Horizontal = s.value(QStringLiteral("Page")).toInt() == 1;
    return shown;
}

void WriteShownSection(const QString& databaseFile, int projectID, const TShownSection& shown) {
    QSettings s = UserSettings();
    s.beginGroup(SectionGroup(databaseFile, projectID));
    s.setValue(QStringLiteral("Model"), ModelCode(shown.Model));
    s.setValue(QStringLiteral("Distance"), shown.Distance);
    s.setValue(QStringLiteral("Page"), shown.Horizontal ? 1 : 0);
}

bool SeamGasPanelSetting() {
    return UserSettings().value(QStringLiteral("1.0/SeamGasPanel"), true).toBool();
}

void SetSeamGasPanelSetting(bool shown) {
    UserSettings().setValue(QStringLiteral("1.0/SeamGasPanel"), shown);
}

} // namespace ostrel

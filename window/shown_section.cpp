#include "window/shown_section.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QSettings>

#include <algorithm>
#include <utility>
#include <vector>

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

// Every file and project ever shown would stay in the settings (temporary files, moved files): only
// the sections last shown are kept.
void ForgetOldShownSections(QSettings& s) {
    s.beginGroup(QStringLiteral("1.0/ShownSections"));
    std::vector<std::pair<qlonglong, QString>> sections; // order, group; without an order: 0, oldest
    for (const QString& file : s.childGroups()) {
        s.beginGroup(file);
        for (const QString& project : s.childGroups())
            sections.emplace_back(s.value(project + QStringLiteral("/Order"), 0).toLongLong(),
                                  file + QLatin1Char('/') + project);
        s.endGroup();
    }
    if (sections.size() > kKeptShownSections) {
        std::sort(sections.begin(), sections.end());
        for (std::size_t i = 0; i < sections.size() - kKeptShownSections; ++i)
            s.remove(sections[i].second);
        for (const QString& file : s.childGroups()) { // files left without a project
            s.beginGroup(file);
            const bool empty = s.childGroups().isEmpty() && s.childKeys().isEmpty();
            s.endGroup();
            if (empty) s.remove(file);
        }
    }
    s.endGroup();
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
    const QString group = SectionGroup(databaseFile, projectID);
    const bool known = s.contains(group + QStringLiteral("/Model"));
    // Each write takes the next number, so the numbers order the sections by when they were last shown.
    const QString nextKey = QStringLiteral("1.0/ShownSections/Next");
    const qlonglong order = s.value(nextKey, 1).toLongLong();
    s.setValue(nextKey, order + 1);
    s.beginGroup(group);
    s.setValue(QStringLiteral("Model"), ModelCode(shown.Model));
    s.setValue(QStringLiteral("Distance"), shown.Distance);
    s.setValue(QStringLiteral("Page"), shown.Horizontal ? 1 : 0);
    s.setValue(QStringLiteral("Order"), order);
    s.endGroup();
    if (!known) ForgetOldShownSections(s);
}

bool SeamGasPanelSetting() {
    return UserSettings().value(QStringLiteral("1.0/SeamGasPanel"), true).toBool();
}

void SetSeamGasPanelSetting(bool shown) {
    UserSettings().setValue(QStringLiteral("1.0/SeamGasPanel"), shown);
}

} // namespace ostrel

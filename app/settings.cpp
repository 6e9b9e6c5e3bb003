#include "app/settings.h"

#include <QFileInfo>
#include <QSettings>
#include <QWidget>

namespace ostrel {

namespace {

QString SystemValue(const char* key, const QString& fallback) {
    const QSettings s(QSettings::SystemScope, QStringLiteral("Velmora"), QStringLiteral("Ostrel"));
    const QString v = s.value(QString::fromLatin1(key)).toString().trimmed();
    return v.isEmpty() ? fallback : v;
}

const QString kGeometryKey = QStringLiteral("1.0/MainWindowGeometry");
const QString kRecentKey = QStringLiteral("1.0/RecentDatabases");

QSettings UserSettings() {
    return QSettings(QSettings::UserScope, QStringLiteral("Velmora"), QStringLiteral("Ostrel"));
}

} // namespace

QString WebSiteAddress() {
    return SystemValue("1.0/WebSite", QStringLiteral("https://www.velmora.example/ostrel/"));
}

QString EMailAddress() {
    return SystemValue("1.0/EMail", QStringLiteral("ostrel@velmora.example"));
}

QString HelpFileSetting() {
    return SystemValue("1.0/HelpFile", QString());
}

bool RestoreWindowGeometry(QWidget& window) {
    const QSettings s(QSettings::UserScope, QStringLiteral("Velmora"), QStringLiteral("Ostrel"));
    const QByteArray g = s.value(kGeometryKey).toByteArray();
    return !g.isEmpty() && window.restoreGeometry(g);
}

void SaveWindowGeometry(const QWidget& window) {
    QSettings s(QSettings::UserScope, QStringLiteral("Velmora"), QStringLiteral("Ostrel"));
    s.setValue(kGeometryKey, window.saveGeometry());
}

} // namespace ostrel

namespace ostrel {

QStringList RecentDatabases() {
    return UserSettings().value(kRecentKey).toStringList();
}

void AddRecentDatabase(const QString& file) {
    const QString path = QFileInfo(file).absoluteFilePath();
    QStringList list = RecentDatabases();
    list.removeAll(path);
    list.prepend(path);
    while (list.size() > kRecentDatabases)
        list.removeLast();
    QSettings s = UserSettings();
    s.setValue(kRecentKey, list);
    s.sync(); // a program that is killed later keeps it
}

} // namespace ostrel

#include "tests/support/isolated_settings.h"

#include <QSettings>
#include <QStandardPaths>

namespace ostrel {

TIsolatedSettings::TIsolatedSettings() {
    QStandardPaths::setTestModeEnabled(true);
    for (const QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat}) {
        QSettings::setPath(format, QSettings::SystemScope, Dir.filePath(QStringLiteral("system")));
        QSettings::setPath(format, QSettings::UserScope, Dir.filePath(QStringLiteral("user")));
    }
}

TIsolatedSettings::~TIsolatedSettings() {
    QStandardPaths::setTestModeEnabled(false);
}

} // namespace ostrel

#pragma once

// Settings and standard paths of the program kept in a temporary folder while the object lives,
// so that a test neither reads nor writes the settings of the person running it.

#include <QString>
#include <QTemporaryDir>

namespace ostrel {

class TIsolatedSettings {
public:
    TIsolatedSettings();
    ~TIsolatedSettings();
    TIsolatedSettings(const TIsolatedSettings&) = delete;
    TIsolatedSettings& operator=(const TIsolatedSettings&) = delete;
    // The folder that holds the system-wide and the user settings.
    QString Folder() const { return Dir.path(); }

private:
    QTemporaryDir Dir;
};

} // namespace ostrel

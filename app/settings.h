#pragma once

// Settings of the desktop program. The maker's addresses and the help file are system-wide settings
// of organisation "Velmora", application "Ostrel" (beside "1.0/LanguageID"); the main window's place
// on the screen is the user's own.

#include <QString>
#include <QStringList>

class QWidget;

namespace ostrel {

QString WebSiteAddress(); // "1.0/WebSite"
QString EMailAddress();   // "1.0/EMail", without "mailto:"
// "1.0/HelpFile": an HTML file; empty for the guide built into the program.
QString HelpFileSetting();

// False when no geometry was stored yet (or it cannot be used).
bool RestoreWindowGeometry(QWidget& window);
void SaveWindowGeometry(const QWidget& window);

// The databases opened last, most recent first, as absolute paths ("1.0/RecentDatabases").
QStringList RecentDatabases();
// Puts file at the top of the list (written at once); the list keeps kRecentDatabases entries.
void AddRecentDatabase(const QString& file);
inline constexpr int kRecentDatabases = 8;

} // namespace ostrel

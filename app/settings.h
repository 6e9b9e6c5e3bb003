#pragma once

// Settings of the desktop program. The maker's addresses and the help file are system-wide settings
// of organisation "Velmora", application "Ostrel" (beside "1.0/LanguageID"); the main window's place
// on the screen is the user's own.

#include <QString>

class QWidget;

namespace ostrel {

QString WebSiteAddress(); // "1.0/WebSite"
QString EMailAddress();   // "1.0/EMail", without "mailto:"
// "1.0/HelpFile": an HTML file; empty for the guide built into the program.
QString HelpFileSetting();

// False when no geometry was stored yet (or it cannot be used).
bool RestoreWindowGeometry(QWidget& window);
void SaveWindowGeometry(const QWidget& window);

} // namespace ostrel

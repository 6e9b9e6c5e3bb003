#pragma once

// Every user-visible text comes from the database's text table by identifier. The application data
// module provides the lookup; without it every lookup gives the empty string.

#include <QString>

#include <functional>

namespace ostrel {

using TStringTableLookup = std::function<QString(int identifier, bool appendLineFeed)>;

QString GetStringTableText(int identifier, bool appendLineFeed = false);

// Installs (or, with an empty function, removes) the lookup behind GetStringTableText.
void SetStringTableLookup(TStringTableLookup lookup);

} // namespace ostrel

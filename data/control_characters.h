#pragma once

// Text read from a file, as a message may quote it: control characters (C0, DEL, C1) are shown as
// \xHH, so that a file's bytes can neither drive the terminal the message is printed on (clear the
// screen, set the window title) nor cut the message short at a NUL.

#include <QString>
#include <QStringView>

namespace ostrel {

QString EscapeControlCharacters(QStringView text);

} // namespace ostrel

#pragma once

#include <QLocale>
#include <QString>

namespace ostrel {

// Numbers of the property dialog in the general decimal format of the user's locale.

inline QString NumberText(double value) {
    return QLocale().toString(value == 0 ? 0.0 : value, 'g', QLocale::FloatingPointShortest);
}

} // namespace ostrel

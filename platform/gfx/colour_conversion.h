#pragma once

#include "common/colours.h"

#include <QColor>

namespace ostrel {

// 0x00BBGGRR colour values to and from Qt colours. A value with the high bit set is a system colour,
// resolved through the application palette at the moment of use.
namespace gfx {

// The plain 0x00BBGGRR value of a colour; system colours are resolved, others pass unchanged.
TColor ColorToRGB(TColor colour);

QColor ToQColor(TColor colour);
QRgb ToQRgb(TColor colour);
TColor FromQColor(const QColor& colour);
TColor FromQRgb(QRgb rgb);

} // namespace gfx

} // namespace ostrel

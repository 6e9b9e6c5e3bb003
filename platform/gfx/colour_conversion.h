#pragma once

#include "common/colours.h"

#include <QColor>
#include <QPalette>

namespace ostrel {

// 0x00BBGGRR colour values to and from Qt colours. A value with the high bit set is a system colour,
// resolved through the program's own light palette: a section looks the same on the screen, on paper
// and in every file, whatever the desktop's theme.
namespace gfx {

const QPalette& ProgramPalette();

// The plain 0x00BBGGRR value of a colour; system colours are resolved, others pass unchanged.
TColor ColorToRGB(TColor colour);

QColor ToQColor(TColor colour);
QRgb ToQRgb(TColor colour);
TColor FromQColor(const QColor& colour);
TColor FromQRgb(QRgb rgb);

} // namespace gfx

} // namespace ostrel

/*
 * Turns a TFont into a Qt font: ToQFont gets the family from ResolveFontFamily and the size from
 * PixelHeight.
 */
#include "platform/gfx/graphics_objects.h"

#include "common/rounding.h"

namespace ostrel {

namespace gfx {

int TFont::PixelHeight() const {
    // Points are 1/72 inch, taken at 96 pixels to the inch: 8 gives 10.67, so 11 pixels.
    const int pixels = RoundHalfAway(static_cast<float>(Size) * 96.0f / 72.0f);
    // QFont::setPixelSize needs a size above zero, so a zero or negative Size gives 1.
    return pixels < 1 ? 1 : pixels;
}

QFont TFont::ToQFont() const {
    QFont font(ResolveFontFamily(Name));
    font.setPixelSize(PixelHeight());
    font.setBold(Bold);
    font.setItalic(Italic);
    font.setUnderline(Underline);
    font.setKerning(false);
    return font;
}

QString ResolveFontFamily(const QString& name) {
    static const struct {
        const char* Name;
        const char* Family;
    } substitutes[] = {
        {"Arial", "Liberation Sans"},
        {"MS Sans Serif", "Liberation Sans"},
        {"Microsoft Sans Serif", "Liberation Sans"},
        {"Tahoma", "Liberation Sans"},
        {"System", "Liberation Sans"},
        {"Helvetica", "Liberation Sans"},
        {"Times New Roman", "Liberation Serif"},
        {"Times", "Liberation Serif"},
        {"Courier New", "Liberation Mono"},
        {"Courier", "Liberation Mono"},
    };
    if (name.isEmpty()) return QStringLiteral("Liberation Sans");
    // The whole name must match, in any letter case: "arial" is replaced, "Arial Narrow" passes
    // through.
    for (const auto& s : substitutes)
        if (name.compare(QLatin1String(s.Name), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(s.Family);
    return name;
}

} // namespace gfx

} // namespace ostrel

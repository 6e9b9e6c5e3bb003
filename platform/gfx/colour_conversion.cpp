/*
 * Translates between 0x00BBGGRR colour values and Qt's QColor and QRgb. Conversions to Qt go
 * through ColorToRGB first, which turns a system colour number into a palette group and role with
 * RoleOf and looks that up in ProgramPalette; plain values skip the palette. The way back carries
 * no system colour number, so a system colour sent to Qt and back returns as a plain value. The
 * palette is built on first use and shared by later calls.
 */
#include "platform/gfx/colour_conversion.h"

#include <QPalette>

namespace ostrel {

namespace gfx {

namespace {

struct TSystemColourRole {
    QPalette::ColorGroup Group;
    QPalette::ColorRole Role;
};

// Index = the system colour number in the low byte.
TSystemColourRole RoleOf(unsigned index, bool& known) {
    // Set up front and cleared only by the default branch, whose returned role is a filler that
    // ColorToRGB ignores.
    known = true;
    switch (index) {
    case 0x00:
        return {QPalette::Active, QPalette::Button}; // scroll bar
    case 0x01:
        return {QPalette::Active, QPalette::Window}; // desktop background
    case 0x02:
        return {QPalette::Active, QPalette::Highlight}; // active caption
    case 0x03:
        // Comes out the same as the active caption, since ProgramPalette gives Highlight one
        // colour for all groups.
        return {QPalette::Inactive, QPalette::Highlight}; // inactive caption
    case 0x04:
        return {QPalette::Active, QPalette::Window}; // menu
    case 0x05:
        return {QPalette::Active, QPalette::Base}; // window
    case 0x06:
        return {QPalette::Active, QPalette::Shadow}; // window frame
    case 0x07:
        return {QPalette::Active, QPalette::WindowText}; // menu text
    case 0x08:
        return {QPalette::Active, QPalette::Text}; // window text
    case 0x09:
        return {QPalette::Active, QPalette::HighlightedText}; // caption text
    case 0x0A:
        return {QPalette::Active, QPalette::Mid}; // active border
    case 0x0B:
        return {QPalette::Inactive, QPalette::Mid}; // inactive border
    case 0x0C:
        return {QPalette::Active, QPalette::Dark}; // application workspace
    case 0x0D:
        return {QPalette::Active, QPalette::Highlight}; // highlight
    case 0x0E:
        return {QPalette::Active, QPalette::HighlightedText}; // highlight text
    case 0x0F:
        return {QPalette::Active, QPalette::Button}; // button face
    case 0x10:
        return {QPalette::Active, QPalette::Dark}; // button shadow
    case 0x11:
        return {QPalette::Disabled, QPalette::Text}; // grey text
    case 0x12:
        return {QPalette::Active, QPalette::ButtonText}; // button text
    case 0x13:
        return {QPalette::Inactive, QPalette::WindowText}; // inactive caption text
    case 0x14:
        return {QPalette::Active, QPalette::Light}; // button highlight
    case 0x15:
        return {QPalette::Active, QPalette::Shadow}; // 3D dark shadow
    case 0x16:
        return {QPalette::Active, QPalette::Midlight}; // 3D light
    case 0x17:
        return {QPalette::Active, QPalette::ToolTipText}; // info text
    case 0x18:
        return {QPalette::Active, QPalette::ToolTipBase}; // info background
    default:
        known = false;
        return {QPalette::Active, QPalette::Window};
    }
}

} // namespace

TColor ColorToRGB(TColor colour) {
    // The mask clears the top byte, so nothing is left above the blue byte of a plain value.
    if (!IsSystemColour(colour)) return colour & 0x00FFFFFF;
    bool known = false;
    // Only the low byte picks the role: 0x80000011 gives 0x11, the disabled Text colour, and so
    // 0x00BEBEBE.
    const TSystemColourRole role = RoleOf(static_cast<unsigned>(colour) & 0xFFu, known);
    // A number above 0x18 becomes black rather than an error.
    if (!known) return clBlack;
    return FromQColor(ProgramPalette().color(role.Group, role.Role));
}

const QPalette& ProgramPalette() {
    // The light palette Qt gives a desktop without a theme, written out so that no theme changes it.
    static const QPalette palette = [] {
        QPalette p;
        // Sets a role in the active, inactive and disabled groups together. A role that RoleOf can
        // return has to be set here, or its colour would come from Qt's default palette.
        const auto set = [&p](QPalette::ColorRole role, QColor colour) {
            p.setColor(QPalette::All, role, colour);
        };
        set(QPalette::WindowText, Qt::black);
        set(QPalette::Button, QColor(0xEF, 0xEF, 0xEF));
        set(QPalette::Light, Qt::white);
        set(QPalette::Midlight, QColor(0xCA, 0xCA, 0xCA));
        set(QPalette::Dark, QColor(0x9F, 0x9F, 0x9F));
        set(QPalette::Mid, QColor(0xB8, 0xB8, 0xB8));
        set(QPalette::Text, Qt::black);
        set(QPalette::BrightText, Qt::white);
        set(QPalette::ButtonText, Qt::black);
        set(QPalette::Base, Qt::white);
        set(QPalette::Window, QColor(0xEF, 0xEF, 0xEF));
        set(QPalette::Shadow, QColor(0x76, 0x76, 0x76));
        set(QPalette::Highlight, QColor(0x30, 0x8C, 0xC6));
        set(QPalette::HighlightedText, Qt::white);
        set(QPalette::ToolTipBase, QColor(0xFF, 0xFF, 0xDC));
        set(QPalette::ToolTipText, Qt::black);
        // Has to follow the calls for all groups: setting Text for All afterwards would turn this
        // grey back to black.
        p.setColor(QPalette::Disabled, QPalette::Text, QColor(0xBE, 0xBE, 0xBE));
        p.setColor(QPalette::Inactive, QPalette::WindowText, Qt::black);
        return p;
    }();
    return palette;
}

QColor ToQColor(TColor colour) {
    const TColor rgb = ColorToRGB(colour);
    return QColor(RedOf(rgb), GreenOf(rgb), BlueOf(rgb));
}

// The alpha is set to 255 and red and blue trade places: 0x00C68C30 becomes 0xFF308CC6.
QRgb ToQRgb(TColor colour) {
    const TColor rgb = ColorToRGB(colour);
    return qRgb(RedOf(rgb), GreenOf(rgb), BlueOf(rgb));
}

TColor FromQColor(const QColor& colour) {
    return RGBColour(colour.red(), colour.green(), colour.blue());
}

// Alpha is dropped without blending: 0x80FF0000 comes back as 0x000000FF, plain red.
TColor FromQRgb(QRgb rgb) {
    return RGBColour(qRed(rgb), qGreen(rgb), qBlue(rgb));
}

} // namespace gfx

} // namespace ostrel

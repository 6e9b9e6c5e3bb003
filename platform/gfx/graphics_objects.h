#pragma once

#include "common/colours.h"

#include <QFont>
#include <QString>

#include <cstdint>

namespace ostrel {

// Pen, brush and font of a canvas. They are plain values: the canvas reads them at every drawing call,
// so changing a field takes effect at the next call, as selecting a new object into a device context.
namespace gfx {

// Codes as stored in the database and used by the property dialog.
enum class TPenStyle : std::uint8_t { Solid, Dash, Dot, DashDot, DashDotDot, Clear, InsideFrame };
enum class TBrushStyle : std::uint8_t {
    Solid,
    Clear,
    Horizontal,
    Vertical,
    FDiagonal,
    BDiagonal,
    Cross,
    DiagCross
};

// Binary raster operations of the pen, in their conventional numbering (Copy = 4, NotXor = 15).
enum class TPenMode : std::uint8_t {
    Black,
    White,
    Nop,
    Not,
    Copy,
    NotCopy,
    MergePenNot,
    MaskPenNot,
    MergeNotPen,
    MaskNotPen,
    Merge,
    NotMerge,
    Mask,
    NotMask,
    Xor,
    NotXor
};

// Raster operation codes for copying pictures.
using TCopyMode = std::int32_t;
constexpr TCopyMode cmBlackness = 0x00000042;
constexpr TCopyMode cmDstInvert = 0x00550009;
constexpr TCopyMode cmMergePaint = 0x00BB0226;
constexpr TCopyMode cmNotSrcCopy = 0x00330008;
constexpr TCopyMode cmNotSrcErase = 0x001100A6;
constexpr TCopyMode cmSrcAnd = 0x008800C6;
constexpr TCopyMode cmSrcCopy = 0x00CC0020;
constexpr TCopyMode cmSrcErase = 0x00440328;
constexpr TCopyMode cmSrcInvert = 0x00660046;
constexpr TCopyMode cmSrcPaint = 0x00EE0086;
constexpr TCopyMode cmWhiteness = 0x00FF0062;

struct TPen {
    TColor Color = clBlack;
    TPenStyle Style = TPenStyle::Solid;
    int Width = 1;
    TPenMode Mode = TPenMode::Copy;
};

struct TBrush {
    TColor Color = clWhite;
    TBrushStyle Style = TBrushStyle::Solid;
};

struct TFont {
    QString Name = QStringLiteral("MS Sans Serif");
    int Size = 8; // points at 96 pixels per inch
    TColor Color = clBlack;
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;

    // Character height in pixels for the point size at 96 dpi, independent of the screen.
    int PixelHeight() const;
    QFont ToQFont() const;
    friend bool operator==(const TFont&, const TFont&) = default;
};

// The installed face that stands in for a font name the program uses ("Arial" -> Liberation Sans, ...).
QString ResolveFontFamily(const QString& name);

} // namespace gfx

} // namespace ostrel

/*
 * Packs colours into single 32-bit integers, takes their channels apart again and names a fixed
 * palette. Everything is constexpr, so colour tables can be built at compile time. A system colour
 * carries a number in its low bits, not channels, so test IsSystemColour before reading channels:
 * RedOf(clWindow) would give 5.
 */
#pragma once

#include <cstdint>

namespace ostrel {

// Colours are 0x00BBGGRR integers; values with the high bit set name a system colour.

using TColor = std::int32_t;

// Each channel is cut to its low byte, not clamped: 256 becomes 0 and -1 becomes 255. The top byte
// stays zero, so the result is never a system colour.
constexpr TColor RGBColour(int r, int g, int b) {
    return static_cast<TColor>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
constexpr int RedOf(TColor c) {
    return c & 0xFF;
}
constexpr int GreenOf(TColor c) {
    return (c >> 8) & 0xFF;
}
constexpr int BlueOf(TColor c) {
    return (c >> 16) & 0xFF;
}
// System colours are negative as TColor, hence the unsigned test of the top bit.
constexpr bool IsSystemColour(TColor c) {
    return (static_cast<std::uint32_t>(c) & 0x80000000u) != 0;
}

constexpr TColor clBlack = 0x000000;
constexpr TColor clMaroon = 0x000080;
constexpr TColor clGreen = 0x008000;
constexpr TColor clOlive = 0x008080;
constexpr TColor clNavy = 0x800000;
constexpr TColor clPurple = 0x800080;
constexpr TColor clTeal = 0x808000;
constexpr TColor clGray = 0x808080;
constexpr TColor clSilver = 0xC0C0C0;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clLime = 0x00FF00;
constexpr TColor clYellow = 0x00FFFF;
constexpr TColor clBlue = 0xFF0000;
constexpr TColor clFuchsia = 0xFF00FF;
constexpr TColor clAqua = 0xFFFF00;
constexpr TColor clWhite = 0xFFFFFF;

// System colours (mapped from the application palette by the canvas).
constexpr TColor clScrollBar = static_cast<TColor>(0x80000000u);
constexpr TColor clBackground = static_cast<TColor>(0x80000001u);
constexpr TColor clWindow = static_cast<TColor>(0x80000005u);
constexpr TColor clWindowText = static_cast<TColor>(0x80000008u);
constexpr TColor clHighlight = static_cast<TColor>(0x8000000Du);
constexpr TColor clHighlightText = static_cast<TColor>(0x8000000Eu);
constexpr TColor clBtnFace = static_cast<TColor>(0x8000000Fu);
constexpr TColor clBtnShadow = static_cast<TColor>(0x80000010u);
constexpr TColor clBtnText = static_cast<TColor>(0x80000012u);
constexpr TColor clInfoBk = static_cast<TColor>(0x80000018u);

} // namespace ostrel

#pragma once

namespace ostrel {

// Three-dimensional geometry of a drawable: each section shows two of its axes.
struct TWorldGeometry {
    float X0 = 0, Y0 = 0, Z0 = 0;       // origin
    float XD = 48, YD = 48, ZD = 48;    // extent
    float XS = 100, YS = 100, ZS = 100; // scale in percent
    friend bool operator==(const TWorldGeometry&, const TWorldGeometry&) = default;
};

// View bits: 1 horizontal section (X, Y), 2 vertical section (X, Z), 4 the Y-Z plane.
constexpr int vwHorizontal = 1;
constexpr int vwVertical = 2;
constexpr int vwYZ = 4;
constexpr int vwAll = 7;

} // namespace ostrel

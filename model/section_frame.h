#pragma once

// The section frame that the models compute in: the panel with a side margin on either side (the 5 m
// heading and 50 m beyond it), positions in metres from the frame's left edge.

namespace ostrel {

// Metres of frame on either side of the panel.
constexpr int kFrameSideMargin = 55;

// Where the floor model's columns and stored loads end: 2.5 m short of the panel centre, about which
// the pages mirror them. W is the panel width; the sum is taken in float, the rest in double.
inline double FloorLastColumn(float W) {
    return (W + 5) * 0.5 + 50;
}

} // namespace ostrel

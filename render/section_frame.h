#pragma once

// The section frame as the pages draw and read it: its width and the cell columns of the result maps,
// each formula as the drawing and the readouts use it (their types and rounding give the pixels).

#include "common/rounding.h"
#include "model/section_frame.h"

namespace ostrel {

// The frame's width: the panel W with the side margin on either side.
inline float FrameWidth(float W) {
    return W + 2 * kFrameSideMargin;
}

// The roof map's cells per row of its stored half.
inline int RoofHalfColumns(float W) {
    return RoundHalfAway(static_cast<float>(W * 0.5 + kFrameSideMargin)) - kFrameSideMargin;
}

// The floor map's cells per row, as its readout indexes them.
inline int FloorRowColumns(float W) {
    return TruncToInt((W + 5) * 0.5) + 51;
}

} // namespace ostrel

#pragma once

// How a row of the lithology or coal seam grid is marked against the working seam: bold when one
// of its ends lies in the seam, shaded when it lies at least partly below the seam. Depths are
// compared after rounding to two decimals.

#include <QVariant>

namespace ostrel {

struct TRowLook {
    bool Bold = false;
    bool Shaded = false;
};

// top and thickness of the working seam; from and to of the row (null ends mark nothing).
TRowLook LookOfRow(double top, double thickness, const QVariant& from, const QVariant& to);

} // namespace ostrel

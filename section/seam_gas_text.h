#pragma once

// The seam gas table as the user reads it beside the section and on the clipboard: texts from the
// text table, lengths in the project's units, the gas in place in m3 per metre of retreat.

#include "section/seam_gas.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace ostrel {

struct TSeamGasText {
    QString Heading;               // what the figure is and what it is not, with the settings
    QStringList Titles;            // column titles, units included
    std::vector<QStringList> Rows; // one per seam, as many cells as titles; empty where nothing applies
    QString Total;                 // the total line
};

// The table's words from the text table. An animation shows a table at every step: its window loads
// them once rather than looking each up in the text table again.
struct TSeamGasWords {
    QString RoofHeading, FloorHeading;
    QString Seam, Depth, Thickness, Distance, MaxFracture, MeanFracture, RelaxedWidth, GasWidth, ShearWidth,
        Gas;
    QString Above, Below, Mined, Total, Metres, Feet;
};
TSeamGasWords SeamGasWords();

TSeamGasText SeamGasText(const TSeamGasTable& table, bool imperial);
TSeamGasText SeamGasText(const TSeamGasTable& table, bool imperial, const TSeamGasWords& words);

// Tab-separated lines (heading, titles, rows, total) ending in CR LF, as grid rows are copied.
QString SeamGasClipboardText(const TSeamGasText& text);

} // namespace ostrel

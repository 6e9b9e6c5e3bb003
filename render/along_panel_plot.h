#pragma once

// The plot of the page "Along the panel", painted through the program's canvas: above, how far the
// zone reaches from the working seam against the distance behind the face; below, the gas in place
// of each unmined seam and their total, each seam's first distance with gas marked on both and
// listed in a legend beside them. The same drawing goes onto the page, a picture file and paper.

#include "platform/gfx/rect.h"
#include "section/along_panel.h"

#include <QString>

class QPainter;

namespace ostrel {

struct TAlongPanelPlotWords {
    QString Title;        // first line: project and model
    QString Subtitle;     // second line: the range
    QString DistanceAxis; // with its unit
    QString ZoneAxis;     // relaxed height (roof) or gas-zone depth (floor), with its unit
    QString GasAxis;
    QString Total;
    QString FirstGas; // "%1" takes the distance with its unit
    QString NoGas;
    QString Empty; // shown while there is nothing to plot
};

// The words from the text table; imperial gives lengths in feet.
TAlongPanelPlotWords AlongPanelPlotWords(const QString& projectName, int modelOption, bool imperial,
                                         const TAlongPanelData& data);

// The size the page and the pictures draw the plot at.
constexpr gfx::TSize kAlongPanelPlotSize{980, 620};

// Paints the plot on a white page filling (0, 0, size) of the painter's present coordinates.
void PaintAlongPanelPlot(QPainter& painter, gfx::TSize size, const TAlongPanelData& data,
                         const TAlongPanelPlotWords& words, bool imperial);

// The colour of seam number index (0x00BBGGRR), the legend's and the line's.
int AlongPanelSeamColour(std::size_t index);

} // namespace ostrel

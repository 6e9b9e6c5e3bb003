#include "render/along_panel_plot.h"

#include "data/string_table.h"
#include "platform/gfx/canvas.h"
#include "render/view_geometry.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <vector>

namespace ostrel {

namespace {

using gfx::TCanvas;
using gfx::TPenStyle;

constexpr int kLeft = 80;
constexpr int kLegendWidth = 260;
constexpr int kTitleHeight = 56;
constexpr int kPanelGap = 56;
constexpr int kBottom = 56;
constexpr int kAxisTitleHeight = 18;

// A tick spacing of 1, 2, 2.5 or 5 times a power of ten giving about `count` ticks up to top.
double TickStep(double top, int count) {
    if (!(top > 0)) return 1;
    const double raw = top / count;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (const double m : {1.0, 2.0, 2.5, 5.0, 10.0})
        if (m * power >= raw) return m * power;
    return 10 * power;
}

QString TickText(double v) {
    return QString::number(v, 'g', 6);
}

struct TAxis {
    double Low = 0, High = 1; // in display units
    int From = 0, To = 1;     // pixels
    int At(double v) const {
        if (High <= Low) return From;
        return From + static_cast<int>(std::lround((v - Low) / (High - Low) * (To - From)));
    }
};

void Text(TCanvas& c, int x, int y, const QString& text, int size = 9, bool bold = false) {
    c.Font.Size = size;
    c.Font.Bold = bold;
    c.Brush.Style = gfx::TBrushStyle::Clear;
    c.TextOut(x, y, text);
    c.Brush.Style = gfx::TBrushStyle::Solid;
}

// Lines through the points that have a value; a missing value breaks the line.
void Series(TCanvas& c, const TAxis& x, const TAxis& y, const std::vector<double>& xs,
            const std::vector<std::optional<double>>& ys, double scale) {
    std::vector<gfx::TPoint> run;
    auto flush = [&] {
        if (run.size() == 1) {
            c.MoveTo(run[0].X - 1, run[0].Y);
            c.LineTo(run[0].X + 2, run[0].Y);
        } else if (run.size() > 1) {
            c.Polyline(run);
        }
        run.clear();
    };
    for (std::size_t i = 0; i < xs.size(); ++i) {
        if (!ys[i]) {
            flush();
            continue;
        }
        run.push_back({x.At(xs[i]), y.At(*ys[i] * scale)});
    }
    flush();
}

// A frame with ticks and their values; the x values are written under it when labelled.
void Frame(TCanvas& c, const TAxis& x, const TAxis& y, double xStep, double yStep, bool xLabels) {
    c.Pen = {};
    c.Pen.Color = 0xE0E0E0;
    for (double v = y.Low + yStep; v < y.High - yStep * 1e-6; v += yStep) {
        c.MoveTo(x.From, y.At(v));
        c.LineTo(x.To, y.At(v));
    }
    c.Pen.Color = clBlack;
    c.Brush.Style = gfx::TBrushStyle::Clear;
    c.Rectangle(x.From, y.To, x.To + 1, y.From + 1);
    c.Brush.Style = gfx::TBrushStyle::Solid;
    c.Font.Size = 8;
    c.Font.Bold = false;
    for (double v = y.Low; v <= y.High + yStep * 1e-6; v += yStep) {
        const int py = y.At(v);
        c.MoveTo(x.From - 4, py);
        c.LineTo(x.From, py);
        const QString t = TickText(v);
        const gfx::TSize e = c.TextExtent(t);
        Text(c, x.From - 6 - e.cx, py - e.cy / 2, t, 8);
    }
    const double first = std::ceil(x.Low / xStep - 1e-9) * xStep;
    for (double v = first; v <= x.High + xStep * 1e-6; v += xStep) {
        const int px = x.At(v);
        c.MoveTo(px, y.From);
        c.LineTo(px, y.From + 4);
        if (!xLabels) continue;
        const QString t = TickText(v);
        const gfx::TSize e = c.TextExtent(t);
        Text(c, px - e.cx / 2, y.From + 6, t, 8);
    }
}

} // namespace

int AlongPanelSeamColour(std::size_t index) {
    static const int colours[] = {0x0050C0, 0xB05000, 0x20A020, 0xA000A0, 0x00A0D0,
                                  0x806000, 0x4040FF, 0x008080, 0xFF60A0, 0x606060};
    return colours[index % std::size(colours)];
}

TAlongPanelPlotWords AlongPanelPlotWords(const QString& projectName, int modelOption, bool imperial,
                                         const TAlongPanelData& data) {
    TAlongPanelPlotWords w;
    const QString model = GetStringTableText(modelOption == 1 ? 308 : modelOption == 3 ? 6311 : 6310);
    const QString unit = GetStringTableText(imperial ? 951 : 950);
    w.Title = GetStringTableText(6229).arg(projectName, model);
    if (!data.Empty()) {
        const double f = imperial ? kFeetPerMetreDisplay : 1.0;
        const int step = data.Distances.size() > 1 ? data.Distances[1] - data.Distances[0] : 0;
        w.Subtitle = GetStringTableText(6230)
                         .arg(TickText(data.Distances.front() * f), TickText(data.Distances.back() * f), unit,
                              TickText(step * f))
                         .arg(data.Distances.size());
    }
    w.DistanceAxis = GetStringTableText(6215).arg(unit);
    w.ZoneAxis = GetStringTableText(data.Floor ? 6214 : 6213).arg(unit);
    w.GasAxis = GetStringTableText(6216);
    w.Total = GetStringTableText(6217);
    w.FirstGas = GetStringTableText(6218);
    w.NoGas = GetStringTableText(6219);
    w.Empty = GetStringTableText(6220);
    return w;
}

void PaintAlongPanelPlot(QPainter& painter, gfx::TSize size, const TAlongPanelData& data,
                         const TAlongPanelPlotWords& words, bool imperial) {
    const int w = std::max(size.cx, 1), h = std::max(size.cy, 1);
    painter.save();
    {
        TCanvas c(&painter, {w, h});
        c.Font.Name = QStringLiteral("Arial");
        c.Pen = {};
        c.Pen.Style = TPenStyle::Clear;
        c.Brush = {};
        c.Rectangle(0, 0, w + 1, h + 1);
        c.Pen = {};
        Text(c, kLeft, 8, words.Title, 11, true);
        Text(c, kLeft, 30, words.Subtitle, 9);
        if (data.Empty()) {
            Text(c, kLeft, kTitleHeight + 20, words.Empty, 10);
        } else {
            const double f = imperial ? kFeetPerMetreDisplay : 1.0;
            std::vector<double> xs;
            for (int d : data.Distances)
                xs.push_back(d * f);
            const int right = std::max(kLeft + 40, w - kLegendWidth - 20);
            TAxis x{xs.front(), std::max(xs.back(), xs.front() + 1), kLeft, right};
            const double xStep = TickStep(x.High - x.Low, 8);

            const int plotTop = kTitleHeight + kAxisTitleHeight;
            const int plotBottom = h - kBottom;
            const int zoneHeight = std::max(40, (plotBottom - plotTop - kPanelGap) * 2 / 5);
            double zoneTop = 0;
            for (const auto& z : data.Zone)
                if (z) zoneTop = std::max(zoneTop, *z * f);
            const double zoneStep = TickStep(zoneTop > 0 ? zoneTop : 1, 4);
            TAxis zone{0, std::ceil((zoneTop > 0 ? zoneTop : 1) / zoneStep) * zoneStep, plotTop + zoneHeight,
                       plotTop};
            const int gasTop = zone.From + kPanelGap;
            double gasHigh = 0;
            for (double t : data.Total)
                gasHigh = std::max(gasHigh, t);
            for (const TAlongPanelSeam& s : data.Seams)
                for (const auto& g : s.Gas)
                    if (g) gasHigh = std::max(gasHigh, *g);
            const double gasStep = TickStep(gasHigh > 0 ? gasHigh : 1, 5);
            TAxis gas{0, std::ceil((gasHigh > 0 ? gasHigh : 1) / gasStep) * gasStep, plotBottom, gasTop};

            Text(c, kLeft, plotTop - kAxisTitleHeight, words.ZoneAxis, 9, true);
            Frame(c, x, zone, xStep, zoneStep, true);
            Text(c, kLeft, gasTop - kAxisTitleHeight, words.GasAxis, 9, true);
            Frame(c, x, gas, xStep, gasStep, true);
            {
                const gfx::TSize e = c.TextExtent(words.DistanceAxis);
                Text(c, (x.From + x.To - e.cx) / 2, plotBottom + 24, words.DistanceAxis, 9, true);
            }

            // First gas of each seam, across both panels, under the lines.
            for (std::size_t s = 0; s < data.Seams.size(); ++s) {
                if (!data.Seams[s].FirstGas) continue;
                c.Pen = {};
                c.Pen.Color = AlongPanelSeamColour(s);
                c.Pen.Style = TPenStyle::Dash;
                const int px = x.At(*data.Seams[s].FirstGas * f);
                c.MoveTo(px, zone.To);
                c.LineTo(px, gas.From);
                c.Pen.Style = TPenStyle::Solid;
                c.Brush.Color = AlongPanelSeamColour(s);
                const gfx::TPoint mark[] = {{px, gas.From - 8}, {px - 5, gas.From}, {px + 5, gas.From}};
                c.Polygon(mark);
                c.Brush = {};
            }

            c.Pen = {};
            c.Pen.Width = 2;
            c.Pen.Color = 0x804000;
            Series(c, x, zone, xs, data.Zone, f);
            // The total under the seams, so that a seam that gives all of it stays visible.
            std::vector<std::optional<double>> total(data.Total.begin(), data.Total.end());
            c.Pen.Color = clBlack;
            c.Pen.Width = 4;
            Series(c, x, gas, xs, total, 1.0);
            c.Pen.Width = 2;
            for (std::size_t s = 0; s < data.Seams.size(); ++s) {
                c.Pen.Color = AlongPanelSeamColour(s);
                Series(c, x, gas, xs, data.Seams[s].Gas, 1.0);
            }

            // The legend: each seam with its first distance with gas, then the total.
            const QString unit = GetStringTableText(imperial ? 951 : 950);
            int ly = gasTop;
            const int lx = right + 24;
            auto entry = [&](int colour, int width, const QString& name, const QString& note) {
                c.Pen = {};
                c.Pen.Color = colour;
                c.Pen.Width = width;
                c.MoveTo(lx, ly + 8);
                c.LineTo(lx + 22, ly + 8);
                c.Pen = {};
                Text(c, lx + 28, ly, name, 9, true);
                ly += 16;
                if (!note.isEmpty()) {
                    Text(c, lx + 28, ly, note, 8);
                    ly += 16;
                }
                ly += 4;
            };
            for (std::size_t s = 0; s < data.Seams.size(); ++s) {
                const TAlongPanelSeam& seam = data.Seams[s];
                const QString note =
                    seam.FirstGas ? words.FirstGas.arg(TickText(*seam.FirstGas * f) + QLatin1Char(' ') + unit)
                                  : words.NoGas;
                entry(AlongPanelSeamColour(s), 2, seam.Name, note);
            }
            entry(clBlack, 4, words.Total, QString());
        }
    }
    painter.restore();
}

} // namespace ostrel

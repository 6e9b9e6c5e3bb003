#include "dialogs/las_preview.h"

#include "data/string_table.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace ostrel {

TLasPreview::TLasPreview(QWidget* parent) : QWidget(parent) {
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);
    setMinimumSize(300, 260);
}

void TLasPreview::SetLog(std::vector<TLasSample> samples, std::vector<TLasInterval> intervals,
                         double seamRoof, double seamFloor) {
    Samples = std::move(samples);
    Intervals = std::move(intervals);
    SeamRoof = seamRoof;
    SeamFloor = seamFloor;
    update();
}

void TLasPreview::SetCaption(const QString& caption) {
    CaptionText = caption;
    update();
}

void TLasPreview::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QFontMetrics fm(font());
    const int left = fm.horizontalAdvance(QStringLiteral("00000")) + 8;
    const int top = fm.height() * 3 + 8;
    const int bottom = height() - fm.height() - 6;
    const int gap = 12;
    const int panel = std::max(10, (width() - left - gap - 8) / 2);
    const QRect curveArea(left, top, panel, bottom - top);
    const QRect intervalArea(left + panel + gap, top, panel, bottom - top);
    p.setPen(palette().color(QPalette::Text));
    p.drawText(QRect(0, 0, width(), fm.height()), Qt::AlignHCenter, GetStringTableText(7422));
    p.drawText(QRect(0, fm.height() + 2, width(), fm.height()), Qt::AlignHCenter, CaptionText);
    const int legends = fm.height() * 2 + 4;
    p.drawText(QRect(curveArea.left(), legends, panel, fm.height()), Qt::AlignHCenter,
               GetStringTableText(7424));
    p.drawText(QRect(intervalArea.left(), legends, panel, fm.height()), Qt::AlignHCenter,
               GetStringTableText(7425));
    p.drawRect(curveArea.adjusted(0, 0, -1, -1));
    p.drawRect(intervalArea.adjusted(0, 0, -1, -1));
    if (Samples.empty()) return;

    double dMin = Samples.front().Depth, dMax = Samples.back().Depth;
    double vMin = Samples.front().Velocity, vMax = vMin;
    for (const TLasSample& s : Samples) {
        vMin = std::min(vMin, s.Velocity);
        vMax = std::max(vMax, s.Velocity);
    }
    if (!Intervals.empty()) {
        dMin = std::min(dMin, Intervals.front().DepthFrom);
        dMax = std::max(dMax, Intervals.back().DepthTo);
    }
    // Round numbers at the ends of the axes.
    vMin = std::floor(vMin / 500) * 500;
    vMax = std::max(vMin + 500, std::ceil(vMax / 500) * 500);
    if (dMax <= dMin) dMax = dMin + 1;
    auto y = [&](double d) { return top + (d - dMin) / (dMax - dMin) * (bottom - top); };
    auto x = [&](const QRect& area, double v) {
        return area.left() + (v - vMin) / (vMax - vMin) * (area.width() - 1);
    };

    // Depth labels down the left edge, velocity labels under the panels.
    for (int k = 0; k <= 4; ++k) {
        const double d = dMin + (dMax - dMin) * k / 4;
        p.drawText(QRect(0, static_cast<int>(y(d)) - fm.height() / 2, left - 4, fm.height()),
                   Qt::AlignRight | Qt::AlignVCenter, QString::number(d, 'f', 0));
    }
    for (const QRect& area : {curveArea, intervalArea}) {
        p.drawText(QRect(area.left(), bottom + 2, area.width(), fm.height()), Qt::AlignLeft,
                   QString::number(vMin, 'f', 0));
        p.drawText(QRect(area.left(), bottom + 2, area.width(), fm.height()), Qt::AlignRight,
                   QString::number(vMax, 'f', 0));
    }

    // The working seam across both panels.
    if (SeamFloor > SeamRoof && SeamFloor > dMin && SeamRoof < dMax) {
        const QColor seam(40, 40, 40, 70);
        for (const QRect& area : {curveArea, intervalArea})
            p.fillRect(QRectF(area.left() + 1, y(std::max(SeamRoof, dMin)), area.width() - 2,
                              std::max(1.0, y(std::min(SeamFloor, dMax)) - y(std::max(SeamRoof, dMin)))),
                       seam);
        p.drawText(QRect(intervalArea.left() + 4, static_cast<int>(y(SeamRoof)) - fm.height(), panel - 8,
                         fm.height()),
                   Qt::AlignRight, GetStringTableText(7426));
    }

    p.setRenderHint(QPainter::Antialiasing, true);
    QPainterPath curve;
    for (std::size_t i = 0; i < Samples.size(); ++i) {
        const QPointF pt(x(curveArea, Samples[i].Velocity), y(Samples[i].Depth));
        if (i == 0)
            curve.moveTo(pt);
        else
            curve.lineTo(pt);
    }
    p.setPen(QPen(QColor(0, 90, 200), 1.2));
    p.drawPath(curve);

    // Each interval as a bar of its velocity, boundaries as lines across both panels.
    p.setRenderHint(QPainter::Antialiasing, false);
    for (const TLasInterval& i : Intervals) {
        const QRectF bar(intervalArea.left() + 1, y(i.DepthFrom),
                         x(intervalArea, i.SonicVelocity) - intervalArea.left(),
                         y(i.DepthTo) - y(i.DepthFrom));
        p.fillRect(bar, QColor(220, 120, 40, 160));
        p.setPen(QPen(QColor(160, 60, 0), 1));
        p.drawLine(QPointF(curveArea.left(), y(i.DepthFrom)), QPointF(intervalArea.right(), y(i.DepthFrom)));
    }
    if (!Intervals.empty())
        p.drawLine(QPointF(curveArea.left(), y(Intervals.back().DepthTo)),
                   QPointF(intervalArea.right(), y(Intervals.back().DepthTo)));
}

} // namespace ostrel

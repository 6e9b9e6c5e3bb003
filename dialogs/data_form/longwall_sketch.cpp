#include "dialogs/data_form/longwall_sketch.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>

namespace ostrel {

namespace {
// The drawing is laid out on a 473 x 299 grid and scaled to the widget.
constexpr double kW = 473;
constexpr double kH = 299;
constexpr double kSeamTop = 200;
constexpr double kSeamBottom = 212;
constexpr double kPanelLeft = 70;
constexpr double kAxisX = 330;
constexpr double kHoleX = 400;

QLabel* MakeLabel(QWidget* parent) {
    auto* l = new QLabel(parent);
    l->setAttribute(Qt::WA_TransparentForMouseEvents);
    QFont f = l->font();
    f.setPointSizeF(f.pointSizeF() * 0.9);
    l->setFont(f);
    return l;
}
} // namespace

TLongwallSketch::TLongwallSketch(QWidget* parent)
    : QWidget(parent), HoleLbl(MakeLabel(this)), CoalSeam1Lbl(MakeLabel(this)), CoalSeam2Lbl(MakeLabel(this)),
      Lithology1Lbl(MakeLabel(this)), Lithology2Lbl(MakeLabel(this)), AxisLbl(MakeLabel(this)) {
    setMinimumSize(sizeHint());
}

void TLongwallSketch::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    PlaceLabels();
}

void TLongwallSketch::PlaceLabels() {
    const double sx = width() / kW;
    const double sy = height() / kH;
    const auto place = [&](QLabel* l, double x, double y) {
        l->adjustSize();
        l->move(static_cast<int>(x * sx), static_cast<int>(y * sy) - l->height() / 2);
    };
    place(CoalSeam1Lbl, 8, 62);
    place(Lithology1Lbl, 8, 110);
    place(Lithology2Lbl, 8, 160);
    place(CoalSeam2Lbl, 8, 258);
    HoleLbl->adjustSize();
    HoleLbl->move(static_cast<int>(kHoleX * sx) - HoleLbl->width() - 8, 2);
    AxisLbl->adjustSize();
    AxisLbl->move(static_cast<int>(kAxisX * sx) - AxisLbl->width() - 4,
                  static_cast<int>(284 * sy) - AxisLbl->height() / 2);
}

void TLongwallSketch::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(width() / kW, height() / kH);
    p.fillRect(QRectF(0, 0, kW, kH), QColor(0xF4, 0xF1, 0xEA));

    // Lithology bands above and below the working seam.
    const QColor bands[] = {QColor(0xE2, 0xD6, 0xB8), QColor(0xD2, 0xC4, 0x9E), QColor(0xC8, 0xBC, 0xA4),
                            QColor(0xDA, 0xCF, 0xB0)};
    const double edges[] = {24, 56, 70, 135, kSeamTop};
    for (int i = 0; i < 4; ++i)
        p.fillRect(QRectF(0, edges[i], kW, edges[i + 1] - edges[i]), bands[i]);
    p.fillRect(QRectF(0, kSeamBottom, kW, kH - kSeamBottom), QColor(0xCF, 0xC6, 0xB2));
    p.setPen(QPen(QColor(0x8A, 0x7E, 0x66), 0.8, Qt::DashLine));
    for (double y : {24.0, 135.0})
        p.drawLine(QPointF(0, y), QPointF(kW, y));

    // Two coal seams: one above, one below the working seam.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x30, 0x30, 0x30));
    p.drawRect(QRectF(0, 56, kW, 14));
    p.drawRect(QRectF(0, 252, kW, 10));

    // The working seam, extracted over the panel width up to the pillar; the goaf above it.
    p.setBrush(Qt::black);
    p.drawRect(QRectF(0, kSeamTop, kW, kSeamBottom - kSeamTop));
    p.setBrush(QColor(0xFF, 0xFF, 0xFF));
    p.drawRect(QRectF(kPanelLeft, kSeamTop, kAxisX - kPanelLeft, kSeamBottom - kSeamTop));
    QPainterPath goaf;
    goaf.moveTo(kPanelLeft, kSeamTop);
    goaf.lineTo(kPanelLeft + 40, 150);
    goaf.lineTo(kAxisX, 150);
    goaf.lineTo(kAxisX, kSeamTop);
    goaf.closeSubpath();
    p.setBrush(QBrush(QColor(0x80, 0x60, 0x40), Qt::BDiagPattern));
    p.setPen(QPen(QColor(0x80, 0x60, 0x40), 1));
    p.drawPath(goaf);

    // Dimension lines: pillar width, longwall width (to the axis, half shown), seam depth and thickness.
    p.setPen(QPen(QColor(0x10, 0x40, 0x90), 1));
    const auto arrow = [&](QPointF a, QPointF b) {
        p.drawLine(a, b);
        const QPointF d = (b - a) / std::hypot(b.x() - a.x(), b.y() - a.y()) * 5;
        const QPointF n(-d.y(), d.x());
        p.drawLine(b, b - d + n * 0.6);
        p.drawLine(b, b - d - n * 0.6);
        p.drawLine(a, a + d + n * 0.6);
        p.drawLine(a, a + d - n * 0.6);
    };
    arrow(QPointF(10, kSeamBottom + 14), QPointF(kPanelLeft, kSeamBottom + 14));
    arrow(QPointF(kPanelLeft, kSeamBottom + 26), QPointF(kAxisX, kSeamBottom + 26));
    arrow(QPointF(kHoleX + 24, 24), QPointF(kHoleX + 24, kSeamTop));
    arrow(QPointF(kHoleX + 44, kSeamTop - 14), QPointF(kHoleX + 44, kSeamBottom + 14));

    // The exploration hole from the surface to below the working seam.
    p.setPen(QPen(QColor(0x90, 0x10, 0x10), 3));
    p.drawLine(QPointF(kHoleX, 22), QPointF(kHoleX, 276));
    p.setPen(QPen(QColor(0x90, 0x10, 0x10), 1));
    p.setBrush(QColor(0x90, 0x10, 0x10));
    p.drawEllipse(QPointF(kHoleX, 22), 4, 4);

    // The surface and the symmetry axis of the panel.
    p.setPen(QPen(QColor(0x40, 0x70, 0x30), 2));
    p.drawLine(QPointF(0, 22), QPointF(kW, 22));
    p.setPen(QPen(Qt::black, 1.2, Qt::DashDotLine));
    p.drawLine(QPointF(kAxisX, 30), QPointF(kAxisX, 294));
}

} // namespace ostrel

#pragma once

// The schematic longwall layout on the project data dialog's Geometry page: a vertical section across
// the panel with the exploration hole, two coal seams, lithology bands, the working seam with the
// extracted panel and its pillar, the symmetry axis and the dimensions the page's edits name.

#include <QWidget>

class QLabel;

namespace ostrel {

class TLongwallSketch : public QWidget {
    Q_OBJECT
public:
    explicit TLongwallSketch(QWidget* parent = nullptr);
    QSize sizeHint() const override { return {473, 299}; }

    QLabel* HoleLbl;
    QLabel* CoalSeam1Lbl;
    QLabel* CoalSeam2Lbl;
    QLabel* Lithology1Lbl;
    QLabel* Lithology2Lbl;
    QLabel* AxisLbl;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void PlaceLabels();
};

} // namespace ostrel

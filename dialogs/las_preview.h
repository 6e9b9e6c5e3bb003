#pragma once

// The preview of a LAS import: the sonic curve as logged and the intervals that would be stored, side
// by side against depth, with the working seam marked and a caption naming the curve, its unit and the
// intervals.

#include "data/las_intervals.h"

#include <QWidget>

#include <vector>

namespace ostrel {

class TLasPreview : public QWidget {
    Q_OBJECT
public:
    explicit TLasPreview(QWidget* parent = nullptr);
    void SetLog(std::vector<TLasSample> samples, std::vector<TLasInterval> intervals, double seamRoof,
                double seamFloor);
    void SetCaption(const QString& caption);
    QString Caption() const { return CaptionText; }
    QSize sizeHint() const override { return {420, 480}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<TLasSample> Samples;
    std::vector<TLasInterval> Intervals;
    double SeamRoof = 0, SeamFloor = 0;
    QString CaptionText;
};

} // namespace ostrel

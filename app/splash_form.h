#pragma once

#include <QWidget>

namespace ostrel {

class TMainData;

// The splash window. Creating it selects the display language, so it is made before any other
// window; it closes itself five seconds after it is shown.
class TSplashForm : public QWidget {
public:
    explicit TSplashForm(TMainData& mainData);
    static constexpr int kLifetimeMs = 5000;

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void TimerExpired();
    bool Started = false;
};

} // namespace ostrel

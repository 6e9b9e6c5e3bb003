#include "app/splash_form.h"

#include "app/about_form.h"
#include "app/application.h"
#include "app/main_data.h"
#include "data/string_table.h"

#include <QGuiApplication>
#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

namespace ostrel {

TSplashForm::TSplashForm(TMainData& mainData)
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    mainData.SelectStartupLanguage();
    InstallQtTranslations(mainData.CurrentLanguageCode());
    setObjectName(QStringLiteral("SplashForm"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(300, 249);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 24, 20, 24);
    QLabel* icon = CreateProgramIconLabel(this);
    QLabel* welcome = CreateCentredLabel(this, "WelcomeLabel", 1501);
    QLabel* version = CreateCentredLabel(this, "VersionLabel", 1213, true);
    layout->addWidget(icon);
    layout->addStretch();
    layout->addWidget(welcome);
    layout->addWidget(version);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void TSplashForm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (Started) return;
    Started = true;
    QTimer::singleShot(kLifetimeMs, this, [this] { TimerExpired(); });
}

void TSplashForm::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), palette().window());
    p.setPen(palette().mid().color());
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

void TSplashForm::TimerExpired() {
    setWindowFlag(Qt::WindowStaysOnTopHint, false);
    close();
}

} // namespace ostrel

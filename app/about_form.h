#pragma once

#include <QDialog>

// The About dialog: program icon, title, version line and OK.
class TAboutForm : public QDialog {
public:
    explicit TAboutForm(QWidget* parent);
};

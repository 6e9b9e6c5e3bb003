#pragma once

#include <QDialog>

class QLabel;

namespace ostrel {

// A centred label of the program's text table, optionally bold and larger; and the program icon.
QLabel* CreateCentredLabel(QWidget* parent, const char* objectName, int textID, bool bold = false,
                           double scale = 1.0);
QLabel* CreateProgramIconLabel(QWidget* parent);

// The About dialog: program icon, title, version line and OK.
class TAboutForm : public QDialog {
public:
    explicit TAboutForm(QWidget* parent);
};

} // namespace ostrel

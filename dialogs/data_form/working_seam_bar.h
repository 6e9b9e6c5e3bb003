#pragma once

// The black bar that stands for the working seam under a data grid, with its depth and thickness
// read from the project's WORKING_SEAM row; the captions stay centred whatever their language.

#include "platform/ui/data_aware/bound_controls.h"

#include <QFrame>

namespace ostrel {

class TWorkingSeamBar : public QFrame {
    Q_OBJECT
public:
    explicit TWorkingSeamBar(QWidget* parent = nullptr);
    void Bind(TDataSet* workingSeam);

    QLabel* WorkingSeamLbl;
    QLabel* DepthLbl;
    QLabel* ThicknessLbl;
    ui::TDBText* DepthTxt;
    ui::TDBText* ThicknessTxt;
};

} // namespace ostrel

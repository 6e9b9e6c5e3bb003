#include "dialogs/data_form/working_seam_bar.h"

#include <QHBoxLayout>

namespace ostrel {

TWorkingSeamBar::TWorkingSeamBar(QWidget* parent)
    : QFrame(parent), WorkingSeamLbl(new QLabel(this)), DepthLbl(new QLabel(this)),
      ThicknessLbl(new QLabel(this)), DepthTxt(new ui::TDBText(this)), ThicknessTxt(new ui::TDBText(this)) {
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    pal.setColor(QPalette::WindowText, Qt::white);
    setPalette(pal);
    setFixedHeight(24);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 2, 6, 2);
    // Depth centred in the left third, the name in the middle, thickness centred in the right third.
    layout->addStretch(1);
    layout->addWidget(DepthLbl);
    layout->addSpacing(5);
    layout->addWidget(DepthTxt);
    layout->addStretch(1);
    layout->addWidget(WorkingSeamLbl);
    layout->addStretch(1);
    layout->addWidget(ThicknessLbl);
    layout->addSpacing(5);
    layout->addWidget(ThicknessTxt);
    layout->addStretch(1);
}

void TWorkingSeamBar::Bind(TDataSet* workingSeam) {
    DepthTxt->SetField(workingSeam, QStringLiteral("Seam Depth"));
    ThicknessTxt->SetField(workingSeam, QStringLiteral("Seam Thickness"));
}

} // namespace ostrel

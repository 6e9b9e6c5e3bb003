// The Geometry page of the project data dialog: names, working seam and panel geometry, floor stress.

#include "dialogs/accessible_names.h"
#include "dialogs/data_form/data_form.h"
#include "dialogs/data_form/longwall_sketch.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>

namespace ostrel {

using namespace ui;

QWidget* TDataForm::CreateGeometryPage() {
    auto* page = new QWidget;
    auto* layout = new QGridLayout(page);
    Sketch = new TLongwallSketch(page);
    layout->addWidget(Sketch, 0, 0, 1, 2);

    const auto edit = [page](TDBEdit*& e, int width = 60) {
        e = new TDBEdit(page);
        e->setFixedWidth(width);
        return e;
    };
    const auto label = [page](QLabel*& l) {
        l = new QLabel(page);
        return l;
    };

    // Names beside the sketch.
    auto* names = new QVBoxLayout;
    names->addWidget(label(MineNameLbl));
    names->addWidget(edit(MineNameEdt, 170));
    names->addWidget(label(BoreNameLbl));
    names->addWidget(edit(BoreNameEdt, 170));
    names->addWidget(label(PanelNameLbl));
    names->addWidget(edit(LWNameEdt, 170));
    names->addStretch(1);

    // Geometry in two columns of label, edit and unit.
    auto* left = new QGridLayout;
    auto* right = new QGridLayout;
    const auto row = [&](QGridLayout* g, int r, QLabel*& l, TDBEdit*& e, QLabel*& unit) {
        g->addWidget(label(l), r, 0);
        g->addWidget(edit(e), r, 1);
        g->addWidget(label(unit), r, 2);
        l->setBuddy(e);
    };
    row(left, 0, SeamDepthLbl, SeamDepthEdt, Units1Lbl);
    row(left, 1, SeamThicknessLbl, SeamThickEdt, Units2Lbl);
    row(left, 2, PillarWidthLbl, PillarWidthEdt, Units3Lbl);
    row(left, 3, LWWidthLbl, LWWidthEdt, Units4Lbl);
    row(right, 0, LWLengthLbl, LWLengthEdt, Units5Lbl);
    row(right, 1, RetreatRateLbl, LWRatioEdt, Units6Lbl);
    row(right, 2, GasReleaseLbl, GasReleaseZoneEdt, Units8Lbl);
    layout->addLayout(left, 1, 0);
    layout->addLayout(right, 1, 1);

    HorizontalStressGroup = new QGroupBox(page);
    auto* stress = new QGridLayout(HorizontalStressGroup);
    stress->addWidget(label(StressRatioLbl), 0, 0);
    stress->addWidget(edit(StressRatioEdt), 0, 1);
    stress->addWidget(label(StressDirectionLbl), 1, 0);
    stress->addWidget(edit(DirectionEdt), 1, 1);
    stress->addWidget(label(Units7Lbl), 1, 2);
    SetBuddies({{MineNameLbl, MineNameEdt},
                {BoreNameLbl, BoreNameEdt},
                {PanelNameLbl, LWNameEdt},
                {StressRatioLbl, StressRatioEdt},
                {StressDirectionLbl, DirectionEdt}});
    names->addWidget(HorizontalStressGroup);
    layout->addLayout(names, 0, 2, 2, 1);

    PillarWidthNoteLbl = new QLabel(page);
    HorizontalStressNoteLbl = new QLabel(page);
    PillarWidthNoteLbl->setWordWrap(true);
    HorizontalStressNoteLbl->setWordWrap(true);
    layout->addWidget(PillarWidthNoteLbl, 2, 0, 1, 3);
    layout->addWidget(HorizontalStressNoteLbl, 3, 0, 1, 3);

    // Present for the floor model's load choice, which is not offered to the user.
    GoafLoadRadio = new TDBRadioGroup(page);
    GoafLoadRadio->Values = {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2")};
    GoafLoadRadio->hide();
    GoafLoadRadio->setEnabled(false);

    // Keyboard order: names, then the geometry down each column, then the floor stress.
    QWidget::setTabOrder(MineNameEdt, BoreNameEdt);
    QWidget::setTabOrder(BoreNameEdt, LWNameEdt);
    QWidget::setTabOrder(LWNameEdt, SeamDepthEdt);
    QWidget::setTabOrder(SeamDepthEdt, SeamThickEdt);
    QWidget::setTabOrder(SeamThickEdt, PillarWidthEdt);
    QWidget::setTabOrder(PillarWidthEdt, LWWidthEdt);
    QWidget::setTabOrder(LWWidthEdt, LWLengthEdt);
    QWidget::setTabOrder(LWLengthEdt, LWRatioEdt);
    QWidget::setTabOrder(LWRatioEdt, GasReleaseZoneEdt);
    QWidget::setTabOrder(GasReleaseZoneEdt, StressRatioEdt);
    QWidget::setTabOrder(StressRatioEdt, DirectionEdt);
    return page;
}

} // namespace ostrel

// The map colours page of the options dialog: relaxation classes and floor stress bands.

#include "dialogs/options_form/option_lists.h"
#include "dialogs/options_form/options_form.h"

#include "common/ordered_scales.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <cstring>

namespace ostrel {

using namespace ui;

QWidget* TOptionsForm::CreateMapColoursPage() {
    auto* page = new QWidget;
    auto* layout = new QHBoxLayout(page);

    auto* relax = new QGroupBox(page);
    Groups.emplace_back(relax, 1705);
    auto* rg = new QGridLayout(relax);
    NoRelaxColourCombo = AddColour(relax, rg, 0, 1706, "No Relaxation Colour", 0xFFFFFF);
    AddColour(relax, rg, 1, 1707, "Low Relaxation Colour", 0x808080);
    AddColour(relax, rg, 2, 1708, "Medium Relaxation Colour", 0xFFFF00);
    AddColour(relax, rg, 3, 1709, "High Relaxation Colour", 0x008000);
    AddColour(relax, rg, 4, 1710, "Full Relaxation Colour", 0xFF0000);
    AddColour(relax, rg, 5, 1711, "Curve Fit Colour", 0x808000);
    rg->setRowStretch(6, 1);
    layout->addWidget(relax);

    auto* stress = new QGroupBox(page);
    Groups.emplace_back(stress, 1712);
    auto* sg = new QGridLayout(stress);
    static const char* const fields[] = {
        "Stress 0 Colour",  "Stress 5 Colour",  "Stress 10 Colour", "Stress 15 Colour", "Stress 20 Colour",
        "Stress 25 Colour", "Stress 30 Colour", "Stress 35 Colour", "Stress 40 Colour", "Stress 45 Colour"};
    const int fallbacks[] = {0xFF0000, 0x808000, 0xFFFF00, 0x008000, 0x00FF00,
                             0x00FFFF, 0xFF00FF, 0x800080, 0x000080, 0x0000FF};
    for (int i = 0; i < 10; ++i) {
        auto* cell = new QGridLayout;
        AddColour(stress, cell, 0, 1713 + i, fields[i], fallbacks[i]);
        sg->addLayout(cell, i % 5, i / 5);
    }
    layout->addWidget(stress, 1);

    HiDefColoursCheck = new TDBCheckBox(page);
    OrderedScalesBtn = new QPushButton(page);
    connect(OrderedScalesBtn, &QPushButton::clicked, this, &TOptionsForm::UseOrderedScales);
    auto* outer = new QWidget;
    auto* v = new QVBoxLayout(outer);
    v->addWidget(page, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(HiDefColoursCheck, 1);
    bottom->addWidget(OrderedScalesBtn);
    v->addLayout(bottom);
    return outer;
}

void TOptionsForm::UseOrderedScales() {
    static const char* const relaxation[] = {"No Relaxation Colour", "Low Relaxation Colour",
                                             "Medium Relaxation Colour", "High Relaxation Colour",
                                             "Full Relaxation Colour"};
    const auto select = [this](const char* field, TColor colour) {
        for (const TColourList& list : ColourLists)
            if (std::strcmp(list.Field, field) == 0) list.Combo->SelectColour(colour);
    };
    for (int i = 0; i < 5; ++i)
        select(relaxation[i], kOrderedRelaxationColours[i]);
    select("Curve Fit Colour", kOrderedCurveFitColour);
    for (int i = 0; i < 10; ++i)
        select(QStringLiteral("Stress %1 Colour").arg(5 * i).toLatin1().constData(),
               kOrderedStressColours[i]);
}

} // namespace ostrel

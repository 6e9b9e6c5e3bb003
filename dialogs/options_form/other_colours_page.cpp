// The other colours page of the options dialog: rock classes, floor zones, coal seams, goaf load.

#include "dialogs/options_form/option_lists.h"
#include "dialogs/options_form/options_form.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>

namespace ostrel {

QWidget* TOptionsForm::CreateOtherColoursPage() {
    auto* page = new QWidget;
    auto* layout = new QGridLayout(page);
    const auto group = [&](int text, int row, int column) {
        auto* g = new QGroupBox(page);
        Groups.emplace_back(g, text);
        layout->addWidget(g, row, column);
        return g;
    };

    QGroupBox* rocks = group(1724, 0, 0);
    auto* rg = new QGridLayout(rocks);
    AddColour(rocks, rg, 0, 1725, "Weak Rock Colour", 0x800000);
    AddColour(rocks, rg, 1, 1726, "Medium Rock Colour", 0xFF0000);
    AddColour(rocks, rg, 2, 1727, "Strong Rock Colour", 0xC0DCC0);

    QGroupBox* floor = group(1728, 1, 0);
    auto* fg = new QGridLayout(floor);
    AddColour(floor, fg, 0, 1729, "Shear Colour", 0xC0C0C0);
    AddColour(floor, fg, 1, 1730, "Gas Colour", 0xFFFFFF);

    QGroupBox* seams = group(1731, 0, 1);
    auto* cg = new QGridLayout(seams);
    AddColour(seams, cg, 0, 1732, "Coal Seam Colour", 0x000000);
    const auto list = [&](QComboBox* combo, int row, int text) {
        auto* label = new QLabel(seams);
        label->setBuddy(combo);
        Labels.emplace_back(label, text);
        cg->addWidget(label, row, 0);
        cg->addWidget(combo, row, 1);
    };
    CoalPatternCombo = new TPatternCombo(seams);
    MinedPatternCombo = new TPatternCombo(seams);
    CoalAlignmentCombo = new TAlignmentCombo(seams);
    list(CoalPatternCombo, 1, 1733);
    list(MinedPatternCombo, 2, 1734);
    list(CoalAlignmentCombo, 3, 1735);

    QGroupBox* goaf = group(1736, 1, 1);
    auto* gg = new QGridLayout(goaf);
    AddColour(goaf, gg, 0, 1737, "Goaf Load Colour", 0x0000FF);
    layout->setRowStretch(2, 1);
    return page;
}

} // namespace ostrel

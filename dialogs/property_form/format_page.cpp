/*
 * Builds the page for pen and brush, loads it from a drawable and writes it back. Colours outside
 * the list go into the list's "other" entry, while a style or pattern outside it leaves the list
 * without a selection. LoadedWidth carries a width the spin box cannot show from LoadFormat to
 * ApplyFormat.
 */
#include "data/string_table.h"
#include "dialogs/property_form/property_form.h"
#include "dialogs/property_form/property_lists.h"
#include "drawables/dynamic_drawable.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QSpinBox>

#include <algorithm>

namespace ostrel {

// The Format page: pen colour, style and width, brush colour and pattern.

namespace pl = property_lists;

QWidget* TPropertyForm::CreateFormatPage() {
    auto* page = new QWidget;
    ColourLbl = new QLabel(GetStringTableText(1913), page);
    ColourCombo = new QComboBox(page);
    LineLbl = new QLabel(GetStringTableText(1914), page);
    LineCombo = new QComboBox(page);
    WidthLbl = new QLabel(GetStringTableText(1917), page);
    WidthEdt = new QSpinBox(page);
    WidthEdt->setRange(1, 5);
    BackColourLbl = new QLabel(GetStringTableText(1915), page);
    BackColourCombo = new QComboBox(page);
    PatternLbl = new QLabel(GetStringTableText(1916), page);
    PatternCombo = new QComboBox(page);

    pl::BuildColourList(*ColourCombo);
    // Copying saves drawing the colour samples twice. Each list still has its own "other" entry,
    // so a colour chosen for the pen does not reach the brush.
    pl::CopyEntries(*ColourCombo, *BackColourCombo);
    pl::BuildLineList(*LineCombo);
    pl::BuildPatternList(*PatternCombo);

    auto* grid = new QGridLayout(page);
    grid->addWidget(ColourLbl, 0, 0);
    grid->addWidget(ColourCombo, 0, 1);
    grid->addWidget(LineLbl, 1, 0);
    grid->addWidget(LineCombo, 1, 1);
    grid->addWidget(WidthLbl, 2, 0);
    grid->addWidget(WidthEdt, 2, 1, Qt::AlignLeft);
    grid->addWidget(BackColourLbl, 3, 0);
    grid->addWidget(BackColourCombo, 3, 1);
    grid->addWidget(PatternLbl, 4, 0);
    grid->addWidget(PatternCombo, 4, 1);
    grid->setRowStretch(5, 1);
    return page;
}

void TPropertyForm::LoadFormat(TDynamicDrawable& d) {
    pl::SelectColour(*ColourCombo, d.GetColour());
    // A pen style missing from the list, such as 4, leaves index -1, which ApplyFormat reads as
    // "keep the drawable's style".
    pl::SelectByValue(*LineCombo, static_cast<int>(d.GetStyle()));
    // The width is stored before it goes into the spin box, which clamps it to 1 to 5: a width of
    // 8 is shown as 5, but LoadedWidth stays 8.
    LoadedWidth = d.GetWidth();
    WidthEdt->setValue(LoadedWidth);
    pl::SelectColour(*BackColourCombo, d.GetBackColour());
    pl::SelectByValue(*PatternCombo, static_cast<int>(d.GetBackStyle()));
}

void TPropertyForm::ApplyFormat(TDynamicDrawable& d) {
    // No test is needed here, since SelectColour ends with a selected entry for whatever colour it
    // is given.
    d.SetColour(pl::SelectedColour(*ColourCombo));
    // A list left without a selection held a code it does not offer: that value stays.
    if (const int style = pl::SelectedCode(*LineCombo); style >= 0)
        d.SetStyle(static_cast<gfx::TPenStyle>(style));
    d.SetWidth(SpinValue(WidthEdt, LoadedWidth));
    d.SetBackColour(pl::SelectedColour(*BackColourCombo));
    if (const int pattern = pl::SelectedCode(*PatternCombo); pattern >= 0)
        d.SetBackStyle(static_cast<gfx::TBrushStyle>(pattern));
}

// The loaded value is clamped as the spin box clamped it; if the box still shows that, the loaded
// value is returned. With a range of 1 to 5 and 8 loaded, a box at 5 returns 8 and a box at 3
// returns 3. The range comes from the box, so boxes with other ranges can use it too.
int TPropertyForm::SpinValue(const QSpinBox* spin, int loaded) {
    return spin->value() == std::clamp(loaded, spin->minimum(), spin->maximum()) ? loaded : spin->value();
}

} // namespace ostrel

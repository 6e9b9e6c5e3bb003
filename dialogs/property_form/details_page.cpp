/*
 * Builds the page of borehole figures, fills it from a drawable and turns the drawable when its
 * deviation was edited. LoadDetails passes the drawable's relative world geometry through
 * GetBoreholeDetails and remembers the deviation as shown. ApplyDeviation is the way back, and
 * needs the new extent to be stored in the drawable first.
 */
#include "data/string_table.h"
#include "dialogs/property_form/borehole_details.h"
#include "dialogs/property_form/number_text.h"
#include "dialogs/property_form/property_form.h"
#include "drawables/dynamic_drawable.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace ostrel {

// The Details page: the borehole figures of the drawable's extent and its editable deviation.

QWidget* TPropertyForm::CreateDetailsPage() {
    auto* page = new QWidget;
    LengthHdgLbl = new QLabel(GetStringTableText(1918), page);
    LengthLbl = new QLabel(page);
    InclinationHdgLbl = new QLabel(GetStringTableText(1919), page);
    InclinationLbl = new QLabel(page);
    DeviationHdgLbl = new QLabel(GetStringTableText(1920), page);
    DeviationEdit = new QLineEdit(page);
    SeamHdgLbl = new QLabel(GetStringTableText(1928), page);
    SeamLbl = new QLabel(page);
    SurfaceHdgLbl = new QLabel(GetStringTableText(1927), page);
    SurfaceLbl = new QLabel(page);

    auto* grid = new QGridLayout(page);
    int row = 0;
    // The order of the pairs is the order of the rows; row ends as the number of pairs and names
    // the empty stretch row below them.
    for (auto [heading, value] : {std::pair<QLabel*, QWidget*>{LengthHdgLbl, LengthLbl},
                                  {InclinationHdgLbl, InclinationLbl},
                                  {DeviationHdgLbl, DeviationEdit},
                                  {SurfaceHdgLbl, SurfaceLbl},
                                  {SeamHdgLbl, SeamLbl}}) {
        grid->addWidget(heading, row, 0);
        grid->addWidget(value, row++, 1);
    }
    grid->setRowStretch(row, 1);
    return page;
}

void TPropertyForm::LoadDetails(TDynamicDrawable& d) {
    TWorldGeometry g;
    d.GetRelativeWorld(g);
    const TBoreholeDetails details = GetBoreholeDetails(g, d.ReferenceDepth);
    // The figures are in the drawable's own unit, which its resolution tells: 4 pixels per metre, or
    // about 1.22 per foot.
    float rx = 0, ry = 0;
    d.GetResolution(rx, ry);
    // The limit of 2 lies between the two resolutions, 1.22 and 4, so a small float error in rx
    // cannot change the unit.
    const bool feet = rx < 2.0f;
    // Headings are set again at each load because the unit belongs to the drawable, and the next
    // one bound may use the other.
    LengthHdgLbl->setText(GetStringTableText(feet ? 6349 : 6348));
    InclinationHdgLbl->setText(GetStringTableText(6350));
    DeviationHdgLbl->setText(GetStringTableText(6351));
    SurfaceHdgLbl->setText(GetStringTableText(feet ? 6353 : 6352));
    SeamHdgLbl->setText(GetStringTableText(feet ? 6355 : 6354));
    LengthLbl->setText(NumberText(details.Length));
    InclinationLbl->setText(NumberText(details.Inclination));
    // Kept as text, not as a number: ReadEntries compares it with the edit's text to tell whether
    // the user changed the deviation. It must be stored whenever the edit is filled, or an
    // untouched figure would count as an edit.
    LoadedDeviation = NumberText(details.Deviation);
    DeviationEdit->setText(LoadedDeviation);
    SurfaceLbl->setText(NumberText(details.Depth));
    // Without the working seam's depth there is no height above it to show.
    SeamLbl->setText(details.FromSeam ? NumberText(*details.FromSeam) : QString());
}

void TPropertyForm::ApplyDeviation(TDynamicDrawable& d, double deviation) {
    TWorldGeometry g;
    // The geometry is read afresh, so the turn starts from the extent ApplyChanges has just
    // stored. TurnToDeviation changes only XD and YD; the other members go back as they were read.
    d.GetRelativeWorld(g);
    TurnToDeviation(g, deviation);
    d.SetRelativeWorld(g);
}

} // namespace ostrel

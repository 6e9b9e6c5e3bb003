#include "dialogs/accessible_names.h"

#include "data/string_table.h"
#include "dialogs/conversion_formula_form.h"
#include "dialogs/data_form/data_form.h"
#include "dialogs/geology_sets_form.h"
#include "dialogs/las_import_form.h"
#include "dialogs/options_form/options_form.h"
#include "platform/ui/accessibility.h"
#include "platform/ui/data_aware/bound_controls.h"
#include "platform/ui/data_aware/db_grid.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableWidget>

#include <utility>

namespace ostrel {

using ui::NameBuddiesFromLabels;
using ui::SetAccessibleName;

void NameControls(TDataForm& f) {
    for (auto [label, control] : {std::pair<QLabel*, QWidget*>{f.MineNameLbl, f.MineNameEdt},
                                  {f.BoreNameLbl, f.BoreNameEdt},
                                  {f.PanelNameLbl, f.LWNameEdt},
                                  {f.StressRatioLbl, f.StressRatioEdt},
                                  {f.StressDirectionLbl, f.DirectionEdt},
                                  {f.GeologyTableLbl, f.GeologyGrid}})
        label->setBuddy(control);
    NameBuddiesFromLabels(f);
    SetAccessibleName(f.PageControl1, GetStringTableText(1300));
    SetAccessibleName(f.LithologyGrid, GetStringTableText(1302));
    SetAccessibleName(f.CoalSeamsGrid, GetStringTableText(1303));
    SetAccessibleName(f.UCSEdt, GetStringTableText(1336));
}

void NameControls(TOptionsForm& f) {
    NameBuddiesFromLabels(f);
    SetAccessibleName(f.PageControl, GetStringTableText(1700));
}

void NameControls(TGeoTblForm& f) {
    SetAccessibleName(f.GeologySetGrid, GetStringTableText(5101));
    SetAccessibleName(f.GeologyGrid, GetStringTableText(5100));
}

void NameControls(TConvTblForm& f) {
    f.SVConversionLbl->setBuddy(f.SVConversionGrid);
    f.UCSConversionLbl->setBuddy(f.UCSConversionGrid);
    NameBuddiesFromLabels(f);
    SetAccessibleName(f.ConversionFormulaGrid, GetStringTableText(5000));
}

void NameControls(TLasImportForm& f) {
    SetAccessibleName(f.FileEdt, GetStringTableText(7411));
    SetAccessibleName(f.IntervalGrid, GetStringTableText(7425));
}

} // namespace ostrel

#pragma once

namespace ostrel {

// Names for screen readers on the data entry and reference-table dialogs: labels become the buddies
// of the controls beside them, and grids, lists and page controls without a label of their own are
// named by texts of the table. Each dialog calls its function once it has localised itself.

class TConvTblForm;
class TDataForm;
class TGeoTblForm;
class TOptionsForm;
class TLasImportForm;

void NameControls(TDataForm& form);
void NameControls(TOptionsForm& form);
void NameControls(TGeoTblForm& form);
void NameControls(TConvTblForm& form);
void NameControls(TLasImportForm& form);

} // namespace ostrel

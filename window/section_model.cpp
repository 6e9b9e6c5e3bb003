/*
 * Turns a numeric analysis option into its strata model, and a failed data check's code into text
 * for the user.
 */
#include "window/section_model.h"

#include "common/number_format.h"
#include "data/string_table.h"
#include "model/floor_model.h"
#include "model/large_width_roof_model.h"
#include "model/longwall_roof_model.h"

namespace ostrel {

// Any option but 1 and 2, not just 3, gives the large-width roof model, so the result is never
// null.
std::unique_ptr<TModel> CreateSectionModel(int modelOption, TAllData* allData, TSVUCSConversion* conversion) {
    if (modelOption == 1) return std::make_unique<TFloorModel>(allData, conversion);
    if (modelOption == 2) return std::make_unique<TLongwallRoofModel>(allData, conversion);
    return std::make_unique<TLargeWidthRoofModel>(allData, conversion);
}

// Codes -1, -2 and -3 have fixed texts; any other value, say 12.5, is passed to text 253 as its
// argument. So is 0.
QString DataCheckMessage(float code) {
    if (code == -1) return GetStringTableText(250);
    if (code == -2) return GetStringTableText(251);
    if (code == -3) return GetStringTableText(252);
    return QString::fromStdString(
        FormatMessage(GetStringTableText(253).toStdString(), {static_cast<double>(code)}));
}

} // namespace ostrel

/*
 * Maps the chosen analysis to its model, its accepted distances and the text of a failed check.
 * The kind picks the model class and the lower distance limit, while the codes of a model's data
 * check are turned into messages separately.
 */
#include "section/analysis.h"

#include "common/number_format.h"
#include "common/rounding.h"
#include "data/all_data.h"
#include "data/string_table.h"
#include "model/floor_model.h"
#include "model/large_width_roof_model.h"
#include "model/longwall_roof_model.h"

namespace ostrel {

std::unique_ptr<TModel> CreateModel(TModelKind kind, TAllData* allData, TSVUCSConversion* conversion) {
    switch (kind) {
    case TModelKind::Floor:
        return std::make_unique<TFloorModel>(allData, conversion);
    case TModelKind::RoofMedium:
        return std::make_unique<TLongwallRoofModel>(allData, conversion);
    // Leaves the switch for the return below, which also covers a value outside the enum.
    case TModelKind::RoofLarge:
        break;
    }
    return std::make_unique<TLargeWidthRoofModel>(allData, conversion);
}

TDistanceRange DistanceRange(TModelKind kind, const TAllData& allData) {
    return {kind == TModelKind::Floor ? -50 : 5, TruncToInt(allData.LongwallData->LWLength)};
}

QString DataCheckMessage(float code, float gapDepth) {
    if (code == -1) return GetStringTableText(250);
    if (code == -2) return GetStringTableText(251);
    if (code == -3) return GetStringTableText(252);
    // The codes tested above are plain failures; what remains is a depth, except kCheckGapAbove,
    // which only marks that the depth is in gapDepth.
    const double depth = code == TModel::kCheckGapAbove ? gapDepth : code;
    const std::string format = GetStringTableText(253).toStdString();
    return QString::fromStdString(FormatMessage(format, {depth}));
}

} // namespace ostrel

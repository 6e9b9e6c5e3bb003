/*
 * Tries a lithology log in a temporary snapshot and words the reason when it cannot be used. The
 * intervals and the working seam are copied into the snapshot, and the roof and floor models check
 * it in turn. If both refuse, the log's position relative to the seam is explained first, and the
 * models' own messages serve only when that position is not the cause.
 */
#include "section/lithology_check.h"

#include "common/number_format.h"
#include "data/all_data.h"
#include "data/string_table.h"
#include "model/model.h"
#include "section/analysis.h"

#include <memory>

namespace ostrel {

namespace {

QString Metres(double depth) {
    return QString::fromStdString(FormatFloat("0.##", depth));
}

} // namespace

QString LithologyRefusal(const std::vector<TLasInterval>& intervals, float seamDepth, float seamThickness) {
    // The rows as the file holds them (32-bit floats) in a snapshot of their own.
    TAllData data;
    data.WorkingSeamData->SeamDepth = seamDepth;
    data.WorkingSeamData->SeamThickness = seamThickness;
    for (const TLasInterval& i : intervals) {
        TLithologyDataItem row;
        row.DepthFrom = static_cast<float>(i.DepthFrom);
        row.DepthTo = static_cast<float>(i.DepthTo);
        row.SonicVelocity = i.SonicVelocity;
        row.UCS = i.UCS;
        data.LithologyData->Items.push_back(row);
    }
    QString messages[2]; // roof, floor
    for (const TModelKind kind : {TModelKind::RoofMedium, TModelKind::Floor}) {
        const std::unique_ptr<TModel> model = CreateModel(kind, &data, nullptr);
        const float code = model->CheckData();
        // One passing analysis is enough, so both messages are filled only when the loop runs to
        // its end.
        if (code == 0) return {};
        // The comparison is used as the index: false is 0 for the roof, true is 1 for the floor.
        messages[kind == TModelKind::Floor] = DataCheckMessage(code, model->GapDepth);
    }
    const float roof = seamDepth;
    const float floor = seamDepth + seamThickness;
    if (!intervals.empty()) {
        // Takes the intervals to be ordered by depth, the first being the shallowest.
        const float top = static_cast<float>(intervals.front().DepthFrom);
        const float bottom = static_cast<float>(intervals.back().DepthTo);
        if (bottom < roof) return GetStringTableText(6450).arg(Metres(bottom), Metres(roof));
        if (top > floor) return GetStringTableText(6451).arg(Metres(top), Metres(floor));
        if (top >= roof && bottom <= floor) return GetStringTableText(6452).arg(Metres(roof), Metres(floor));
    }
    // The same message from both models is given once.
    if (messages[0] == messages[1]) return GetStringTableText(6454).arg(messages[0]);
    return GetStringTableText(6453).arg(messages[0], messages[1]);
}

} // namespace ostrel

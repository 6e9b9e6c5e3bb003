#include "data/model_input_rules.h"

#include "common/number_format.h"
#include "common/rounding.h"
#include "data/child_data.h"
#include "data/field_rules.h"
#include "data/string_table.h"

#include <cmath>
#include <optional>

namespace ostrel {

namespace {

using namespace modelinput;

// What a field accepts beyond the entry rules of data/field_rules: the depth bound of the log and
// the seams, and no negative sonic velocity or strength.
enum class TExtra { None, DepthBound, NotNegative };

struct TCheck {
    const char* Field;
    TExtra Extra = TExtra::None;
    bool NullIsDefault = false; // a null stands for the program's default, not for a missing entry
};

QString Format(int id, const std::vector<FormatArg>& args) {
    return QString::fromStdString(FormatMessage(GetStringTableText(id).toStdString(), args));
}

// The limit message that refuses v, or nothing. Limits and value are metric, as stored.
std::optional<QString> Refusal(const QString& table, const TCheck& check, double v) {
    const std::optional<TFieldLimits> limits = FieldLimits(table, QLatin1String(check.Field));
    if (limits)
        if (const std::optional<TFieldRefusal> refusal = CheckLimits(*limits, v, false))
            return refusal->Message();
    if (check.Extra == TExtra::DepthBound && !(RoundToDigits(static_cast<float>(v), 3) <= kMaxDepth))
        return Format(233, {limits ? limits->Low : 0.0, kMaxDepth});
    if (check.Extra == TExtra::NotNegative && !(v >= 0)) return GetStringTableText(kNegativeTextID);
    return std::nullopt;
}

// The first refused value of the dataset's rows (all rows, or only the first), as a message.
std::optional<QString> CheckRows(const TDataSet& table, const char* tableName, bool singleRow,
                                 std::initializer_list<TCheck> checks) {
    if (table.RowCount() == 0) return Format(kMissingRowTextID, {std::string(tableName)});
    const int rows = singleRow ? 1 : table.RowCount();
    for (int row = 0; row < rows; ++row) {
        const std::string where =
            singleRow ? std::string(tableName) : std::string(tableName) + " row " + std::to_string(row + 1);
        for (const TCheck& check : checks) {
            const TField* field = table.FieldByName(QString::fromLatin1(check.Field));
            const QVariant value = table.RowValue(row, field->Index());
            if (value.isNull() && check.NullIsDefault) continue;
            if (value.isNull()) return Format(kNotEnteredTextID, {where, std::string(check.Field)});
            const double v = value.toDouble();
            if (const std::optional<QString> refusal = Refusal(QLatin1String(tableName), check, v))
                return Format(kOutOfRangeTextID,
                              {where, std::string(check.Field), v, refusal->toStdString()});
        }
    }
    return std::nullopt;
}

} // namespace

QString CheckModelInputs(const TChildData& c, bool floor) {
    using E = TExtra;
    const auto checks = {
        CheckRows(*c.WORKING_SEAMTbl, "WORKING_SEAM", true,
                  {{"Seam Depth", E::DepthBound}, {"Seam Thickness"}}),
        CheckRows(*c.LONGWALLTbl, "LONGWALL", true,
                  {{"LW Width"}, {"LW Length"}, {"LW Ratio"}, {"Pillar Width"}}),
        floor ? CheckRows(*c.FLOORTbl, "FLOOR", true, {{"Stress Ratio"}, {"Direction"}, {"Gas Release Zone"}})
              : std::nullopt,
        // The floor model reads the roof strength only when told to use it.
        floor && c.FLOORTbl->RowCount() > 0 &&
                c.FLOORTbl->RowValue(0, c.FLOORTbl->FieldByName(QStringLiteral("Roof Data"))->Index())
                        .toInt() == 2
            ? CheckRows(*c.FLOORTbl, "FLOOR", true, {{"UCS"}})
            : std::nullopt,
        // Every section's seam gas table reads these two.
        CheckRows(*c.OPTIONSTbl, "OPTIONS", true,
                  {{"Relaxation Threshold", E::None, true}, {"Coal Density", E::None, true}}),
        c.LITHOLOGYTbl->RowCount() == 0 ? std::nullopt // an empty log is the data check's message
                                        : CheckRows(*c.LITHOLOGYTbl, "LITHOLOGY", false,
                                                    {{"Depth From", E::DepthBound},
                                                     {"Depth To", E::DepthBound},
                                                     {"Sonic Velocity", E::NotNegative},
                                                     {"UCS", E::NotNegative}}),
        c.SEAMTbl->RowCount() == 0 ? std::nullopt
                                   : CheckRows(*c.SEAMTbl, "SEAM", false,
                                               {{"Depth From", E::DepthBound}, {"Depth To", E::DepthBound}}),
    };
    for (const std::optional<QString>& message : checks)
        if (message) return *message;
    return {};
}

} // namespace ostrel

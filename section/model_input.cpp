#include "section/model_input.h"

#include "common/number_format.h"
#include "common/rounding.h"
#include "data/child_data.h"
#include "data/string_table.h"

#include <cmath>
#include <optional>

namespace {

using namespace modelinput;

// Accepted values of one field, as the entry rules state them (on the value rounded to 3 digits).
struct TLimit {
    const char* Field;
    double Low;
    bool LowIncluded;
    double High; // NAN: no upper limit
    int TextID;  // 226, 230 or 233, or kNegativeTextID
    bool ZeroAllowed = false;
};

std::string Text(int id) {
    return GetStringTableText(id).toStdString();
}

QString Format(int id, const std::vector<ostrel::FormatArg>& args) {
    return QString::fromStdString(ostrel::FormatMessage(Text(id), args));
}

bool Accepted(const TLimit& limit, double value) {
    if (!std::isfinite(value)) return false;
    const double v = RoundToDigits(static_cast<float>(value), 3);
    if (limit.ZeroAllowed && v == 0) return true;
    const bool aboveLow = limit.LowIncluded ? v >= limit.Low : v > limit.Low;
    return aboveLow && (std::isnan(limit.High) || v <= limit.High);
}

QString LimitText(const TLimit& limit) {
    if (limit.TextID == kNegativeTextID) return GetStringTableText(kNegativeTextID);
    if (std::isnan(limit.High)) return Format(limit.TextID, {limit.Low});
    return Format(limit.TextID, {limit.Low, limit.High});
}

// The first refused value of the dataset's rows (all rows, or only the first), as a message.
std::optional<QString> CheckRows(const TDataSet& table, const char* tableName, bool singleRow,
                                 std::initializer_list<TLimit> limits) {
    if (table.RowCount() == 0) return Format(kMissingRowTextID, {std::string(tableName)});
    const int rows = singleRow ? 1 : table.RowCount();
    for (int row = 0; row < rows; ++row) {
        const std::string where =
            singleRow ? std::string(tableName) : std::string(tableName) + " row " + std::to_string(row + 1);
        for (const TLimit& limit : limits) {
            const TField* field = table.FieldByName(QString::fromLatin1(limit.Field));
            const QVariant value = table.RowValue(row, field->Index());
            if (value.isNull()) return Format(kNotEnteredTextID, {where, std::string(limit.Field)});
            const double v = value.toDouble();
            if (!Accepted(limit, v))
                return Format(kOutOfRangeTextID,
                              {where, std::string(limit.Field), v, LimitText(limit).toStdString()});
        }
    }
    return std::nullopt;
}

} // namespace

QString CheckModelInput(TModelKind kind, const TChildData& c) {
    const double open = NAN;
    // The limits of the entry rules; the depths of the log and the seams get kMaxDepth as well.
    const auto checks = {
        CheckRows(*c.WORKING_SEAMTbl, "WORKING_SEAM", true,
                  {{"Seam Depth", 100, false, kMaxDepth, 233}, {"Seam Thickness", 1, true, 10, 230}}),
        CheckRows(*c.LONGWALLTbl, "LONGWALL", true,
                  {{"LW Width", 50, true, 350, 230},
                   {"LW Length", 100, true, 3000, 230},
                   {"LW Ratio", 4, true, 30, 230},
                   {"Pillar Width", 5, true, 50, 230, true}}),
        kind == TModelKind::Floor ? CheckRows(*c.FLOORTbl, "FLOOR", true,
                                              {{"Stress Ratio", 0, true, 4, 233},
                                               {"Direction", 0, true, 180, 230},
                                               {"UCS", 1, false, 730, 233},
                                               {"Gas Release Zone", 0, false, 5, 233}})
                                  : std::nullopt,
        CheckRows(*c.OPTIONSTbl, "OPTIONS", true, {}),
        c.LITHOLOGYTbl->RowCount() == 0 ? std::nullopt // an empty log is the data check's message
                                        : CheckRows(*c.LITHOLOGYTbl, "LITHOLOGY", false,
                                                    {{"Depth From", 0, false, kMaxDepth, 233},
                                                     {"Depth To", 0, false, kMaxDepth, 233},
                                                     {"Sonic Velocity", 0, true, open, kNegativeTextID},
                                                     {"UCS", 0, true, open, kNegativeTextID}}),
        c.SEAMTbl->RowCount() == 0
            ? std::nullopt
            : CheckRows(*c.SEAMTbl, "SEAM", false,
                        {{"Depth From", 0, false, kMaxDepth, 233}, {"Depth To", 0, false, kMaxDepth, 233}}),
    };
    for (const std::optional<QString>& message : checks)
        if (message) return *message;
    return {};
}

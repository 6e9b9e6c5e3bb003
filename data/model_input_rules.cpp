#include "data/model_input_rules.h"

#include "common/number_format.h"
#include "common/rounding.h"
#include "data/child_data.h"
#include "data/field_rules.h"
#include "data/schema.h"
#include "data/string_table.h"
#include "data/units.h"
#include "platform/db/connection.h"

#include <cfloat>
#include <cmath>
#include <optional>
#include <utility>

namespace ostrel {

namespace {

using namespace modelinput;

// What a field accepts beyond the entry rules of data/field_rules: the depth bound of the log and
// the seams, no negative sonic velocity or strength, one of the listed choices, and a top that lies
// at or above the row's bottom.
enum class TExtra { None, DepthBound, NotNegative, Choice, AboveTo };

struct TCheck {
    const char* Field;
    TExtra Extra = TExtra::None;
    bool NullIsDefault = false; // a null stands for the program's default, not for a missing entry
};

QString Format(int id, const std::vector<FormatArg>& args) {
    return QString::fromStdString(FormatMessage(GetStringTableText(id).toStdString(), args));
}

std::string Number(double v) {
    return QString::number(v, 'g', 10).toStdString();
}

// "LITHOLOGY row 210-228 m (Lithology ID 3)", "SEAM "Upper Main" (Seam ID 2)": a row of a table
// with many rows, named as the user finds it in the data dialog. Values that are not numbers leave
// the depths out.
std::string RowLabel(const std::string& table, const QVariant& id, const QVariant& from, const QVariant& to,
                     const QString& name) {
    const std::string key = (table == "SEAM" ? "Seam ID " : "Lithology ID ") + id.toString().toStdString();
    if (!name.trimmed().isEmpty()) return table + " \"" + name.toStdString() + "\" (" + key + ")";
    const auto finite = [](const QVariant& v) {
        return (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::LongLong ||
                v.typeId() == QMetaType::Int) &&
               std::isfinite(v.toDouble());
    };
    if (finite(from) && finite(to))
        return table + " row " + Number(from.toDouble()) + "-" + Number(to.toDouble()) + " m (" + key + ")";
    return table + " row (" + key + ")";
}

// The limit message that refuses v, or nothing. Limits and value are metric, as stored.
std::optional<QString> Refusal(const QString& table, const TCheck& check, double v, double depthTo) {
    const std::optional<TFieldLimits> limits = FieldLimits(table, QLatin1String(check.Field));
    if (limits)
        if (const std::optional<TFieldRefusal> refusal = CheckLimits(*limits, v, false))
            return refusal->Message();
    if (check.Extra == TExtra::DepthBound && !(RoundToDigits(static_cast<float>(v), 3) <= kMaxDepth))
        return Format(233, {limits ? limits->Low : 0.0, kMaxDepth});
    if (check.Extra == TExtra::NotNegative && !(v >= 0)) return GetStringTableText(kNegativeTextID);
    if (check.Extra == TExtra::Choice) {
        const TFieldLimits choices{TFieldLimits::TTest::Between, 0, kRoofDataChoices - 1, 230};
        if (const std::optional<TFieldRefusal> refusal = CheckLimits(choices, v, false))
            return refusal->Message();
    }
    if (check.Extra == TExtra::AboveTo &&
        RoundToDigits(static_cast<float>(v), 3) > RoundToDigits(static_cast<float>(depthTo), 3))
        return Format(kAboveToTextID, {depthTo});
    return std::nullopt;
}

QVariant Value(const TDataSet& table, int row, const char* field) {
    const TField* f = table.FindField(QString::fromLatin1(field));
    return f ? table.RowValue(row, f->Index()) : QVariant();
}

// The first refused value of the dataset's rows (all rows, or only the first), as a message.
std::optional<QString> CheckRows(const TDataSet& table, const char* tableName, bool singleRow,
                                 std::initializer_list<TCheck> checks) {
    if (table.RowCount() == 0) return Format(kMissingRowTextID, {std::string(tableName)});
    const int rows = singleRow ? 1 : table.RowCount();
    const bool seams = std::string(tableName) == "SEAM";
    for (int row = 0; row < rows; ++row) {
        const std::string where =
            singleRow ? std::string(tableName)
                      : RowLabel(tableName, Value(table, row, seams ? "Seam ID" : "Lithology ID"),
                                 Value(table, row, "Depth From"), Value(table, row, "Depth To"),
                                 seams ? Value(table, row, "Seam Name").toString() : QString());
        for (const TCheck& check : checks) {
            const QVariant value = Value(table, row, check.Field);
            if (value.isNull() && check.NullIsDefault) continue;
            if (value.isNull()) return Format(kNotEnteredTextID, {where, std::string(check.Field)});
            const double v = value.toDouble();
            const double depthTo = Value(table, row, "Depth To").toDouble();
            if (const std::optional<QString> refusal = Refusal(QLatin1String(tableName), check, v, depthTo))
                return Format(kOutOfRangeTextID,
                              {where, std::string(check.Field), v, refusal->toStdString()});
        }
    }
    return std::nullopt;
}

// The floor model divides by the mean sonic velocity of its profile: from the seam floor (or the
// log's top, where that is deeper) over the whole metres down to the log's bottom, as the model
// builds it. Some stratum there needs a sonic velocity above 0.
std::optional<QString> CheckFloorSonicVelocity(const TChildData& c) {
    const TDataSet& log = *c.LITHOLOGYTbl;
    const TDataSet& seam = *c.WORKING_SEAMTbl;
    if (log.RowCount() == 0 || seam.RowCount() == 0) return std::nullopt;
    const auto f = [](const TDataSet& t, int row, const char* field) {
        return static_cast<float>(Value(t, row, field).toDouble());
    };
    const float seamBase = f(seam, 0, "Seam Depth") + f(seam, 0, "Seam Thickness");
    const float logTop = f(log, 0, "Depth From");
    const float top = seamBase > logTop ? seamBase : logTop;
    const float bottom = f(log, log.RowCount() - 1, "Depth To");
    const int metres = TruncToInt(bottom - top);
    if (metres <= 0) return std::nullopt; // the data check's message
    const float end = top + static_cast<float>(metres);
    for (int row = 0; row < log.RowCount(); ++row)
        if (f(log, row, "Depth From") < end && f(log, row, "Depth To") > top &&
            Value(log, row, "Sonic Velocity").toInt() > 0)
            return std::nullopt;
    return Format(kNoFloorSVTextID,
                  {std::string("LITHOLOGY"), static_cast<double>(top), static_cast<double>(end)});
}

// The floor model converts the roof's sonic velocity with the project's formula: one deleted since
// would leave the formula tables on another formula, which it would then use without a word.
std::optional<QString> CheckFloorFormula(const TChildData& c) {
    const TDataSet& options = *c.OPTIONSTbl;
    const TDataSet& formulae = *c.CONVERSION_FORMULATbl;
    if (options.RowCount() == 0) return std::nullopt; // the missing row's message
    const QVariant id = Value(options, 0, "Conversion Formula ID");
    for (int row = 0; row < formulae.RowCount(); ++row)
        if (!id.isNull() && Value(formulae, row, "Conversion Formula ID") == id) return std::nullopt;
    return Format(kNoFormulaTextID, {std::string("OPTIONS"), std::string("Conversion Formula ID"),
                                     id.isNull() ? std::string() : id.toString().toStdString()});
}

// ---- values stored by another program ----

struct TScanned {
    const char* Table;
    const char* Key;   // the row's identifier, for tables of many rows
    const char* Scope; // the project's rows
};

const char* const kOfProject = "[Project ID] = ?1";
const char* const kOfGeologySet =
    "[Geology Set ID] IN (SELECT [Geology Set ID] FROM OPTIONS WHERE [Project ID] = ?1)";
const char* const kOfFormula =
    "[Conversion Formula ID] IN (SELECT [Conversion Formula ID] FROM OPTIONS WHERE [Project ID] = ?1)";

// The tables a project's loading reads, in the order the data check names their values.
const TScanned kScanned[] = {
    {"WORKING_SEAM", nullptr, kOfProject},
    {"LONGWALL", nullptr, kOfProject},
    {"FLOOR", nullptr, kOfProject},
    {"OPTIONS", nullptr, kOfProject},
    {"LITHOLOGY", "Lithology ID", kOfProject},
    {"SEAM", "Seam ID", kOfProject},
    {"GEOLOGY", "Geology ID", kOfGeologySet},
    {"SV_CONVERSION", "SV Conversion ID", kOfFormula},
    {"UCS_CONVERSION", "UCS Conversion ID", kOfFormula},
};

QString Bracket(const QString& name) {
    return QLatin1Char('[') + name + QLatin1Char(']');
}

// The SQL test of a stored value that the column's field cannot hold.
QString Unusable(const TFieldDef& field) {
    const QString c = Bracket(field.Name);
    QString test = QStringLiteral("typeof(%1) NOT IN ('integer', 'real', 'null')").arg(c);
    switch (field.Type) {
    case TFieldType::Float:
        // Infinity (9e999) included: beyond what a 32-bit field holds.
        return test + QStringLiteral(" OR abs(%1) > 3.4028234663852886e38").arg(c);
    case TFieldType::Int32:
        return test + QStringLiteral(" OR %1 NOT BETWEEN -2147483648 AND 2147483647").arg(c);
    case TFieldType::Int16:
        return test + QStringLiteral(" OR %1 NOT BETWEEN -32768 AND 32767").arg(c);
    case TFieldType::Byte:
        return test + QStringLiteral(" OR %1 NOT BETWEEN 0 AND 255").arg(c);
    default:
        return test;
    }
}

// The range the refusal names: the entry limits of the field, or what its column holds.
QString AcceptedRange(const QString& table, const TFieldDef& field) {
    if (const std::optional<TFieldLimits> limits = FieldLimits(table, field.Name))
        if (const std::optional<TFieldRefusal> refusal = CheckLimits(*limits, NAN, false))
            return refusal->Message();
    switch (field.Type) {
    case TFieldType::Float:
        return Format(230, {-static_cast<double>(FLT_MAX), static_cast<double>(FLT_MAX)});
    case TFieldType::Int16:
        return Format(230, {std::int64_t{-32768}, std::int64_t{32767}});
    case TFieldType::Byte:
        return Format(230, {std::int64_t{0}, std::int64_t{255}});
    case TFieldType::Bool:
        return Format(230, {std::int64_t{0}, std::int64_t{1}});
    default:
        return Format(230, {std::int64_t{-2147483648LL}, std::int64_t{2147483647}});
    }
}

std::string StoredText(const QVariant& v) {
    if (v.typeId() == QMetaType::QString || v.typeId() == QMetaType::QByteArray)
        return std::string("\"").append(v.toString().toStdString()).append("\"");
    return Number(v.toDouble());
}

QStringList ExistingColumns(const TConnection& connection, const char* table) {
    QStringList columns;
    TStatement st(connection, QStringLiteral("SELECT name FROM pragma_table_info(?1)"));
    st.Bind(1, QString::fromLatin1(table));
    while (st.Step())
        columns << st.Column(0).toString();
    return columns;
}

std::optional<TStoredValueRefusal> ScanTable(const TConnection& connection, const TScanned& scanned,
                                             int projectId) {
    const QStringList existing = ExistingColumns(connection, scanned.Table);
    if (existing.isEmpty()) return std::nullopt; // an older file without the table reads it as empty
    const QString table = QString::fromLatin1(scanned.Table);
    std::vector<const TFieldDef*> fields;
    for (const TFieldDef& f : schema::Table(table).Fields)
        if (!f.Calculated && f.Type != TFieldType::Text && existing.contains(f.Name, Qt::CaseInsensitive))
            fields.push_back(&f);
    if (fields.empty()) return std::nullopt;
    const auto has = [&](const char* column) { return existing.contains(QLatin1String(column)); };
    // Columns 0-3: the row's label; then per field its test and its value.
    QStringList select;
    for (const char* label : {scanned.Key, "Depth From", "Depth To", "Seam Name"})
        select << (label && has(label) ? Bracket(QLatin1String(label)) : QStringLiteral("NULL"));
    QStringList any;
    for (const TFieldDef* f : fields) {
        const QString test = QLatin1Char('(') + Unusable(*f) + QLatin1Char(')');
        select << test << Bracket(f->Name);
        any << test;
    }
    TStatement st(connection, QStringLiteral("SELECT %1 FROM %2 WHERE %3 AND (%4) ORDER BY rowid LIMIT 1")
                                  .arg(select.join(QStringLiteral(", ")), Bracket(table),
                                       QLatin1String(scanned.Scope), any.join(QStringLiteral(" OR "))));
    st.Bind(1, QVariant(projectId));
    if (!st.Step()) return std::nullopt;
    std::string where = scanned.Table;
    if (scanned.Key) {
        if (table == QLatin1String("LITHOLOGY") || table == QLatin1String("SEAM"))
            where =
                RowLabel(scanned.Table, st.Column(0), st.Column(1), st.Column(2), st.Column(3).toString());
        else
            where += std::string(" row (") + scanned.Key + " " + st.Column(0).toString().toStdString() + ")";
    }
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const int column = 4 + 2 * static_cast<int>(i);
        if (st.Column(column).toInt() == 0) continue;
        const TFieldDef& f = *fields[i];
        return TStoredValueRefusal{
            table, Format(kNotANumberTextID, {where, f.Name.toStdString(), StoredText(st.Column(column + 1)),
                                              AcceptedRange(table, f).toStdString()})};
    }
    return std::nullopt;
}

} // namespace

std::optional<TStoredValueRefusal> CheckStoredNumbers(const TConnection& connection, int projectId) {
    for (const TScanned& scanned : kScanned)
        if (std::optional<TStoredValueRefusal> refusal = ScanTable(connection, scanned, projectId))
            return refusal;
    return std::nullopt;
}

namespace {

struct TUsualRange {
    const char* Field;
    TQuantityKind Kind;
    double Low, High;
};

const TUsualRange kUsualLog[] = {
    {"Sonic Velocity", TQuantityKind::SonicVelocity, kUsualSonicVelocityLow, kUsualSonicVelocityHigh},
    {"UCS", TQuantityKind::Strength, kUsualUCSLow, kUsualUCSHigh},
};

std::string WithSpace(const QString& unit) {
    // Appended, not "const char*" + string: GCC 12 at -O3 warns of an overflow there that cannot happen.
    return unit.isEmpty() ? std::string() : std::string(" ").append(unit.toStdString());
}

std::string Shown(TQuantityKind kind, double v, bool imperial) {
    return ShownNumber(ToDisplayValue(kind, v, imperial), 2).toStdString();
}

// "Stratum 210 to 228 m: Sonic Velocity 40 m/s lies outside the usual 1000 to 7000 m/s."
QString UsualLine(const std::string& where, const QString& table, const TUsualRange& range, double v,
                  bool imperial) {
    const QString field = QLatin1String(range.Field);
    const std::string unit = WithSpace(FieldUnit(table, field, imperial));
    // A transit time is the reciprocal: the highest velocity is the shortest time.
    double low = ToDisplayValue(range.Kind, range.Low, imperial);
    double high = ToDisplayValue(range.Kind, range.High, imperial);
    if (low > high) std::swap(low, high);
    return Format(6249, {where, FieldCaption(table, field).toStdString(), Shown(range.Kind, v, imperial),
                         unit, ShownNumber(low, 2).toStdString(), ShownNumber(high, 2).toStdString(), unit});
}

// Compared as the 32-bit floats the columns hold, so that a typed 1.2 lies on its bound.
bool Outside(const TUsualRange& range, double v) {
    const float f = static_cast<float>(v);
    return f < static_cast<float>(range.Low) || f > static_cast<float>(range.High);
}

} // namespace

QStringList ImplausibleValues(const TChildData& c, bool imperial, TUsualScope scope) {
    QStringList lines;
    const TDataSet& log = *c.LITHOLOGYTbl;
    if (scope != TUsualScope::Options && log.Active()) {
        const QString table = QStringLiteral("LITHOLOGY");
        const std::string unit = WithSpace(FieldUnit(table, QStringLiteral("Depth From"), imperial));
        for (int row = 0; row < log.RowCount(); ++row) {
            const QVariant from = Value(log, row, "Depth From");
            const QVariant to = Value(log, row, "Depth To");
            const std::string where =
                Format(
                    6247,
                    {from.isNull() ? std::string() : Shown(TQuantityKind::Length, from.toDouble(), imperial),
                     to.isNull() ? std::string() : Shown(TQuantityKind::Length, to.toDouble(), imperial),
                     unit})
                    .toStdString();
            for (const TUsualRange& range : kUsualLog) {
                const QVariant value = Value(log, row, range.Field);
                if (value.isNull() || value.toDouble() == 0 || !Outside(range, value.toDouble())) continue;
                lines << UsualLine(where, table, range, value.toDouble(), imperial);
            }
        }
    }
    const TDataSet& options = *c.OPTIONSTbl;
    if (scope != TUsualScope::Log && options.Active() && options.RowCount() > 0) {
        const TUsualRange density{"Coal Density", TQuantityKind::Unconverted, kUsualCoalDensityLow,
                                  kUsualCoalDensityHigh};
        const QVariant value = Value(options, 0, density.Field);
        // A null density is the program's default, a usual one.
        if (!value.isNull() && Outside(density, value.toDouble()))
            lines << UsualLine(GetStringTableText(6248).toStdString(), QStringLiteral("OPTIONS"), density,
                               value.toDouble(), imperial);
    }
    return lines;
}

QString ImplausibleValuesQuestion(int textID, const QStringList& lines) {
    return Format(textID, {lines.join(QLatin1Char('\n')).toStdString()});
}

QString CheckModelInputs(const TChildData& c, bool floor) {
    if (c.PROJECTTbl->RowCount() > 0)
        if (const TField* id = c.PROJECTTbl->FindField(QStringLiteral("Project ID")); id && !id->IsNull())
            if (const std::optional<TStoredValueRefusal> refusal =
                    CheckStoredNumbers(c.Connection, id->AsInteger()))
                return refusal->Message;
    using E = TExtra;
    const auto roofData = [&c] {
        return c.FLOORTbl->RowValue(0, c.FLOORTbl->FieldByName(QStringLiteral("Roof Data"))->Index()).toInt();
    };
    const auto checks = {
        CheckRows(*c.WORKING_SEAMTbl, "WORKING_SEAM", true,
                  {{"Seam Depth", E::DepthBound}, {"Seam Thickness"}}),
        CheckRows(*c.LONGWALLTbl, "LONGWALL", true,
                  {{"LW Width"}, {"LW Length"}, {"LW Ratio"}, {"Pillar Width"}}),
        // A null roof choice reads as the first, a strong roof.
        floor ? CheckRows(
                    *c.FLOORTbl, "FLOOR", true,
                    {{"Stress Ratio"}, {"Direction"}, {"Gas Release Zone"}, {"Roof Data", E::Choice, true}})
              : std::nullopt,
        // The floor model reads the roof strength only when told to use it.
        floor && c.FLOORTbl->RowCount() > 0 && roofData() == 2
            ? CheckRows(*c.FLOORTbl, "FLOOR", true, {{"UCS"}})
            : std::nullopt,
        // Every section's seam gas table reads these two.
        CheckRows(*c.OPTIONSTbl, "OPTIONS", true,
                  {{"Relaxation Threshold", E::None, true}, {"Coal Density", E::None, true}}),
        c.LITHOLOGYTbl->RowCount() == 0 ? std::nullopt // an empty log is the data check's message
                                        : CheckRows(*c.LITHOLOGYTbl, "LITHOLOGY", false,
                                                    {{"Depth From", E::DepthBound},
                                                     {"Depth To", E::DepthBound},
                                                     {"Depth From", E::AboveTo},
                                                     {"Sonic Velocity", E::NotNegative},
                                                     {"UCS", E::NotNegative}}),
        // A seam without gas content or correction has no gas in the seam gas table.
        c.SEAMTbl->RowCount() == 0 ? std::nullopt
                                   : CheckRows(*c.SEAMTbl, "SEAM", false,
                                               {{"Depth From", E::DepthBound},
                                                {"Depth To", E::DepthBound},
                                                {"Depth From", E::AboveTo},
                                                {"Gas Content", E::None, true},
                                                {"Correction", E::None, true}}),
        floor ? CheckFloorSonicVelocity(c) : std::nullopt,
        floor ? CheckFloorFormula(c) : std::nullopt,
    };
    for (const std::optional<QString>& message : checks)
        if (message) return *message;
    return {};
}

} // namespace ostrel

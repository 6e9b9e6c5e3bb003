#include "data/field_rules.h"

#include "common/number_format.h"
#include "common/rounding.h"
#include "data/child_data.h"
#include "data/string_table.h"
#include "data/sv_ucs_conversion.h"
#include "platform/db/dataset.h"
#include "platform/db/errors.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

namespace ostrel {

namespace {

using TTest = TFieldLimits::TTest;

bool Same(const QString& a, const char* b) {
    return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}

struct TRuleRow {
    const char* Table;
    const char* Field;
    TQuantityKind Kind;
};

// The unit rule of every converted project field; all other numbers are shown and typed unchanged.
const TRuleRow kKinds[] = {
    {"WORKING_SEAM", "Seam Thickness", TQuantityKind::Length},
    {"WORKING_SEAM", "Seam Depth", TQuantityKind::Length},
    {"LITHOLOGY", "Depth From", TQuantityKind::Length},
    {"LITHOLOGY", "Depth To", TQuantityKind::Length},
    {"LITHOLOGY", "Depth Ind", TQuantityKind::Length},
    {"SEAM", "Depth From", TQuantityKind::Length},
    {"SEAM", "Depth To", TQuantityKind::Length},
    {"LONGWALL", "LW Width", TQuantityKind::Length},
    {"LONGWALL", "LW Length", TQuantityKind::Length},
    {"LONGWALL", "LW Ratio", TQuantityKind::Length},
    {"LONGWALL", "Pillar Width", TQuantityKind::Length},
    {"LITHOLOGY", "UCS", TQuantityKind::Strength},
    {"FLOOR", "UCS", TQuantityKind::Strength},
    {"FLOOR", "Gas Release Zone", TQuantityKind::Strength},
    {"GEOLOGY", "UCS", TQuantityKind::Strength},
    {"LITHOLOGY", "Sonic Velocity", TQuantityKind::SonicVelocity},
    {"GEOLOGY", "Sonic Velocity", TQuantityKind::SonicVelocity},
};

struct TLimitRow {
    const char* Table;
    const char* Field;
    TFieldLimits Limits;
};

const TLimitRow kLimits[] = {
    {"LITHOLOGY", "Depth From", {TTest::Greater, 0, 0, 226, TQuantityKind::Length}},
    {"LITHOLOGY", "Depth To", {TTest::Greater, 0, 0, 226, TQuantityKind::Length}},
    {"SEAM", "Depth From", {TTest::Greater, 0, 0, 226, TQuantityKind::Length}},
    {"SEAM", "Depth To", {TTest::Greater, 0, 0, 226, TQuantityKind::Length}},
    {"WORKING_SEAM", "Seam Depth", {TTest::Greater, 100, 0, 226, TQuantityKind::Length}},
    {"WORKING_SEAM", "Seam Thickness", {TTest::Between, 1, 10, 230, TQuantityKind::Length}},
    {"LONGWALL", "LW Width", {TTest::Between, 50, 350, 230, TQuantityKind::Length}},
    {"LONGWALL", "LW Length", {TTest::Between, 100, 3000, 230, TQuantityKind::Length}},
    {"LONGWALL", "LW Ratio", {TTest::Between, 4, 30, 230, TQuantityKind::Length}},
    {"LONGWALL", "Pillar Width", {TTest::ZeroOrBetween, 5, 50, 230, TQuantityKind::Length}},
    {"SEAM", "Gas Content", {TTest::Between, 1, 20, 230, TQuantityKind::Unconverted}},
    {"FLOOR", "Direction", {TTest::Between, 0, 180, 230, TQuantityKind::Unconverted, 0}},
    {"SEAM", "Correction", {TTest::GreaterAtMost, 0, 1, 233, TQuantityKind::Unconverted}},
    {"FLOOR", "Stress Ratio", {TTest::Between, 0, 4, 230, TQuantityKind::Unconverted}},
    {"FLOOR", "Gas Release Zone", {TTest::GreaterAtMost, 0, 5, 233, TQuantityKind::Strength}},
    // A whole number: the shown limits too.
    {"FLOOR", "UCS", {TTest::GreaterAtMost, 1, 730, 233, TQuantityKind::Strength, 0}},
    // The seam gas table's settings: a threshold of 0 would count every cell as relaxed; the density
    // spans every coal from lignite to anthracite.
    {"OPTIONS", "Relaxation Threshold", {TTest::GreaterAtMost, 0, 100, 233, TQuantityKind::Unconverted}},
    {"OPTIONS", "Coal Density", {TTest::Between, 0.5, 3, 230, TQuantityKind::Unconverted}},
};

// The messages that name the field, by test.
int NamedMessageID(TTest test) {
    switch (test) {
    case TTest::Greater:
        return 6240;
    case TTest::Between:
        return 6241;
    case TTest::GreaterAtMost:
        return 6242;
    case TTest::ZeroOrBetween:
        break;
    }
    return 6243;
}

// How the user reads a field: its label (under a group caption where the label alone is vague) and
// its unit labels, metric and imperial (0: a plain number).
struct TCaptionRow {
    const char* Table;
    const char* Field;
    int GroupID;
    int LabelID;
    int MetricUnitID;
    int ImperialUnitID;
};

const TCaptionRow kCaptions[] = {
    {"WORKING_SEAM", "Seam Depth", 0, 1318, 950, 951},
    {"WORKING_SEAM", "Seam Thickness", 0, 1319, 950, 951},
    {"LONGWALL", "LW Width", 0, 1323, 950, 951},
    {"LONGWALL", "LW Length", 0, 1320, 950, 951},
    {"LONGWALL", "LW Ratio", 0, 1321, 953, 954},
    {"LONGWALL", "Pillar Width", 0, 1322, 950, 951},
    {"FLOOR", "Stress Ratio", 1314, 1315, 0, 0},
    {"FLOOR", "Direction", 1314, 1316, 959, 959},
    {"FLOOR", "Gas Release Zone", 0, 1317, 957, 958},
    {"FLOOR", "UCS", 0, 1336, 957, 958},
    {"LITHOLOGY", "Depth From", 0, 1339, 950, 951},
    {"LITHOLOGY", "Depth To", 0, 1340, 950, 951},
    {"LITHOLOGY", "Sonic Velocity", 0, 1342, 955, 956},
    {"LITHOLOGY", "UCS", 0, 1343, 957, 958},
    {"SEAM", "Depth From", 0, 1347, 950, 951},
    {"SEAM", "Depth To", 0, 1348, 950, 951},
    {"SEAM", "Gas Content", 0, 1351, 6245, 6245},
    {"SEAM", "Correction", 0, 1352, 0, 0},
    {"OPTIONS", "Relaxation Threshold", 0, 7625, 6246, 6246},
    {"OPTIONS", "Coal Density", 0, 7626, 6244, 6244},
};

// A label as a name inside a sentence: without accelerator, colon and unit ("Coal density (t/m³):").
QString Bare(QString text) {
    text.remove(QLatin1Char('&'));
    text = text.trimmed();
    if (text.endsWith(QLatin1Char(':'))) text.chop(1);
    if (text.endsWith(QLatin1Char(')')))
        if (const qsizetype open = text.lastIndexOf(QLatin1String(" ("), -1); open > 0) text.truncate(open);
    return text.trimmed();
}

QString TextOrEmpty(int id) {
    if (id == 0) return {};
    const QString text = GetStringTableText(id, false);
    return text == QLatin1String("undef") ? QString() : text;
}

const TCaptionRow* CaptionRow(const QString& table, const QString& field) {
    for (const TCaptionRow& row : kCaptions)
        if (Same(table, row.Table) && Same(field, row.Field)) return &row;
    return nullptr;
}

// The inward bound of a limit at the shown digits: a lower limit rounds up, an upper one down, so
// that every value the message allows is accepted.
double Inward(double shown, int decimals, bool lower) {
    const double m = std::pow(10.0, decimals);
    const double scaled = shown * m;
    const double nearest = std::round(scaled);
    if (std::fabs(scaled - nearest) < 1e-7 * std::max(1.0, std::fabs(scaled))) return nearest / m;
    return (lower ? std::ceil(scaled) : std::floor(scaled)) / m;
}

// Far beyond every limit, and small enough that RoundToDigits(v, 3) stays inside the int range.
constexpr double kLargestRoundable = 2.0e6;

QLocale EntryLocale() {
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator | QLocale::RejectGroupSeparator);
    return locale;
}

bool ImperialProject(const TChildData& data) {
    const TDataSet& options = *data.OPTIONSTbl;
    if (!options.Active()) return false;
    const TField* units = options.FindField(QStringLiteral("Units"));
    return units && !units->IsNull() && IsImperial(units->AsInteger());
}

void Refuse(const TFieldRefusal& refusal) {
    throw EWideException(refusal.Message());
}

// The entry rule: the typed number in the shown units becomes the stored value, which is checked
// against the field's limits before it is assigned (so a value too large for the column gets the
// field's own message) and again by the validator on assignment.
void EnterNumber(TField& field, const QString& text, TQuantityKind kind, bool imperial,
                 const std::optional<TFieldLimits>& limits) {
    if (text.trimmed().isEmpty()) {
        field.Clear();
        return;
    }
    const double stored = FromEntryValue(kind, ReadTypedNumber(text), imperial);
    if (limits)
        if (const auto refusal = CheckLimits(*limits, stored, imperial)) Refuse(*refusal);
    field.SetValue(QVariant(stored));
}

QString ShownText(const TField& field, TQuantityKind kind, bool imperial, bool displayText) {
    if (field.IsNull()) return {};
    if (!displayText) return ExactEntryText(field, kind, imperial);
    return FormatDisplay(kind, field.AsFloat(), field.DisplayFormat, imperial);
}

void AttachNumberRule(TChildData& data, TField& field, TQuantityKind kind,
                      const std::optional<TFieldLimits>& limits) {
    TChildData* module = &data;
    if (kind != TQuantityKind::Unconverted) {
        field.OnGetText = [module, kind](TField& f, QString& text, bool displayText) {
            text.clear();
            if (!module->OPTIONSTbl->Active() || !f.IsNumeric()) return;
            text = ShownText(f, kind, ImperialProject(*module), displayText);
        };
    } else {
        // Unconverted numbers keep their default display; their edit text is still exact.
        field.OnGetText = [](TField& f, QString& text, bool displayText) {
            text = displayText ? f.DefaultText(true) : ExactEntryText(f, TQuantityKind::Unconverted, false);
        };
    }
    field.OnSetText = [module, kind, limits](TField& f, const QString& text) {
        if (!module->OPTIONSTbl->Active() || !f.IsNumeric()) return;
        EnterNumber(f, text, kind, ImperialProject(*module), limits);
    };
    if (limits) {
        field.OnValidate = [module, limits](TField& f) {
            if (f.IsNull()) return;
            if (const auto refusal = CheckLimits(*limits, f.AsFloat(), ImperialProject(*module)))
                Refuse(*refusal);
        };
    }
}

// A stratum whose base lies above its top has a negative thickness, which every model would read as
// a gap or an overlap of the log: the row is refused where it is typed, naming the field.
void RefuseNegativeThickness(const TDataSet& lithology, bool imperial) {
    const TField* from = lithology.FieldByName(QStringLiteral("Depth From"));
    const TField* to = lithology.FieldByName(QStringLiteral("Depth To"));
    if (from->IsNull() || to->IsNull()) return;
    if (RoundToDigits(static_cast<float>(to->AsFloat()), 3) >=
        RoundToDigits(static_cast<float>(from->AsFloat()), 3))
        return;
    const QString table = QStringLiteral("LITHOLOGY");
    const QString unit = FieldUnit(table, from->FieldName(), imperial);
    const double top = ToDisplayValue(TQuantityKind::Length, from->AsFloat(), imperial);
    throw EWideException(QString::fromStdString(FormatMessage(
        GetStringTableText(6253, false).toStdString(),
        {FieldCaption(table, to->FieldName()).toStdString(),
         FieldCaption(table, from->FieldName()).toStdString(), ShownNumber(top, 2).toStdString(),
         unit.isEmpty() ? std::string() : " " + unit.toStdString()})));
}

// A missing value (null or 0) of the row is derived from the other one when that is positive and
// the formula gives a usable value; otherwise the row keeps what it has.
void CompleteLithologyRow(TDataSet& lithology, const TSVUCSConversion& conversion) {
    TField* sv = lithology.FieldByName(QStringLiteral("Sonic Velocity"));
    TField* ucs = lithology.FieldByName(QStringLiteral("UCS"));
    const auto missing = [](const TField* f) { return f->IsNull() || f->AsInteger() == 0; };
    const auto derive = [](TField* target, int argument, int (TSVUCSConversion::*rule)(int) const,
                           const TSVUCSConversion& c) {
        if (argument <= 0) return;
        const int value = (c.*rule)(argument);
        if (value <= 0 || value > 32767) return;
        target->SetValue(QVariant(value));
    };
    if (missing(ucs) && !missing(sv)) derive(ucs, sv->AsInteger(), &TSVUCSConversion::SVToUCS, conversion);
    if (missing(sv) && !missing(ucs)) derive(sv, ucs->AsInteger(), &TSVUCSConversion::UCSToSV, conversion);
}

// The rocks shown are those of the project's set only: the set list may stand on another one when
// the project's set is gone.
QString NearestRock(const TChildData& data, const QVariant& velocity) {
    if (velocity.isNull() || velocity.toDouble() <= 0) return {};
    const TDataSet& sets = *data.GEOLOGY_SETTbl;
    const TDataSet& options = *data.OPTIONSTbl;
    if (!sets.Active() || !options.Active() || sets.RecNo() < 0) return {};
    const TField* chosen = options.FindField(QStringLiteral("Geology Set ID"));
    const TField* current = sets.FindField(QStringLiteral("Geology Set ID"));
    if (!chosen || !current || chosen->IsNull() || chosen->AsInteger() != current->AsInteger()) return {};
    const TDataSet& rocks = *data.GEOLOGYTbl;
    if (!rocks.Active()) return {};
    const int sv = rocks.FieldByName(QStringLiteral("Sonic Velocity"))->Index();
    const int name = rocks.FieldByName(QStringLiteral("Description"))->Index();
    QString nearest;
    double best = 0;
    for (int r = 0; r < rocks.RowCount(); ++r) {
        const QVariant v = rocks.RowValue(r, sv);
        if (v.isNull() || v.toDouble() <= 0) continue;
        const double distance = std::fabs(v.toDouble() - velocity.toDouble());
        if (nearest.isNull() || distance < best) {
            nearest = rocks.RowValue(r, name).toString();
            best = distance;
        }
    }
    return nearest;
}

} // namespace

QString TFieldRefusal::Message() const {
    std::vector<FormatArg> args;
    if (Field.isEmpty()) {
        for (double a : Args)
            args.emplace_back(a);
    } else {
        args.emplace_back(Field.toStdString());
        for (double a : Args)
            args.emplace_back(ShownNumber(a, Decimals).toStdString());
        // Appended, not "const char*" + string: GCC 12 at -O3 warns of an overflow there that cannot happen.
        args.emplace_back(Unit.isEmpty() ? std::string() : std::string(" ").append(Unit.toStdString()));
    }
    return QString::fromStdString(FormatMessage(GetStringTableText(MessageID, false).toStdString(), args));
}

std::optional<TFieldLimits> FieldLimits(const QString& table, const QString& field) {
    for (const TLimitRow& row : kLimits)
        if (Same(table, row.Table) && Same(field, row.Field)) {
            TFieldLimits limits = row.Limits;
            limits.Table = row.Table;
            limits.Field = row.Field;
            return limits;
        }
    return std::nullopt;
}

TQuantityKind FieldQuantityKind(const QString& table, const QString& field) {
    for (const TRuleRow& row : kKinds)
        if (Same(table, row.Table) && Same(field, row.Field)) return row.Kind;
    return TQuantityKind::Unconverted;
}

namespace {

bool Accepts(const TFieldLimits& limits, double stored) {
    if (!std::isfinite(stored) || std::fabs(stored) >= kLargestRoundable) return false;
    const double v = RoundToDigits(static_cast<float>(stored), 3);
    switch (limits.Test) {
    case TTest::Greater:
        return v > limits.Low;
    case TTest::Between:
        return limits.Low <= v && v <= limits.High;
    case TTest::GreaterAtMost:
        return limits.Low < v && v <= limits.High;
    case TTest::ZeroOrBetween:
        return v == 0 || (limits.Low <= v && v <= limits.High);
    }
    return false;
}

// A limit in the shown units at the shown digits; an allowed one (inclusive) is checked to be
// accepted when typed, since the conversion back need not land on the metric limit.
double ShownLimit(const TFieldLimits& limits, double metric, bool lower, bool inclusive, bool imperial) {
    const double factor = LimitFactor(limits.Kind, imperial);
    double shown = Inward(metric * factor, limits.Decimals, lower);
    const double step = std::pow(10.0, -limits.Decimals) * (lower ? 1 : -1);
    for (int i = 0; inclusive && i < 3 && !Accepts(limits, FromEntryValue(limits.Kind, shown, imperial)); ++i)
        shown = Inward(shown + step, limits.Decimals, lower);
    return shown;
}

} // namespace

std::optional<TFieldRefusal> CheckLimits(const TFieldLimits& limits, double stored, bool imperial) {
    if (Accepts(limits, stored)) return std::nullopt;
    const bool lowAllowed = limits.Test == TTest::Between || limits.Test == TTest::ZeroOrBetween;
    TFieldRefusal refusal;
    refusal.Decimals = limits.Decimals;
    if (limits.Table && limits.Field) {
        refusal.MessageID = NamedMessageID(limits.Test);
        refusal.Field = FieldCaption(QLatin1String(limits.Table), QLatin1String(limits.Field));
        refusal.Unit = FieldUnit(QLatin1String(limits.Table), QLatin1String(limits.Field), imperial);
        refusal.Args.push_back(ShownLimit(limits, limits.Low, true, lowAllowed, imperial));
        if (limits.Test != TTest::Greater)
            refusal.Args.push_back(ShownLimit(limits, limits.High, false, true, imperial));
        return refusal;
    }
    const double factor = LimitFactor(limits.Kind, imperial);
    refusal.MessageID = limits.MessageID;
    refusal.Args.push_back(limits.Low * factor);
    if (limits.MessageID != 226) refusal.Args.push_back(limits.High * factor);
    return refusal;
}

QString FieldCaption(const QString& table, const QString& field) {
    const TCaptionRow* row = CaptionRow(table, field);
    const QString label = row ? Bare(TextOrEmpty(row->LabelID)) : QString();
    if (label.isEmpty()) return field;
    const QString group = row->GroupID ? Bare(TextOrEmpty(row->GroupID)) : QString();
    return group.isEmpty() ? label : group + QLatin1Char(' ') + label;
}

QString FieldUnit(const QString& table, const QString& field, bool imperial) {
    const TCaptionRow* row = CaptionRow(table, field);
    if (!row) return {};
    QString unit = TextOrEmpty(imperial ? row->ImperialUnitID : row->MetricUnitID).trimmed();
    if (unit.startsWith(QLatin1Char('(')) && unit.endsWith(QLatin1Char(')')))
        unit = unit.mid(1, unit.size() - 2);
    return unit.trimmed();
}

QString ShownNumber(double shown, int decimals) {
    const QString point = QLocale().decimalPoint();
    const char sep = point.size() == 1 && point.at(0).toLatin1() ? point.at(0).toLatin1() : '.';
    std::string pattern = "0";
    if (decimals > 0) pattern += '.' + std::string(static_cast<std::size_t>(decimals), '#');
    return QString::fromStdString(FormatFloat(pattern, shown, sep));
}

double ReadTypedNumber(const QString& text) {
    try {
        return ParseUserNumber(text);
    } catch (const EConvertError&) {
        throw EWideException(QString::fromStdString(
            FormatMessage(GetStringTableText(234, false).toStdString(), {text.trimmed().toStdString()})));
    }
}

QString ExactEntryText(const TField& field, TQuantityKind kind, bool imperial) {
    if (field.IsNull()) return {};
    if (!field.IsNumeric()) return field.Text();
    const double stored = field.AsFloat();
    const double shown = ToDisplayValue(kind, stored, imperial);
    const QLocale locale = EntryLocale();
    const bool integral = field.DataType() != TFieldType::Float;
    if (!imperial || kind == TQuantityKind::Unconverted) {
        if (integral) return locale.toString(static_cast<qlonglong>(std::llround(stored)));
    }
    // The fewest significant digits that read back as the same stored value.
    for (int digits = 6; digits <= 17; ++digits) {
        const QString text = locale.toString(shown, 'g', digits);
        const double back = FromEntryValue(kind, locale.toDouble(text), imperial);
        const bool same = integral ? std::llround(back) == std::llround(stored)
                                   : static_cast<float>(back) == static_cast<float>(stored);
        if (same) return text;
    }
    return locale.toString(shown, 'g', 17);
}

void AttachFieldRules(TChildData& data) {
    const std::pair<TDataSet*, const char*> tables[] = {
        {data.WORKING_SEAMTbl.get(), "WORKING_SEAM"},
        {data.LONGWALLTbl.get(), "LONGWALL"},
        {data.FLOORTbl.get(), "FLOOR"},
        {data.LITHOLOGYTbl.get(), "LITHOLOGY"},
        {data.SEAMTbl.get(), "SEAM"},
    };
    for (const auto& [table, name] : tables) {
        for (const auto& field : table->Fields()) {
            if (!field->IsNumeric() || field->DataType() == TFieldType::Counter) continue;
            if (field->FieldName().endsWith(QLatin1String(" ID"))) continue;
            const QString tableName = QLatin1String(name);
            AttachNumberRule(data, *field, FieldQuantityKind(tableName, field->FieldName()),
                             FieldLimits(tableName, field->FieldName()));
        }
    }

    // The only numbers of OPTIONS that are typed; the others are chosen from lists.
    for (const char* name : {"Relaxation Threshold", "Coal Density"})
        if (TField* f = data.OPTIONSTbl->FindField(QLatin1String(name)))
            AttachNumberRule(data, *f, TQuantityKind::Unconverted,
                             FieldLimits(QStringLiteral("OPTIONS"), f->FieldName()));

    // The geology rocks of the project's set are shown in the project's units; they are not edited here.
    TChildData* module = &data;
    for (const char* name : {"Sonic Velocity", "UCS"}) {
        TField* f = data.GEOLOGYTbl->FieldByName(QLatin1String(name));
        const TQuantityKind kind = FieldQuantityKind(QStringLiteral("GEOLOGY"), f->FieldName());
        f->OnGetText = [module, kind](TField& field, QString& text, bool displayText) {
            text = module->OPTIONSTbl->Active()
                       ? ShownText(field, kind, ImperialProject(*module), displayText)
                       : QString();
        };
    }

    TDataSet& lithology = *data.LITHOLOGYTbl;
    lithology.FieldByName(QStringLiteral("Depth Ind"))->ReadOnly = true;
    lithology.OnCalcFields = [](TDataSet& d) {
        const TField* from = d.FieldByName(QStringLiteral("Depth From"));
        const TField* to = d.FieldByName(QStringLiteral("Depth To"));
        TField* thickness = d.FieldByName(QStringLiteral("Depth Ind"));
        if (from->IsNull() || to->IsNull()) return;
        thickness->SetValue(QVariant(RoundToDigits(static_cast<float>(to->AsFloat() - from->AsFloat()), 2)));
    };
    // Named when shown rather than when the row is read, so that it follows the set the window's
    // geology list is read again onto.
    if (TField* rock = lithology.FindField(QStringLiteral("Rock"))) {
        rock->ReadOnly = true;
        rock->OnGetText = [module](TField& f, QString& text, bool) {
            text = NearestRock(*module, f.DataSet()->FieldByName(QStringLiteral("Sonic Velocity"))->Value());
        };
    }
    lithology.BeforePost = [module](TDataSet& d) {
        RefuseNegativeThickness(d, ImperialProject(*module));
        if (module->Conversion) CompleteLithologyRow(d, *module->Conversion);
    };

    const QString yes = GetStringTableText(108, false);
    const QString no = GetStringTableText(109, false);
    if (!yes.isEmpty() && !no.isEmpty() && yes != no)
        data.SEAMTbl->FieldByName(QStringLiteral("Mined"))->DisplayValues = yes + QLatin1Char(';') + no;
}

void AttachGeologyRules(TDataSet& geology, std::function<bool()> active, std::function<bool()> imperial) {
    for (const char* name : {"Sonic Velocity", "UCS"}) {
        TField* f = geology.FieldByName(QLatin1String(name));
        const TQuantityKind kind = FieldQuantityKind(QStringLiteral("GEOLOGY"), f->FieldName());
        f->OnGetText = [active, imperial, kind](TField& field, QString& text, bool displayText) {
            text = active() ? ShownText(field, kind, imperial(), displayText) : QString();
        };
        f->OnSetText = [active, imperial, kind](TField& field, const QString& text) {
            if (active()) EnterNumber(field, text, kind, imperial(), std::nullopt);
        };
    }
}

} // namespace ostrel

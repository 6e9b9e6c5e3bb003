#include "data/field_rules.h"

#include "common/number_format.h"
#include "common/rounding.h"
#include "data/child_data.h"
#include "data/string_table.h"
#include "data/sv_ucs_conversion.h"
#include "platform/db/dataset.h"
#include "platform/db/errors.h"

#include <QLocale>

#include <cmath>

namespace ostrel {

namespace {

using TTest = TFieldLimits::TTest;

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
    {"FLOOR", "Direction", {TTest::Between, 0, 180, 230, TQuantityKind::Unconverted}},
    {"SEAM", "Correction", {TTest::GreaterAtMost, 0, 1, 233, TQuantityKind::Unconverted}},
    {"FLOOR", "Stress Ratio", {TTest::Between, 0, 4, 233, TQuantityKind::Unconverted}},
    {"FLOOR", "Gas Release Zone", {TTest::GreaterAtMost, 0, 5, 233, TQuantityKind::Strength}},
    {"FLOOR", "UCS", {TTest::GreaterAtMost, 1, 730, 233, TQuantityKind::Strength}},
    // The seam gas table's settings: a threshold of 0 would count every cell as relaxed; the density
    // spans every coal from lignite to anthracite.
    {"OPTIONS", "Relaxation Threshold", {TTest::GreaterAtMost, 0, 100, 233, TQuantityKind::Unconverted}},
    {"OPTIONS", "Coal Density", {TTest::Between, 0.5, 3, 230, TQuantityKind::Unconverted}},
};

// Far beyond every limit, and small enough that RoundToDigits(v, 3) stays inside the int range.
constexpr double kLargestRoundable = 2.0e6;

bool Same(const QString& a, const char* b) {
    return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}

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
    for (double a : Args)
        args.emplace_back(a);
    return QString::fromStdString(FormatMessage(GetStringTableText(MessageID, false).toStdString(), args));
}

std::optional<TFieldLimits> FieldLimits(const QString& table, const QString& field) {
    for (const TLimitRow& row : kLimits)
        if (Same(table, row.Table) && Same(field, row.Field)) return row.Limits;
    return std::nullopt;
}

TQuantityKind FieldQuantityKind(const QString& table, const QString& field) {
    for (const TRuleRow& row : kKinds)
        if (Same(table, row.Table) && Same(field, row.Field)) return row.Kind;
    return TQuantityKind::Unconverted;
}

std::optional<TFieldRefusal> CheckLimits(const TFieldLimits& limits, double stored, bool imperial) {
    bool accepted = false;
    if (std::isfinite(stored) && std::fabs(stored) < kLargestRoundable) {
        const double v = RoundToDigits(static_cast<float>(stored), 3);
        switch (limits.Test) {
        case TTest::Greater:
            accepted = v > limits.Low;
            break;
        case TTest::Between:
            accepted = limits.Low <= v && v <= limits.High;
            break;
        case TTest::GreaterAtMost:
            accepted = limits.Low < v && v <= limits.High;
            break;
        case TTest::ZeroOrBetween:
            accepted = v == 0 || (limits.Low <= v && v <= limits.High);
            break;
        }
    }
    if (accepted) return std::nullopt;
    const double factor = LimitFactor(limits.Kind, imperial);
    TFieldRefusal refusal{limits.MessageID, {limits.Low * factor}};
    if (limits.MessageID != 226) refusal.Args.push_back(limits.High * factor);
    return refusal;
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

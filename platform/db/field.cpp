#include "platform/db/field.h"

#include "common/number_format.h"
#include "platform/db/dataset.h"
#include "platform/db/errors.h"

#include <QLocale>

#include <cmath>
#include <cstdint>
#include <limits>

namespace ostrel {

const TFieldDef* TTableDef::Field(const QString& name) const {
    for (const TFieldDef& f : Fields)
        if (f.Name.compare(name, Qt::CaseInsensitive) == 0) return &f;
    return nullptr;
}

double ParseUserNumber(const QString& text) {
    QLocale locale;
    locale.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    // Right-to-left locales (Hebrew, Arabic, Persian) write a bidirectional mark before the minus sign
    // that they do not read back; the marks are invisible and say nothing about the number.
    QString trimmed = text.trimmed();
    trimmed.remove(QChar(0x061C)).remove(QChar(0x200E)).remove(QChar(0x200F));
    const double v = locale.toDouble(trimmed, &ok);
    if (!ok || !std::isfinite(v))
        throw EConvertError(QStringLiteral("'%1' is not a valid number.").arg(text));
    return v;
}

TField::TField(TDataSet* dataSet, const TFieldDef& def, int index)
    : DisplayFormat(def.DisplayFormat), Required(def.Required), Owner(dataSet), Def(def), Position(index) {
    ReadOnly = def.Type == TFieldType::Counter;
}

bool TField::IsNumeric() const {
    switch (Def.Type) {
    case TFieldType::Counter:
    case TFieldType::Int32:
    case TFieldType::Int16:
    case TFieldType::Byte:
    case TFieldType::Float:
        return true;
    default:
        return false;
    }
}

QVariant TField::Value() const {
    return Owner->ValueAt(Position);
}

bool TField::IsNull() const {
    const QVariant& v = Owner->ValueAt(Position);
    return !v.isValid() || v.isNull();
}

int TField::AsInteger() const {
    if (IsNull()) return 0;
    const QVariant v = Value();
    if (v.typeId() == QMetaType::Double) return static_cast<int>(std::lround(v.toDouble()));
    if (v.typeId() == QMetaType::QString) return static_cast<int>(std::lround(ParseUserNumber(v.toString())));
    return static_cast<int>(v.toLongLong());
}

double TField::AsFloat() const {
    if (IsNull()) return 0.0;
    const QVariant v = Value();
    if (v.typeId() == QMetaType::QString) return ParseUserNumber(v.toString());
    return v.toDouble();
}

bool TField::AsBoolean() const {
    if (IsNull()) return false;
    const QVariant v = Value();
    if (v.typeId() == QMetaType::QString)
        return v.toString().compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
    return v.toDouble() != 0.0;
}

QString TField::AsString() const {
    if (IsNull()) return QString();
    if (Def.Type != TFieldType::Text && Value().typeId() == QMetaType::QString) return Value().toString();
    switch (Def.Type) {
    case TFieldType::Text:
        return Value().toString();
    case TFieldType::Bool:
        return AsBoolean() ? QStringLiteral("True") : QStringLiteral("False");
    case TFieldType::Float:
        return QLocale().toString(AsFloat(), 'g', 7);
    default:
        return QString::number(Value().toLongLong());
    }
}

namespace {

// Doubles from here on round to infinity as 32-bit floats: FLT_MAX plus half of its last unit.
const double kFloatOverflow = std::ldexp(1.0, 128) - std::ldexp(1.0, 103);

} // namespace

QVariant TField::Coerce(const QVariant& value) const {
    return Convert(value, false);
}

QVariant TField::Convert(const QVariant& value, bool assigned) const {
    if (!value.isValid() || value.isNull()) return QVariant();
    // What a file written elsewhere holds and this type cannot represent (text in a number column,
    // infinity, a number beyond the column's type) is read as it is, so that the data check can name
    // it; only an assignment refuses it.
    const auto notFinite = [&](double d) {
        return EDatabaseError(QStringLiteral("Field '%1' cannot hold %2: only finite numbers can be stored.")
                                  .arg(Def.Name, QString::number(d)));
    };
    const auto readNumber = [&](double& d) {
        if (value.typeId() != QMetaType::QString) {
            d = value.toDouble();
            return true;
        }
        try {
            d = ParseUserNumber(value.toString());
            return true;
        } catch (const EConvertError&) {
            if (!assigned) return false;
            throw EConvertError(
                QStringLiteral("'%1' is not a valid number for field '%2'.").arg(value.toString(), Def.Name));
        }
    };
    switch (Def.Type) {
    case TFieldType::Float: {
        double d = 0;
        if (!readNumber(d)) return value;
        if (!std::isfinite(d) || std::fabs(d) >= kFloatOverflow) {
            if (!assigned) return value.typeId() == QMetaType::QString ? value : QVariant(d);
            if (!std::isfinite(d)) throw notFinite(d);
            throw EDatabaseError(
                QStringLiteral("Value %1 is out of range for field '%2': the allowed range is "
                               "-3.4e38 to 3.4e38.")
                    .arg(d)
                    .arg(Def.Name));
        }
        return QVariant(static_cast<double>(static_cast<float>(d)));
    }
    case TFieldType::Bool:
        if (value.typeId() == QMetaType::QString) {
            const QString s = value.toString().trimmed();
            if (s.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) return QVariant(true);
            if (s.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0) return QVariant(false);
            if (!assigned) return value;
            throw EConvertError(QStringLiteral("'%1' is not a valid boolean value.").arg(s));
        }
        return QVariant(value.toDouble() != 0.0);
    case TFieldType::Text:
        return QVariant(value.toString());
    case TFieldType::Counter:
    case TFieldType::Int32:
    case TFieldType::Int16:
    case TFieldType::Byte: {
        double d = 0;
        if (value.typeId() != QMetaType::QString && value.typeId() != QMetaType::Double &&
            value.typeId() != QMetaType::Float)
            return QVariant(static_cast<qlonglong>(value.toLongLong()));
        if (!readNumber(d)) return value;
        if (!std::isfinite(d) || std::fabs(d) > 9.2e18) {
            if (!assigned) return value.typeId() == QMetaType::QString ? value : QVariant(d);
            if (!std::isfinite(d)) throw notFinite(d);
            throw EDatabaseError(
                QStringLiteral("Value %1 is out of range for field '%2'.").arg(d).arg(Def.Name));
        }
        return QVariant(static_cast<qlonglong>(std::llround(d)));
    }
    }
    return value;
}

void TField::SetValue(const QVariant& value) {
    if (ReadOnly && Owner->GetState() != TDataSetState::CalcFields)
        throw EDatabaseError(QStringLiteral("Field '%1' cannot be modified.").arg(Def.Name));
    if (!Owner->CanModify())
        throw EDatabaseError(
            QStringLiteral("Dataset %1 is not in edit or insert mode.").arg(Owner->TableName()));
    // A calculated value is only shown, never stored: from values read as they were, it may be
    // infinite or beyond the type, and is shown as it comes.
    const QVariant coerced =
        Convert(value, !(Def.Calculated && Owner->GetState() == TDataSetState::CalcFields));
    CheckFits(coerced);
    const QVariant old = Owner->ValueAt(Position);
    Owner->StoreValue(Position, coerced);
    if (OnValidate && Owner->GetState() != TDataSetState::CalcFields) {
        try {
            OnValidate(*this);
        } catch (...) {
            Owner->StoreValue(Position, old);
            throw;
        }
    }
}

void TField::CheckFits(const QVariant& coerced) const {
    if (!coerced.isValid() || coerced.isNull()) return;
    qlonglong lowest = 0;
    qlonglong highest = 0;
    switch (Def.Type) {
    case TFieldType::Int32:
        lowest = std::numeric_limits<std::int32_t>::min();
        highest = std::numeric_limits<std::int32_t>::max();
        break;
    case TFieldType::Int16:
        lowest = std::numeric_limits<std::int16_t>::min();
        highest = std::numeric_limits<std::int16_t>::max();
        break;
    case TFieldType::Byte:
        highest = 255;
        break;
    case TFieldType::Text: {
        // The file counts characters, not UTF-16 units.
        const QString text = coerced.toString();
        qsizetype length = 0;
        for (const QChar c : text)
            if (!c.isLowSurrogate()) ++length;
        if (Def.Size > 0 && length > Def.Size)
            throw EDatabaseError(QStringLiteral("The text for field '%1' is too long: at most %2 characters.")
                                     .arg(Def.Name)
                                     .arg(Def.Size));
        return;
    }
    default:
        return;
    }
    if (coerced.typeId() != QMetaType::LongLong) return; // read as it was, not an integer
    const qlonglong v = coerced.toLongLong();
    if (v < lowest || v > highest)
        throw EDatabaseError(
            QStringLiteral("Value %1 is out of range for field '%2': the allowed range is %3 to %4.")
                .arg(v)
                .arg(Def.Name)
                .arg(lowest)
                .arg(highest));
}

void TField::SetAsString(const QString& text) {
    if (Def.Type == TFieldType::Text) {
        SetValue(QVariant(text));
        return;
    }
    if (text.trimmed().isEmpty()) {
        Clear();
        return;
    }
    if (Def.Type == TFieldType::Bool) {
        const QStringList names = DisplayValues.split(QLatin1Char(';'));
        if (names.size() == 2 && text.compare(names[0], Qt::CaseInsensitive) == 0)
            return SetValue(QVariant(true));
        if (names.size() == 2 && text.compare(names[1], Qt::CaseInsensitive) == 0)
            return SetValue(QVariant(false));
        return SetValue(QVariant(text));
    }
    double v = 0;
    try {
        v = ParseUserNumber(text);
    } catch (const EConvertError&) {
        if (Def.Type == TFieldType::Float)
            throw EConvertError(QStringLiteral("'%1' is not a valid floating point value.").arg(text));
        throw EConvertError(QStringLiteral("'%1' is not a valid integer value.").arg(text));
    }
    SetValue(QVariant(v));
}

QString TField::DefaultText(bool displayText) const {
    if (IsNull()) return QString();
    // Text the file holds in a number or boolean column is shown as it is.
    if (Def.Type != TFieldType::Text && Value().typeId() == QMetaType::QString) return Value().toString();
    switch (Def.Type) {
    case TFieldType::Bool: {
        const QStringList names = DisplayValues.split(QLatin1Char(';'));
        if (names.size() == 2) return AsBoolean() ? names[0] : names[1];
        return AsBoolean() ? QStringLiteral("True") : QStringLiteral("False");
    }
    case TFieldType::Text:
        return AsString();
    default:
        break;
    }
    const QChar sep = QLocale().decimalPoint().at(0);
    const char sepChar = sep.toLatin1() ? sep.toLatin1() : '.';
    if (displayText && !DisplayFormat.isEmpty())
        return QString::fromStdString(FormatFloat(DisplayFormat.toStdString(), AsFloat(), sepChar));
    if (Def.Type == TFieldType::Float || Value().typeId() == QMetaType::Double)
        return QString::fromStdString(FormatFloat("0.#######", AsFloat(), sepChar));
    return QString::number(Value().toLongLong());
}

QString TField::DisplayText() const {
    if (OnGetText) {
        QString text;
        OnGetText(const_cast<TField&>(*this), text, true);
        return text;
    }
    return DefaultText(true);
}

QString TField::Text() const {
    if (OnGetText) {
        QString text;
        OnGetText(const_cast<TField&>(*this), text, false);
        return text;
    }
    return DefaultText(false);
}

void TField::SetText(const QString& text) {
    if (OnSetText) {
        OnSetText(*this, text);
        return;
    }
    SetAsString(text);
}

} // namespace ostrel

#include "data/units.h"

#include "common/number_format.h"

#include <QLocale>

namespace ostrel {

double ToDisplayValue(TQuantityKind kind, double v, bool imperial) {
    if (!imperial) return v;
    switch (kind) {
    case TQuantityKind::Length:
        return v * kFeetPerMetre;
    case TQuantityKind::SonicVelocity:
        return v != 0.0 ? kSonicReciprocal / v : v;
    case TQuantityKind::Strength:
        return v * kPsiPerMPa;
    case TQuantityKind::Unconverted:
        break;
    }
    return v;
}

double FromEntryValue(TQuantityKind kind, double t, bool imperial) {
    if (!imperial) return t;
    switch (kind) {
    case TQuantityKind::Length:
        return t * kMetresPerFoot;
    case TQuantityKind::SonicVelocity:
        return t != 0.0 ? kSonicReciprocal / t : t;
    case TQuantityKind::Strength:
        return t * kMPaPerPsi;
    case TQuantityKind::Unconverted:
        break;
    }
    return t;
}

double LimitFactor(TQuantityKind kind, bool imperial) {
    if (!imperial) return 1.0;
    if (kind == TQuantityKind::Length) return kFeetPerMetre;
    if (kind == TQuantityKind::Strength) return kPsiPerMPa;
    return 1.0;
}

QString FormatDisplay(TQuantityKind kind, double v, const QString& displayFormat, bool imperial) {
    const QString point = QLocale().decimalPoint();
    const char sep = point.size() == 1 && point.at(0).toLatin1() ? point.at(0).toLatin1() : '.';
    const std::string pattern =
        displayFormat.isEmpty() ? std::string("0.##########") : displayFormat.toStdString();
    return QString::fromStdString(FormatFloat(pattern, ToDisplayValue(kind, v, imperial), sep));
}

} // namespace ostrel

#include "section/seam_gas_text.h"

#include "data/string_table.h"
#include "data/units.h"

namespace ostrel {

namespace {

// Text identifiers of the table (seed texts 7600-7619).
enum : int {
    kRoofHeading = 7600,
    kFloorHeading = 7601,
    kTitleSeam = 7602,
    kTitleDepth = 7603,
    kTitleThickness = 7604,
    kTitleDistance = 7605,
    kTitleMaxFracture = 7606,
    kTitleMeanFracture = 7607,
    kTitleRelaxedWidth = 7608,
    kTitleGasWidth = 7609,
    kTitleShearWidth = 7610,
    kTitleGas = 7611,
    kAbove = 7612,
    kBelow = 7613,
    kMined = 7614,
    kTotal = 7615,
    kMetres = 7616,
    kFeet = 7617,
};

QString Length(double v, bool imperial, const char* format = "0.##") {
    return FormatDisplay(TQuantityKind::Length, v, QString::fromLatin1(format), imperial);
}

QString Plain(const std::optional<double>& v, const char* format) {
    return v ? FormatDisplay(TQuantityKind::Unconverted, *v, QString::fromLatin1(format), false) : QString();
}

QString OptionalLength(const std::optional<double>& v, bool imperial) {
    return v ? Length(*v, imperial, "0.#") : QString();
}

} // namespace

TSeamGasWords SeamGasWords() {
    TSeamGasWords w;
    w.RoofHeading = GetStringTableText(kRoofHeading);
    w.FloorHeading = GetStringTableText(kFloorHeading);
    w.Seam = GetStringTableText(kTitleSeam);
    w.Depth = GetStringTableText(kTitleDepth);
    w.Thickness = GetStringTableText(kTitleThickness);
    w.Distance = GetStringTableText(kTitleDistance);
    w.MaxFracture = GetStringTableText(kTitleMaxFracture);
    w.MeanFracture = GetStringTableText(kTitleMeanFracture);
    w.RelaxedWidth = GetStringTableText(kTitleRelaxedWidth);
    w.GasWidth = GetStringTableText(kTitleGasWidth);
    w.ShearWidth = GetStringTableText(kTitleShearWidth);
    w.Gas = GetStringTableText(kTitleGas);
    w.Above = GetStringTableText(kAbove);
    w.Below = GetStringTableText(kBelow);
    w.Mined = GetStringTableText(kMined);
    w.Total = GetStringTableText(kTotal);
    w.Metres = GetStringTableText(kMetres);
    w.Feet = GetStringTableText(kFeet);
    return w;
}

TSeamGasText SeamGasText(const TSeamGasTable& table, bool imperial) {
    return SeamGasText(table, imperial, SeamGasWords());
}

TSeamGasText SeamGasText(const TSeamGasTable& table, bool imperial, const TSeamGasWords& w) {
    TSeamGasText t;
    const QString& unit = imperial ? w.Feet : w.Metres;
    const QString density = Plain(table.CoalDensity, "0.##");
    t.Heading = table.Floor ? w.FloorHeading.arg(density)
                            : w.RoofHeading.arg(Plain(table.RelaxationThreshold, "0.##"), density);
    auto withUnit = [&](const QString& title) { return title.arg(unit); };
    // The gas figure beside the name: it is what the table is read for.
    t.Titles = {w.Seam, w.Gas, withUnit(w.Depth), withUnit(w.Thickness), withUnit(w.Distance)};
    if (table.Floor)
        t.Titles << withUnit(w.GasWidth) << withUnit(w.ShearWidth);
    else
        t.Titles << w.MaxFracture << w.MeanFracture << withUnit(w.RelaxedWidth);

    for (const TSeamGasRow& r : table.Rows) {
        QString name = r.SeamName;
        if (r.Mined) name += QLatin1Char(' ') + w.Mined;
        QStringList row{name, Plain(r.GasInPlace, "0"),
                        Length(r.DepthFrom, imperial, "0.00") + QStringLiteral(" - ") +
                            Length(r.DepthTo, imperial, "0.00"),
                        Length(r.Thickness, imperial),
                        (r.Below ? w.Below : w.Above).arg(Length(r.Distance, imperial))};
        if (table.Floor)
            row << OptionalLength(r.GasWidth, imperial) << OptionalLength(r.ShearWidth, imperial);
        else
            row << Plain(r.MaxFracture, "0") << Plain(r.MeanFracture, "0")
                << OptionalLength(r.RelaxedWidth, imperial);
        t.Rows.push_back(row);
    }
    t.Total = w.Total.arg(Plain(table.TotalGasInPlace, "0"));
    return t;
}

QString SeamGasClipboardText(const TSeamGasText& text) {
    const QString end = QStringLiteral("\r\n");
    QString out = text.Heading + end + text.Titles.join(QLatin1Char('\t')) + end;
    for (const QStringList& row : text.Rows)
        out += row.join(QLatin1Char('\t')) + end;
    return out + text.Total + end;
}

} // namespace ostrel

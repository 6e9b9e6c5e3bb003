#include "data/options_defaults.h"

#include "platform/db/dataset.h"

namespace ostrel {

void SetDefaultOptions(TDataSet& options) {
    struct Value {
        const char* Column;
        QVariant V;
    };
    const Value values[] = {
        {"High Resolution Colours", false},
        {"Geology Set ID", 1},
        {"No Relaxation Colour", 0xFFFFFF},
        {"Low Relaxation Colour", 0x808080},
        {"Medium Relaxation Colour", 0x00FFFF},
        {"High Relaxation Colour", 0xFF0000},
        {"Full Relaxation Colour", 0x0000FF},
        {"Curve Fit Colour", 0xC0C0C0},
        {"Stress 0 Colour", 0xFFFFFF},
        {"Stress 5 Colour", 0x808080},
        {"Stress 10 Colour", 0xFF0000},
        {"Stress 15 Colour", 0x800080},
        {"Stress 20 Colour", 0x0000FF},
        {"Stress 25 Colour", 0x008000},
        {"Stress 30 Colour", 0x000080},
        {"Stress 35 Colour", 0xFF00FF},
        {"Stress 40 Colour", 0x800000},
        {"Stress 45 Colour", 0x00FF00},
        {"Weak Rock Colour", 0x008000},
        {"Medium Rock Colour", 0xFF0000},
        {"Strong Rock Colour", 0x0000FF},
        {"Shear Colour", 0x00FFFF},
        {"Gas Colour", 0x000000},
        {"Goaf Load Colour", 0x0000FF},
        {"Coal Seam Colour", 0x000000},
        {"Coal Seam Pattern", 0},
        {"Mined Coal Seam Pattern", 3},
        {"Coal Seam Font", QStringLiteral("Arial")},
        {"Coal Seam Alignment", 0},
        {"Units", 1},
        {"Show UCS", true},
        {"Show SV", true},
        {"Show Extra Heading", false},
        {"Conversion Formula ID", 1},
        {"Relaxation Threshold", 10.0},
        {"Coal Density", 1.4},
        {"Show Gas Content", false},
    };
    for (const Value& v : values)
        options.FieldByName(QString::fromUtf8(v.Column))->SetValue(v.V);
}

} // namespace ostrel

#include "data/options_defaults.h"

#include "common/ordered_scales.h"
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
        {"No Relaxation Colour", kOrderedRelaxationColours[0]},
        {"Low Relaxation Colour", kOrderedRelaxationColours[1]},
        {"Medium Relaxation Colour", kOrderedRelaxationColours[2]},
        {"High Relaxation Colour", kOrderedRelaxationColours[3]},
        {"Full Relaxation Colour", kOrderedRelaxationColours[4]},
        {"Curve Fit Colour", kOrderedCurveFitColour},
        {"Stress 0 Colour", kOrderedStressColours[0]},
        {"Stress 5 Colour", kOrderedStressColours[1]},
        {"Stress 10 Colour", kOrderedStressColours[2]},
        {"Stress 15 Colour", kOrderedStressColours[3]},
        {"Stress 20 Colour", kOrderedStressColours[4]},
        {"Stress 25 Colour", kOrderedStressColours[5]},
        {"Stress 30 Colour", kOrderedStressColours[6]},
        {"Stress 35 Colour", kOrderedStressColours[7]},
        {"Stress 40 Colour", kOrderedStressColours[8]},
        {"Stress 45 Colour", kOrderedStressColours[9]},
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

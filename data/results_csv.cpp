#include "data/results_csv.h"

#include "common/number_format.h"
#include "data/all_data.h"

#include <QSaveFile>

namespace ostrel {

namespace {

const char* Bool(bool b) {
    return b ? "1" : "0";
}

} // namespace

std::string CellsCsvHeader(bool floor) {
    return floor ? "x,z,Stress,Shear,Gas" : "x,z,Fracture,RawFracture,Block,Smooth";
}

void AppendCellsCsv(std::string& out, const TAllData& data, bool floor, const std::string& prefix) {
    if (floor) {
        for (const TCalculatedStressDataItem& c : data.CalculatedStressData->Items)
            out += prefix + FloatToCsv(c.x) + ',' + FloatToCsv(c.z) + ',' + FloatToCsv(c.Stress) + ',' +
                   Bool(c.Shear) + ',' + Bool(c.Gas) + '\n';
    } else {
        for (const TCalculatedFractureDataItem& c : data.CalculatedFractureData->Items)
            out += prefix + FloatToCsv(c.x) + ',' + FloatToCsv(c.z) + ',' + FloatToCsv(c.Fracture) + ',' +
                   FloatToCsv(c.RawFracture) + ',' + Bool(c.Block) + ',' + FloatToCsv(c.Smooth) + '\n';
    }
}

std::string CellsCsv(const TAllData& data) {
    const bool floor = data.CalculationSetData->ModelOption == 1;
    std::string out = CellsCsvHeader(floor) + '\n';
    AppendCellsCsv(out, data, floor);
    return out;
}

QString WriteTextFile(const QString& fileName, const std::string& text) {
    QSaveFile out(fileName);
    if (!out.open(QIODevice::WriteOnly) ||
        out.write(text.data(), static_cast<qint64>(text.size())) != static_cast<qint64>(text.size()) ||
        !out.commit())
        return out.errorString();
    return {};
}

} // namespace ostrel

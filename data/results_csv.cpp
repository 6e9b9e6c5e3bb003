#include "data/results_csv.h"

#include "common/csv_append.h"
#include "data/all_data.h"

#include <QSaveFile>

namespace ostrel {

std::string CellsCsvHeader(bool floor) {
    return floor ? "x,z,Stress,Shear,Gas" : "x,z,Fracture,RawFracture,Block,Smooth";
}

void AppendCellsCsv(std::string& out, const TAllData& data, bool floor, const std::string& prefix) {
    // Fields go straight into out: a large section is a million of them.
    if (floor) {
        const auto& cells = data.CalculatedStressData->Items;
        out.reserve(out.size() + cells.size() * (prefix.size() + 24));
        for (const TCalculatedStressDataItem& c : cells) {
            out += prefix;
            AppendCsvFloat(out, c.x);
            out += ',';
            AppendCsvFloat(out, c.z);
            out += ',';
            AppendCsvFloat(out, c.Stress);
            out += ',';
            AppendCsvFlag(out, c.Shear);
            out += ',';
            AppendCsvFlag(out, c.Gas);
            out += '\n';
        }
    } else {
        const auto& cells = data.CalculatedFractureData->Items;
        out.reserve(out.size() + cells.size() * (prefix.size() + 40));
        for (const TCalculatedFractureDataItem& c : cells) {
            out += prefix;
            AppendCsvFloat(out, c.x);
            out += ',';
            AppendCsvFloat(out, c.z);
            out += ',';
            AppendCsvFloat(out, c.Fracture);
            out += ',';
            AppendCsvFloat(out, c.RawFracture);
            out += ',';
            AppendCsvFlag(out, c.Block);
            out += ',';
            AppendCsvFloat(out, c.Smooth);
            out += '\n';
        }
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

#include "data/results_csv.h"

#include "common/csv_append.h"
#include "data/all_data.h"

#include <QSaveFile>

namespace ostrel {

std::string CellsCsvHeader(bool floor) {
    return floor ? "x,z,Stress,Shear,Gas" : "x,z,Fracture,RawFracture,Block,Smooth";
}

void AppendCellsCsv(std::string& out, const TAllData& data, bool floor, const std::string& prefix) {
    // A large section is a million fields: each row is assembled in place and appended whole.
    char row[6 * kCsvFloatChars + 8];
    if (floor) {
        const auto& cells = data.CalculatedStressData->Items;
        out.reserve(out.size() + cells.size() * (prefix.size() + 24));
        for (const TCalculatedStressDataItem& c : cells) {
            char* p = WriteCsvFloat(row, c.x);
            *p++ = ',';
            p = WriteCsvFloat(p, c.z);
            *p++ = ',';
            p = WriteCsvFloat(p, c.Stress);
            *p++ = ',';
            *p++ = c.Shear ? '1' : '0';
            *p++ = ',';
            *p++ = c.Gas ? '1' : '0';
            *p++ = '\n';
            out += prefix;
            out.append(row, static_cast<std::size_t>(p - row));
        }
    } else {
        const auto& cells = data.CalculatedFractureData->Items;
        out.reserve(out.size() + cells.size() * (prefix.size() + 40));
        for (const TCalculatedFractureDataItem& c : cells) {
            char* p = WriteCsvFloat(row, c.x);
            *p++ = ',';
            p = WriteCsvFloat(p, c.z);
            *p++ = ',';
            p = WriteCsvFloat(p, c.Fracture);
            *p++ = ',';
            p = WriteCsvFloat(p, c.RawFracture);
            *p++ = ',';
            *p++ = c.Block ? '1' : '0';
            *p++ = ',';
            p = WriteCsvFloat(p, c.Smooth);
            *p++ = '\n';
            out += prefix;
            out.append(row, static_cast<std::size_t>(p - row));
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

#include "section/seam_gas_csv.h"

#include <charconv>
#include <optional>

namespace ostrel {

std::string CsvNumber(double v) {
    char buffer[32];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, v);
    return {buffer, r.ptr};
}

std::string CsvNumber(float v) {
    char buffer[32];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, v);
    return {buffer, r.ptr};
}

std::string CsvText(const QString& text) {
    std::string s = text.toStdString();
    if (s.find_first_of(",\"\r\n") == std::string::npos) return s;
    std::string quoted = "\"";
    for (char c : s) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + '"';
}

namespace {

std::string Optional(const std::optional<double>& v) {
    return v ? CsvNumber(*v) : std::string();
}

} // namespace

std::string SeamGasCsvHeader() {
    return "Seam,DepthFrom,DepthTo,Thickness,Side,DistanceFromWorkingSeam,Mined,MaxFracture,MeanFracture,"
           "RelaxedWidth,"
           "GasWidth,"
           "ShearWidth,GasInPlace";
}

std::string SeamGasCsvRows(const TSeamGasTable& table, const std::string& prefix) {
    std::string out;
    for (const TSeamGasRow& r : table.Rows)
        out += prefix + CsvText(r.SeamName) + ',' + CsvNumber(r.DepthFrom) + ',' + CsvNumber(r.DepthTo) +
               ',' + CsvNumber(static_cast<float>(r.Thickness)) + ',' + (r.Below ? "floor" : "roof") + ',' +
               CsvNumber(static_cast<float>(r.Distance)) + ',' + (r.Mined ? "1" : "0") + ',' +
               Optional(r.MaxFracture) + ',' + Optional(r.MeanFracture) + ',' + Optional(r.RelaxedWidth) +
               ',' + Optional(r.GasWidth) + ',' + Optional(r.ShearWidth) + ',' + Optional(r.GasInPlace) +
               '\n';
    return out;
}

std::string SweepCsv(const std::vector<TSweepRow>& rows, TSweepParameter parameter, bool floor) {
    std::string out = SweepParameterName(parameter).toStdString() +
                      (floor ? ",GasZoneDepth" : ",RelaxedHeight") + ",ReachesLogEnd";
    if (!rows.empty())
        for (const TSeamGasRow& s : rows.front().Seams.Rows)
            out += ',' + CsvText(QStringLiteral("GasInPlace ") + s.SeamName);
    out += ",TotalGasInPlace\n";
    for (const TSweepRow& row : rows) {
        const TSeamGasTable& t = row.Seams;
        out += CsvNumber(row.Value) + ',' + Optional(t.ZoneExtent) + ',' + (t.ZoneReachesLogEnd ? "1" : "0");
        for (const TSeamGasRow& s : t.Rows)
            out += ',' + Optional(s.GasInPlace);
        out += ',' + CsvNumber(t.TotalGasInPlace) + '\n';
    }
    return out;
}

} // namespace ostrel

/*
 * Writes seam gas tables and sweeps as comma-separated text, one line per seam or per swept value.
 * Figures that do not apply leave their field empty but keep its comma, so the columns stay
 * aligned with the header. The table's header is separate from its rows and has no column for the
 * prefix, which a caller using one must name itself.
 */
#include "section/seam_gas_csv.h"

#include "common/csv_append.h"

#include <charconv>
#include <optional>

namespace ostrel {

std::string CsvNumber(double v) {
    char buffer[32];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, v);
    // std::to_chars writes no terminating null, so the text ends at r.ptr.
    return {buffer, r.ptr};
}

// A separate overload because widening to double would expose extra digits: 0.1f would come out as
// 0.10000000149011612.
std::string CsvNumber(float v) {
    char buffer[32];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, v);
    return {buffer, r.ptr};
}

std::string CsvText(const QString& text) {
    std::string s = text.toStdString();
    // Only a comma, quote or line break forces quoting. The text A"B becomes "A""B", with the
    // inner quote doubled.
    if (s.find_first_of(",\"\r\n") == std::string::npos) return s;
    std::string quoted = "\"";
    for (char c : s) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + '"';
}

namespace {

// An empty field for a figure that does not apply.
void AppendOptional(std::string& out, const std::optional<double>& v) {
    if (v) AppendCsvShortest(out, *v);
}

} // namespace

std::string SeamGasCsvHeader() {
    return "Seam,DepthFrom,DepthTo,Thickness,Side,DistanceFromWorkingSeam,Mined,MaxFracture,MeanFracture,"
           "RelaxedWidth,"
           "GasWidth,"
           "ShearWidth,GasInPlace";
}

void AppendSeamGasCsvRows(std::string& out, const TSeamGasTable& table, std::string_view prefix) {
    for (const TSeamGasRow& r : table.Rows) {
        out += prefix;
        out += CsvText(r.SeamName);
        out += ',';
        AppendCsvShortest(out, r.DepthFrom);
        out += ',';
        AppendCsvShortest(out, r.DepthTo);
        out += ',';
        // Narrowed to the precision of the depths it was subtracted from.
        AppendCsvShortest(out, static_cast<float>(r.Thickness));
        // A seam touching the working seam is not Below, so it is written as roof with distance 0.
        out += r.Below ? ",floor," : ",roof,";
        AppendCsvShortest(out, static_cast<float>(r.Distance));
        out += r.Mined ? ",1," : ",0,";
        // Each of these figures is followed by a comma, and GasInPlace then closes the line
        // without one.
        for (const std::optional<double>* v :
             {&r.MaxFracture, &r.MeanFracture, &r.RelaxedWidth, &r.GasWidth, &r.ShearWidth}) {
            AppendOptional(out, *v);
            out += ',';
        }
        AppendOptional(out, r.GasInPlace);
        out += '\n';
    }
}

std::string SeamGasCsvRows(const TSeamGasTable& table, const std::string& prefix) {
    std::string out;
    AppendSeamGasCsvRows(out, table, prefix);
    return out;
}

std::string SweepCsv(const std::vector<TSweepRow>& rows, TSweepParameter parameter, bool floor) {
    std::string out = SweepParameterName(parameter).toStdString() +
                      (floor ? ",GasZoneDepth" : ",RelaxedHeight") + ",ReachesLogEnd";
    // Seam columns are named from the first row and filled by position below, so every row must
    // hold the same seams in the same order. Mined seams keep a column with empty fields, and a
    // sweep without rows gets no seam columns.
    if (!rows.empty())
        for (const TSeamGasRow& s : rows.front().Seams.Rows)
            out += ',' + CsvText(QStringLiteral("GasInPlace ") + s.SeamName);
    out += ",TotalGasInPlace\n";
    for (const TSweepRow& row : rows) {
        const TSeamGasTable& t = row.Seams;
        AppendCsvShortest(out, row.Value);
        out += ',';
        AppendOptional(out, t.ZoneExtent);
        out += t.ZoneReachesLogEnd ? ",1" : ",0";
        for (const TSeamGasRow& s : t.Rows) {
            out += ',';
            AppendOptional(out, s.GasInPlace);
        }
        out += ',';
        AppendCsvShortest(out, t.TotalGasInPlace);
        out += '\n';
    }
    return out;
}

} // namespace ostrel

// libFuzzer target for the tab-separated paste of the data grid, into the lithology or coal seam rows
// of a project in a database made once per run, with the project's rules, metric or imperial units,
// some columns hidden and one of several locales. For any text: a paste stores the whole block or
// nothing, the rows counted are the rows stored, no stored number is one the entry rules refuse, and
// the stored rows copied (with their titles) and pasted back into the emptied table are the same rows.

#include "data/all_data.h"
#include "data/child_data.h"
#include "data/field_rules.h"
#include "data/seed.h"
#include "data/sv_ucs_conversion.h"
#include "dialogs/data_form/grid_clipboard.h"
#include "platform/db/dataset.h"
#include "platform/db/errors.h"
#include "tests/dialogs/seed_text_lookup.h"
#include "tests/fuzz/fuzz_input.h"

#include <QCoreApplication>
#include <QDir>
#include <QLocale>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <memory>

namespace ostrel {

using namespace ostrel::fuzz;

namespace {

const QLocale kLocales[] = {
    QLocale::c(), QLocale(QLocale::German, QLocale::Germany), QLocale(QLocale::French, QLocale::France),
    QLocale(QLocale::Hebrew, QLocale::Israel), QLocale(QLocale::Arabic, QLocale::Egypt)};

// A project of its own, in a database made once per run; made in LLVMFuzzerInitialize, so that it
// goes at exit before what Qt made for it.
struct TSession {
    TSession(int& argc, char** argv);
    QCoreApplication App;
    QTemporaryDir Dir;
    std::unique_ptr<TChildData> Child;
    std::unique_ptr<TSVUCSConversion> Conversion;
};
TSession* Session = nullptr;
TChildData* Child = nullptr;
int Units = 1;

void Empty(TDataSet& d) {
    if (d.GetState() != TDataSetState::Browse) d.Cancel();
    while (d.RecordCount() > 0) {
        d.First();
        d.Delete();
    }
}

void SetUnits(int units) {
    if (units == Units) return;
    TDataSet& o = *Child->OPTIONSTbl;
    o.Edit();
    o.FieldByName(QStringLiteral("Units"))->SetValue(QVariant(units));
    o.Post();
    Units = units;
}

// Lines end in CR LF, LF or CR.
const QRegularExpression kLineEnd(QStringLiteral("[\r\n]"));

int NonBlankLines(const QString& text) {
    int n = 0;
    for (const QString& line :
         QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).split(kLineEnd))
        if (!line.trimmed().isEmpty()) ++n;
    return n;
}

// The stored fields that are neither calculated nor identifiers.
std::vector<TField*> StoredFields(const TDataSet& dataSet) {
    std::vector<TField*> fields;
    for (const auto& f : dataSet.Fields())
        if (!f->Calculated() && !f->FieldName().contains(QLatin1String("ID"))) fields.push_back(f.get());
    return fields;
}

// The grid's columns as the data dialog shows them, with its titles in the project's units.
std::vector<TGridColumn> GridColumns(const TDataSet& d, bool seams, bool imperial) {
    const char* length = imperial ? " (ft)" : " (m)";
    const std::vector<std::pair<const char*, QString>> lithology = {
        {"Depth From", QStringLiteral("Depth From") + QLatin1String(length)},
        {"Depth To", QStringLiteral("Depth To") + QLatin1String(length)},
        {"Depth Ind", QStringLiteral("Thickness") + QLatin1String(length)},
        {"Sonic Velocity",
         imperial ? QStringLiteral("Sonic Velocity (µs/ft)") : QStringLiteral("Sonic Velocity (m/s)")},
        {"UCS", imperial ? QStringLiteral("UCS (psi)") : QStringLiteral("UCS (MPa)")},
        {"Rock", QStringLiteral("Rock")}};
    const std::vector<std::pair<const char*, QString>> seam = {
        {"Depth From", QStringLiteral("Depth From") + QLatin1String(length)},
        {"Depth To", QStringLiteral("Depth To") + QLatin1String(length)},
        {"Seam Name", QStringLiteral("Seam Name")},
        {"Mined", QStringLiteral("Mined")},
        {"Gas Content", QStringLiteral("Gas Content")},
        {"Correction", QStringLiteral("Correction")}};
    std::vector<TGridColumn> columns;
    for (const auto& [field, title] : seams ? seam : lithology)
        columns.push_back({d.FieldByName(QLatin1String(field)), title, true});
    return columns;
}

// The stored values of every row that holds any, in a fixed order, for comparing two sets of rows. A
// row without values copies as a blank line, which a paste skips. A null text means the empty text (the
// snapshot reads it so), which is what a paste stores for it.
std::vector<QStringList> StoredRows(const TDataSet& d) {
    std::vector<QStringList> rows;
    const std::vector<TField*> fields = StoredFields(d);
    for (int r = 0; r < d.RecordCount(); ++r) {
        QStringList values;
        bool any = false;
        for (const TField* f : fields) {
            const QVariant v = d.RowValue(r, f->Index());
            if (f->DataType() == TFieldType::Text) {
                values << v.toString();
                any = any || !v.toString().isEmpty();
                continue;
            }
            if (v.isNull() || !v.isValid()) {
                values << QStringLiteral("null");
                continue;
            }
            any = true;
            if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float)
                values << QString::number(v.toDouble(), 'g', 17);
            else
                values << v.toString();
        }
        if (any) rows.push_back(values);
    }
    std::sort(rows.begin(), rows.end());
    return rows;
}

// Every stored number lies within its field's limits; none is infinite or NaN.
void CheckStoredValues(const TDataSet& d, const QString& table) {
    for (const TField* f : StoredFields(d)) {
        if (!f->IsNumeric()) continue;
        const std::optional<TFieldLimits> limits = FieldLimits(table, f->FieldName());
        for (int r = 0; r < d.RecordCount(); ++r) {
            const QVariant v = d.RowValue(r, f->Index());
            if (v.isNull() || !v.isValid()) continue;
            const double x = v.toDouble();
            Require(std::isfinite(x), "a pasted number that is not finite");
            if (limits)
                Require(!CheckLimits(*limits, x, false), "a pasted number outside its field's limits");
        }
    }
}

} // namespace

// A file in memory where there is such a folder: every paste writes to it.
QString TempBase() {
    return QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm") : QDir::tempPath();
}

TSession::TSession(int& argc, char** argv)
    : App(argc, argv), Dir(TempBase() + QStringLiteral("/ostrel-fuzz-XXXXXX")) {
    const QString file = Dir.filePath(QStringLiteral("ostrel.mdb"));
    TCreateOptions options;
    options.Demo = true;
    CreateDatabase(file, options);
    Child = std::make_unique<TChildData>(file);
    if (!Child->LocateProject(1)) std::abort();
    // The conversion formula of the project's options completes a row without a sonic velocity or UCS.
    Conversion =
        std::make_unique<TSVUCSConversion>(Child->SV_CONVERSIONTbl.get(), Child->UCS_CONVERSIONTbl.get());
    Child->Conversion = Conversion.get();
    TOptionsData projectOptions(Child->OPTIONSTbl.get());
    projectOptions.Load();
    Child->LocateConversionFormula(projectOptions.ConversionFormulaID);
    Conversion->Load();
}

} // namespace ostrel

// The entry points stay global, as their callers expect.
using namespace ostrel;

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    static TSeedTextLookup texts; // the English texts of a new database
    static TSession session(*argc, *argv);
    Session = &session;
    Child = session.Child.get();
    Empty(*Child->LITHOLOGYTbl);
    Empty(*Child->SEAMTbl);
    Units = 0; // whatever the demo project has
    SetUnits(1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    TInput in(data, size);
    const bool seams = in.Bit();
    TDataSet& table = seams ? static_cast<TDataSet&>(*Child->SEAMTbl) : *Child->LITHOLOGYTbl;
    const QString tableName = seams ? QStringLiteral("SEAM") : QStringLiteral("LITHOLOGY");
    const bool imperial = in.Bit();
    SetUnits(imperial ? 2 : 1);
    QLocale::setDefault(kLocales[in.Pick(std::size(kLocales))]);
    const std::uint8_t shown = in.Byte();
    QString text = in.RestAsText();
    // A few lines are enough to reach every rule; each posted row is a write.
    for (qsizetype at = 0, lines = 0; (at = text.indexOf(kLineEnd, at)) >= 0; ++at)
        if (++lines == 24) text.truncate(at + 1);

    std::vector<TGridColumn> columns = GridColumns(table, seams, imperial);
    for (size_t i = 0; i < columns.size(); ++i)
        columns[i].Shown = shown == 0 || ((shown >> (i % 8)) & 1) != 0;
    const TPasteResult first = PasteRows(table, text, columns);
    const int lines = NonBlankLines(text);
    Require(first.Posted <= lines, "more rows posted than lines pasted");
    Require(first.Refused || first.Posted >= lines - 1, "a line lost without a refusal");
    Require(!first.Refused || first.Posted == 0, "a refused block counts rows");
    Require(table.GetState() == TDataSetState::Browse, "a row left open");
    Require(table.RecordCount() == first.Posted, "rows stored differ from rows posted");
    CheckStoredValues(table, tableName);

    // Copy every row, empty the table and paste them back: the same rows.
    const std::vector<QStringList> before = StoredRows(table);
    std::vector<int> all(static_cast<std::size_t>(table.RecordCount()));
    for (std::size_t i = 0; i < all.size(); ++i)
        all[i] = static_cast<int>(i);
    for (TGridColumn& c : columns)
        c.Shown = true;
    const QString copied = CopyRows(table, columns, all);
    Empty(table);
    const TPasteResult again = PasteRows(table, copied, columns);
    if (again.Refused) {
        std::fprintf(stderr, "refused: %s\ncopied: %s\n", qPrintable(again.Message), qPrintable(copied));
        Fail("copied rows are refused when pasted back");
    }
    if (StoredRows(table) != before) {
        std::fprintf(stderr, "copied: %s\n", qPrintable(copied));
        Fail("copied rows pasted back differ");
    }
    Empty(table);
    return 0;
}

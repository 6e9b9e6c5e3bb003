#include "app/main_data_rules.h"

#include "app/main_data.h"
#include "data/calculation_sets.h"
#include "data/options_defaults.h"
#include "data/schema.h"
#include "platform/db/connection.h"
#include "platform/db/errors.h"

#include <initializer_list>
#include <utility>

namespace ostrel {

namespace {

TProjectOpenQuery& OpenQuery() {
    static TProjectOpenQuery query;
    return query;
}

int LowestID(TConnection& connection, const QString& sql) {
    TStatement st(connection, sql);
    if (!st.Step()) return 0;
    const QVariant v = st.Column(0);
    return v.isNull() ? 0 : v.toInt();
}

bool HasProjectRow(TConnection& connection, const QString& table, int projectID) {
    TStatement st(connection,
                  QStringLiteral("SELECT 1 FROM [%1] WHERE [Project ID] = ?1 LIMIT 1").arg(table));
    st.Bind(1, projectID);
    return st.Step();
}

using TColumnValues = std::initializer_list<std::pair<const char*, QVariant>>;

void AppendProjectRow(TConnection& connection, const char* table, int projectID, TColumnValues values) {
    if (HasProjectRow(connection, QString::fromUtf8(table), projectID)) return;
    auto d = schema::Table(connection, table);
    d->Open();
    d->Append();
    d->FieldByName(QStringLiteral("Project ID"))->SetValue(projectID);
    for (const auto& [column, value] : values)
        d->FieldByName(QString::fromUtf8(column))->SetValue(value);
    d->Post();
}

// Starting values inside the entry limits, so that a new project opens and can be edited at once: a
// 3 m seam at 300 m, a 200 m wide and 1000 m long panel, and a floor of moderate stress.
void AppendStartingRows(TConnection& connection, int projectID) {
    AppendProjectRow(connection, "WORKING_SEAM", projectID, {{"Seam Thickness", 3.0}, {"Seam Depth", 300.0}});
    AppendProjectRow(connection, "LONGWALL", projectID,
                     {{"LW Width", 200.0}, {"LW Length", 1000.0}, {"LW Ratio", 8.0}, {"Pillar Width", 30.0}});
    AppendProjectRow(connection, "FLOOR", projectID,
                     {{"Stress Ratio", 1.5},
                      {"Direction", 0},
                      {"Roof Data", 1},
                      {"UCS", 40},
                      {"Goaf Load", 0},
                      {"Gas Release Zone", 2.0}});
}

void PROJECTTblAfterPost(TMainData& data) {
    TDataSet& project = *data.PROJECTTbl;
    const int projectID = project.FieldByName(QStringLiteral("Project ID"))->AsInteger();
    TDataSet& options = *data.OPTIONSTbl;
    // Reopened, the detail holds only the options of the row just posted.
    const bool wasActive = options.Active();
    options.Close();
    options.Open();
    if (options.IsEmpty()) {
        options.Append();
        SetDefaultOptions(options);
        // The defaults name the first set and formula; "first" is the lowest ID that still exists.
        options.FieldByName(QStringLiteral("Geology Set ID"))
            ->SetValue(LowestGeologySetID(data.ADOConnection1));
        options.FieldByName(QStringLiteral("Conversion Formula ID"))
            ->SetValue(LowestConversionFormulaID(data.ADOConnection1));
        options.Post();
        AppendStartingRows(data.ADOConnection1, projectID);
    }
    if (!wasActive) options.Close();
}

void RefuseWhenOpen(TDataSet& project) {
    if (ProjectOpenInWindow(project.FieldByName(QStringLiteral("Project Name"))->AsString())) Abort();
}

void DontDeleteLast(TDataSet& dataSet) {
    if (dataSet.RecordCount() < 2) Abort();
}

} // namespace

void SetProjectOpenQuery(TProjectOpenQuery query) {
    OpenQuery() = std::move(query);
}

bool ProjectOpenInWindow(const QString& projectName) {
    return OpenQuery() && OpenQuery()(projectName);
}

int LowestGeologySetID(TConnection& connection) {
    return LowestID(connection, QStringLiteral("SELECT min([Geology Set ID]) FROM [GEOLOGY_SET]"));
}

int LowestConversionFormulaID(TConnection& connection) {
    return LowestID(connection,
                    QStringLiteral("SELECT min([Conversion Formula ID]) FROM [CONVERSION_FORMULA]"));
}

void InstallMainDataRules(TMainData& data) {
    data.PROJECTTbl->AfterPost = [&data](TDataSet&) { PROJECTTblAfterPost(data); };
    data.PROJECTTbl->BeforeEdit = [](TDataSet& d) { RefuseWhenOpen(d); };
    data.PROJECTTbl->BeforeDelete = [&data](TDataSet& d) {
        RefuseWhenOpen(d);
        // Exported cells hang on their set by its identifier alone: they go with the project's sets, and
        // any left over from earlier exports go too. Inside the project manager's transaction.
        RemoveCalculationSets(data.ADOConnection1, d.FieldByName(QStringLiteral("Project ID"))->AsInteger());
    };
    data.GEOLOGY_SETTbl->BeforeDelete = DontDeleteLast;
    data.CONVERSION_FORMULATbl->BeforeDelete = DontDeleteLast;
}

} // namespace ostrel

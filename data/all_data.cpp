#include "data/all_data.h"

#include "data/calculation_sets.h"
#include "data/child_data.h"
#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "platform/db/errors.h"

#include <optional>

namespace ostrel {

namespace {

// Column readers of the current row: a missing row, column or null value reads as 0 / false / "".
std::int32_t Int(TDataSet* t, const char* column) {
    const TField* f = t->FindField(QString::fromUtf8(column));
    return f ? f->AsInteger() : 0;
}
float Float(TDataSet* t, const char* column) {
    const TField* f = t->FindField(QString::fromUtf8(column));
    return f ? static_cast<float>(f->AsFloat()) : 0.0f;
}
bool Bool(TDataSet* t, const char* column) {
    const TField* f = t->FindField(QString::fromUtf8(column));
    return f ? f->AsBoolean() : false;
}
float FloatOr(TDataSet* t, const char* column, float fallback) {
    const TField* f = t->FindField(QString::fromUtf8(column));
    return f && !f->IsNull() ? static_cast<float>(f->AsFloat()) : fallback;
}
QString Text(TDataSet* t, const char* column) {
    const TField* f = t->FindField(QString::fromUtf8(column));
    return f ? f->AsString() : QString();
}

constexpr std::size_t kProgressRows = 8192; // rows between progress calls
constexpr std::size_t kRowsPerInsert = 64;  // rows per INSERT statement

// "INSERT INTO T (cols) VALUES (?,..),(?,..)..." for rows rows of columns.size() values.
QString InsertSql(const QString& table, const QStringList& columns, std::size_t rows) {
    QStringList bracketed;
    for (const QString& c : columns)
        bracketed << QLatin1Char('[') + c + QLatin1Char(']');
    QStringList tuples;
    int n = 1;
    for (std::size_t r = 0; r < rows; ++r) {
        QStringList marks;
        for (qsizetype c = 0; c < columns.size(); ++c)
            marks << QStringLiteral("?%1").arg(n++);
        tuples << QLatin1Char('(') + marks.join(QLatin1Char(',')) + QLatin1Char(')');
    }
    return QStringLiteral("INSERT INTO [%1] (%2) VALUES %3")
        .arg(table, bracketed.join(QStringLiteral(", ")), tuples.join(QLatin1Char(',')));
}

// Appends the items, all or none: inside the export's transaction (or a transaction of its own when
// called alone), so that a failure at any row leaves the file as it was once that transaction is rolled
// back. No savepoint of its own inside the caller's: the inserts reuse the pages that the delete of the
// replaced cells freed, and a savepoint would copy each of them to its journal first. Several rows go
// into one statement.
template <class Item, class BindFn>
void SaveCells(TConnection& connection, const QString& table, const QStringList& columns,
               const std::vector<Item>& items, BindFn bind, const TProgressHook& progress) {
    const int width = static_cast<int>(columns.size());
    TStatement single(connection, InsertSql(table, columns, 1));
    TStatement many(connection, InsertSql(table, columns, kRowsPerInsert));
    std::optional<TTransaction> tx;
    if (!connection.InTransaction()) tx.emplace(connection);
    std::size_t done = 0;
    std::size_t reported = 0;
    while (done < items.size()) {
        if (items.size() - done >= kRowsPerInsert) {
            for (std::size_t r = 0; r < kRowsPerInsert; ++r)
                bind(many, static_cast<int>(r) * width, items[done + r]);
            many.Step();
            many.Rewind();
            done += kRowsPerInsert;
        } else {
            bind(single, 0, items[done]);
            single.Step();
            single.Rewind();
            ++done;
        }
        // The caller decides what happens between batches (a progress bar); the data layer never runs
        // the event loop, so nothing can change the items while they are written.
        if (progress && (done - reported >= kProgressRows || done == items.size())) {
            reported = done;
            progress(done);
        }
    }
    if (tx) tx->Commit();
}

} // namespace

void TProjectData::Load() {
    if (!Table) return;
    ProjectID = Int(Table, "Project ID");
    ProjectName = Text(Table, "Project Name");
    MineName = Text(Table, "Mine Name");
    BoreName = Text(Table, "Bore Name");
}

void TWorkingSeamData::Load() {
    if (!Table) return;
    ProjectID = Int(Table, "Project ID");
    SeamThickness = Float(Table, "Seam Thickness");
    SeamDepth = Float(Table, "Seam Depth");
}

void TFloorData::Load() {
    if (!Table) return;
    ProjectID = Int(Table, "Project ID");
    StressRatio = Float(Table, "Stress Ratio");
    Direction = Int(Table, "Direction");
    RoofData = static_cast<std::uint8_t>(Int(Table, "Roof Data"));
    UCS = Int(Table, "UCS");
    GoafLoad = static_cast<std::uint8_t>(Int(Table, "Goaf Load"));
    GasReleaseZone = Float(Table, "Gas Release Zone");
}

void TLongwallData::Load() {
    if (!Table) return;
    ProjectID = Int(Table, "Project ID");
    PanelName = Text(Table, "Panel Name");
    LWWidth = Float(Table, "LW Width");
    LWLength = Float(Table, "LW Length");
    LWRatio = Float(Table, "LW Ratio");
    PillarWidth = Float(Table, "Pillar Width");
}

void TOptionsData::Load() {
    if (!Table) return;
    ProjectID = Int(Table, "Project ID");
    HighResolutionColours = Bool(Table, "High Resolution Colours");
    GeologySetID = Int(Table, "Geology Set ID");
    NoRelaxationColour = Int(Table, "No Relaxation Colour");
    LowRelaxationColour = Int(Table, "Low Relaxation Colour");
    MediumRelaxationColour = Int(Table, "Medium Relaxation Colour");
    HighRelaxationColour = Int(Table, "High Relaxation Colour");
    FullRelaxationColour = Int(Table, "Full Relaxation Colour");
    CurveFitColour = Int(Table, "Curve Fit Colour");
    Stress0Colour = Int(Table, "Stress 0 Colour");
    Stress5Colour = Int(Table, "Stress 5 Colour");
    Stress10Colour = Int(Table, "Stress 10 Colour");
    Stress15Colour = Int(Table, "Stress 15 Colour");
    Stress20Colour = Int(Table, "Stress 20 Colour");
    Stress25Colour = Int(Table, "Stress 25 Colour");
    Stress30Colour = Int(Table, "Stress 30 Colour");
    Stress35Colour = Int(Table, "Stress 35 Colour");
    Stress40Colour = Int(Table, "Stress 40 Colour");
    Stress45Colour = Int(Table, "Stress 45 Colour");
    WeakRockColour = Int(Table, "Weak Rock Colour");
    MediumRockColour = Int(Table, "Medium Rock Colour");
    StrongRockColour = Int(Table, "Strong Rock Colour");
    ShearColour = Int(Table, "Shear Colour");
    GoafLoadColour = Int(Table, "Goaf Load Colour");
    GasColour = Int(Table, "Gas Colour");
    CoalSeamColour = Int(Table, "Coal Seam Colour");
    CoalSeamPattern = Int(Table, "Coal Seam Pattern");
    MinedCoalSeamPattern = Int(Table, "Mined Coal Seam Pattern");
    CoalSeamFont = Text(Table, "Coal Seam Font").toLatin1().toStdString();
    CoalSeamAlignment = Int(Table, "Coal Seam Alignment");
    Units = static_cast<std::uint8_t>(Int(Table, "Units"));
    ShowUCS = Bool(Table, "Show UCS");
    ShowSV = Bool(Table, "Show SV");
    ShowExtraHeading = Bool(Table, "Show Extra Heading");
    ConversionFormulaID = Int(Table, "Conversion Formula ID");
    RelaxationThreshold = FloatOr(Table, "Relaxation Threshold", kDefaultRelaxationThreshold);
    CoalDensity = FloatOr(Table, "Coal Density", kDefaultCoalDensity);
}

std::int32_t TOptionsData::StressColour(int band) const {
    const std::int32_t colours[10] = {Stress0Colour,  Stress5Colour,  Stress10Colour, Stress15Colour,
                                      Stress20Colour, Stress25Colour, Stress30Colour, Stress35Colour,
                                      Stress40Colour, Stress45Colour};
    if (band < 0) band = 0;
    if (band > 9) band = 9;
    return colours[band];
}

void TLithologyData::Load() {
    if (!Table) return;
    Table->First();
    while (!Table->Eof()) {
        TLithologyDataItem item;
        item.LithologyID = Int(Table, "Lithology ID");
        item.ProjectID = Int(Table, "Project ID");
        item.DepthFrom = Float(Table, "Depth From");
        item.DepthTo = Float(Table, "Depth To");
        item.SonicVelocity = Int(Table, "Sonic Velocity");
        item.UCS = Int(Table, "UCS");
        Items.push_back(item);
        Table->Next();
    }
}

void TSeamData::Load() {
    if (!Table) return;
    Table->First();
    while (!Table->Eof()) {
        TSeamDataItem item;
        item.SeamID = Int(Table, "Seam ID");
        item.ProjectID = Int(Table, "Project ID");
        item.DepthFrom = Float(Table, "Depth From");
        item.DepthTo = Float(Table, "Depth To");
        item.SeamName = Text(Table, "Seam Name");
        item.GasContent = Float(Table, "Gas Content");
        item.Correction = Float(Table, "Correction");
        item.Mined = Bool(Table, "Mined");
        Items.push_back(item);
        Table->Next();
    }
}

void TCalculationSetData::Clear() {
    CalculationSetID = 0;
    ModelOption = 0;
    Distance = 0;
    Resolution = 0;
}

void TCalculationSetData::Save(std::int32_t projectID) {
    if (!Table) throw EDatabaseError(QStringLiteral("The calculation set has no table to be saved in."));
    TConnection& connection = *Table->Connection();
    std::int32_t id = 0;
    TTransaction tx(connection);
    try {
        // Decided from the file, under the write lock: every set of the project goes (also one that
        // another program exported since this dataset was read), with its cells, so that one set is
        // left whoever exports at the same time.
        RemoveCalculationSets(connection, projectID);
        TStatement insert(connection,
                          QStringLiteral("INSERT INTO [CALCULATION_SET] ([Project ID], [Model Option], "
                                         "[Distance], [Resolution]) VALUES (?1, ?2, ?3, ?4)"));
        insert.BindInt(1, projectID);
        insert.BindInt(2, ModelOption);
        insert.BindInt(3, Distance);
        insert.BindInt(4, Resolution);
        insert.Step();
        id = static_cast<std::int32_t>(connection.LastInsertRowId());
        // Read back now, while the new set has no cells yet: its cell details follow it cheaply.
        Table->Refresh();
        tx.Commit();
    } catch (...) {
        tx.Rollback();
        Table->Refresh();
        throw;
    }
    CalculationSetID = id;
}

void TCalculatedFractureData::Save(std::int32_t setID, const TProgressHook& progress) {
    if (!Table) throw EDatabaseError(QStringLiteral("The roof cells have no table to be saved in."));
    SaveCells(
        *Table->Connection(), QStringLiteral("CALCULATED_FRACTURE"),
        {QStringLiteral("Calculation Set ID"), QStringLiteral("Fracture"), QStringLiteral("Raw Fracture"),
         QStringLiteral("Block"), QStringLiteral("Smooth"), QStringLiteral("x"), QStringLiteral("z")},
        Items,
        [setID](TStatement& st, int at, const TCalculatedFractureDataItem& it) {
            st.BindInt(at + 1, setID);
            st.BindFloat(at + 2, it.Fracture);
            st.BindFloat(at + 3, it.RawFracture);
            st.BindInt(at + 4, it.Block ? 1 : 0);
            st.BindFloat(at + 5, it.Smooth);
            st.BindFloat(at + 6, it.x);
            st.BindFloat(at + 7, it.z);
        },
        progress);
}

void TCalculatedStressData::Save(std::int32_t setID, const TProgressHook& progress) {
    if (!Table) throw EDatabaseError(QStringLiteral("The floor cells have no table to be saved in."));
    SaveCells(
        *Table->Connection(), QStringLiteral("CALCULATED_STRESS"),
        {QStringLiteral("Calculation Set ID"), QStringLiteral("Stress"), QStringLiteral("Shear"),
         QStringLiteral("Gas"), QStringLiteral("x"), QStringLiteral("z")},
        Items,
        [setID](TStatement& st, int at, const TCalculatedStressDataItem& it) {
            st.BindInt(at + 1, setID);
            st.BindFloat(at + 2, it.Stress);
            st.BindInt(at + 3, it.Shear ? 1 : 0);
            st.BindInt(at + 4, it.Gas ? 1 : 0);
            st.BindFloat(at + 5, it.x);
            st.BindFloat(at + 6, it.z);
        },
        progress);
}

namespace {
template <class T> TDataSet* Tbl(TChildData* c, T member) {
    return c ? (c->*member).get() : nullptr;
}
} // namespace

TAllData::TAllData(TChildData* childData)
    : ProjectData(std::make_unique<TProjectData>(Tbl(childData, &TChildData::PROJECTTbl))),
      WorkingSeamData(std::make_unique<TWorkingSeamData>(Tbl(childData, &TChildData::WORKING_SEAMTbl))),
      FloorData(std::make_unique<TFloorData>(Tbl(childData, &TChildData::FLOORTbl))),
      LongwallData(std::make_unique<TLongwallData>(Tbl(childData, &TChildData::LONGWALLTbl))),
      LithologyData(std::make_unique<TLithologyData>(Tbl(childData, &TChildData::LITHOLOGYTbl))),
      SeamData(std::make_unique<TSeamData>(Tbl(childData, &TChildData::SEAMTbl))),
      OptionsData(std::make_unique<TOptionsData>(Tbl(childData, &TChildData::OPTIONSTbl))),
      CalculationSetData(
          std::make_unique<TCalculationSetData>(Tbl(childData, &TChildData::CALCULATION_SETTbl))),
      CalculatedSVData(std::make_unique<TCalculatedSVData>(Tbl(childData, &TChildData::CALCULATED_SVTbl))),
      CalculatedLoadData(
          std::make_unique<TCalculatedLoadData>(Tbl(childData, &TChildData::CALCULATED_LOADTbl))),
      CalculatedFractureData(
          std::make_unique<TCalculatedFractureData>(Tbl(childData, &TChildData::CALCULATED_FRACTURETbl))),
      CalculatedStressData(
          std::make_unique<TCalculatedStressData>(Tbl(childData, &TChildData::CALCULATED_STRESSTbl))),
      ChildData(childData) {}

TAllData::~TAllData() = default;

void TAllData::Load() {
    ProjectData->Load();
    WorkingSeamData->Load();
    FloorData->Load();
    LongwallData->Load();
    LithologyData->Clear();
    LithologyData->Load();
    SeamData->Clear();
    SeamData->Load();
    OptionsData->Load();
}

void TAllData::SaveResults(const TProgressHook& progress) {
    if (!ChildData) throw EDatabaseError(QStringLiteral("The calculation set has no table to be saved in."));
    // All or nothing: the project's previous set and its cells stay until the new set, its cells and
    // what AfterSaveResults derives from them are all written; a failure anywhere (a refused row, a
    // full disk, a killed process) leaves the file as it was.
    const std::int32_t previousID = CalculationSetData->CalculationSetID;
    TTransaction tx(ChildData->Connection);
    try {
        CalculationSetData->Save(ProjectData->ProjectID);
        // Only the cells of the set's model family: after a floor run then a roof run the snapshot
        // still holds the floor cells of another distance, which do not belong to the roof set.
        // A set of no known model (nothing computed yet) writes whatever the snapshot holds.
        const std::uint8_t option = CalculationSetData->ModelOption;
        const bool floor = option == 1, roof = option == 2 || option == 3;
        if (!floor) CalculatedFractureData->Save(CalculationSetData->CalculationSetID, progress);
        if (!roof) CalculatedStressData->Save(CalculationSetData->CalculationSetID, progress);
        if (AfterSaveResults) AfterSaveResults();
        tx.Commit();
    } catch (...) {
        tx.Rollback();
        CalculationSetData->CalculationSetID = previousID;
        if (TDataSet* sets = ChildData->CALCULATION_SETTbl.get(); sets && sets->Active()) sets->Refresh();
        throw;
    }
}

} // namespace ostrel

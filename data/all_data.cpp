#include "data/all_data.h"

#include "data/child_data.h"
#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "platform/db/errors.h"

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
QString Text(TDataSet* t, const char* column) {
    const TField* f = t->FindField(QString::fromUtf8(column));
    return f ? f->AsString() : QString();
}

constexpr std::size_t kExportBatch = 4096;

// Inserts rows in transactions of kExportBatch; rows before a failing row are committed.
template <class Item, class BindFn>
void SaveCells(TConnection& connection, const QString& sql, const std::vector<Item>& items, BindFn bind,
               const TProgressHook& progress) {
    TStatement st(connection, sql);
    std::size_t done = 0;
    while (done < items.size()) {
        TTransaction tx(connection);
        const std::size_t end = std::min(items.size(), done + kExportBatch);
        try {
            for (; done < end; ++done) {
                bind(st, items[done]);
                st.Step();
                st.Reset();
            }
        } catch (...) {
            tx.Commit();
            throw;
        }
        tx.Commit();
        if (progress) progress(done);
    }
}

QVariant F(float v) { return QVariant(static_cast<double>(v)); }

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
}

std::int32_t TOptionsData::StressColour(int band) const {
    const std::int32_t colours[10] = {Stress0Colour,  Stress5Colour,  Stress10Colour, Stress15Colour, Stress20Colour,
                                      Stress25Colour, Stress30Colour, Stress35Colour, Stress40Colour, Stress45Colour};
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
    TTransaction tx(*Table->Connection());
    if (Table->RecordCount() > 0) Table->Delete();
    Table->Append();
    Table->FieldByName(QStringLiteral("Project ID"))->SetAsInteger(projectID);
    Table->FieldByName(QStringLiteral("Model Option"))->SetAsInteger(ModelOption);
    Table->FieldByName(QStringLiteral("Distance"))->SetAsInteger(Distance);
    Table->FieldByName(QStringLiteral("Resolution"))->SetAsInteger(Resolution);
    try {
        Table->Post();
    } catch (...) {
        Table->Cancel();
        throw;
    }
    tx.Commit();
    CalculationSetID = Table->FieldByName(QStringLiteral("Calculation Set ID"))->AsInteger();
}

void TCalculatedFractureData::Save(std::int32_t setID, const TProgressHook& progress) {
    if (!Table) throw EDatabaseError(QStringLiteral("The roof cells have no table to be saved in."));
    SaveCells(*Table->Connection(),
              QStringLiteral("INSERT INTO [CALCULATED_FRACTURE] ([Calculation Set ID], [Fracture], [Raw Fracture], "
                             "[Block], [Smooth], [x], [z]) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)"),
              Items,
              [setID](TStatement& st, const TCalculatedFractureDataItem& it) {
                  st.Bind(1, QVariant(setID));
                  st.Bind(2, F(it.Fracture));
                  st.Bind(3, F(it.RawFracture));
                  st.Bind(4, QVariant(it.Block));
                  st.Bind(5, F(it.Smooth));
                  st.Bind(6, F(it.x));
                  st.Bind(7, F(it.z));
              },
              progress);
    if (Table->Active()) Table->Refresh();
}

void TCalculatedStressData::Save(std::int32_t setID, const TProgressHook& progress) {
    if (!Table) throw EDatabaseError(QStringLiteral("The floor cells have no table to be saved in."));
    SaveCells(*Table->Connection(),
              QStringLiteral("INSERT INTO [CALCULATED_STRESS] ([Calculation Set ID], [Stress], [Shear], [Gas], [x], [z]) "
                             "VALUES (?1, ?2, ?3, ?4, ?5, ?6)"),
              Items,
              [setID](TStatement& st, const TCalculatedStressDataItem& it) {
                  st.Bind(1, QVariant(setID));
                  st.Bind(2, F(it.Stress));
                  st.Bind(3, QVariant(it.Shear));
                  st.Bind(4, QVariant(it.Gas));
                  st.Bind(5, F(it.x));
                  st.Bind(6, F(it.z));
              },
              progress);
    if (Table->Active()) Table->Refresh();
}

namespace {
template <class T>
TDataSet* Tbl(TChildData* c, T member) {
    return c ? (c->*member).get() : nullptr;
}
} // namespace

TAllData::TAllData(TChildData* childData)
    : ProjectData(new TProjectData(Tbl(childData, &TChildData::PROJECTTbl))),
      WorkingSeamData(new TWorkingSeamData(Tbl(childData, &TChildData::WORKING_SEAMTbl))),
      FloorData(new TFloorData(Tbl(childData, &TChildData::FLOORTbl))),
      LongwallData(new TLongwallData(Tbl(childData, &TChildData::LONGWALLTbl))),
      LithologyData(new TLithologyData(Tbl(childData, &TChildData::LITHOLOGYTbl))),
      SeamData(new TSeamData(Tbl(childData, &TChildData::SEAMTbl))),
      OptionsData(new TOptionsData(Tbl(childData, &TChildData::OPTIONSTbl))),
      CalculationSetData(new TCalculationSetData(Tbl(childData, &TChildData::CALCULATION_SETTbl))),
      CalculatedSVData(new TCalculatedSVData(Tbl(childData, &TChildData::CALCULATED_SVTbl))),
      CalculatedLoadData(new TCalculatedLoadData(Tbl(childData, &TChildData::CALCULATED_LOADTbl))),
      CalculatedFractureData(new TCalculatedFractureData(Tbl(childData, &TChildData::CALCULATED_FRACTURETbl))),
      CalculatedStressData(new TCalculatedStressData(Tbl(childData, &TChildData::CALCULATED_STRESSTbl))),
      ChildData(childData) {}

TAllData::~TAllData() {
    delete ProjectData;
    delete WorkingSeamData;
    delete FloorData;
    delete LongwallData;
    delete LithologyData;
    delete SeamData;
    delete OptionsData;
    delete CalculationSetData;
    delete CalculatedSVData;
    delete CalculatedLoadData;
    delete CalculatedFractureData;
    delete CalculatedStressData;
}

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
    CalculationSetData->Save(ProjectData->ProjectID);
    CalculatedFractureData->Save(CalculationSetData->CalculationSetID, progress);
    CalculatedStressData->Save(CalculationSetData->CalculationSetID, progress);
}

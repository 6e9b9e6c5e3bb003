#pragma once

// In-memory snapshot of one project: one record per one-row table, a vector per multi-row table and
// the model results. The models compute only from it; the result drawables draw only from it.

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace ostrel {

class TDataSet;
class TChildData;

class TProjectData {
public:
    explicit TProjectData(TDataSet* table = nullptr) : Table(table) {}
    virtual ~TProjectData() = default;
    virtual void Load();

    std::int32_t ProjectID = 0;
    QString ProjectName;
    QString MineName;
    QString BoreName;

protected:
    TDataSet* Table;
};

class TWorkingSeamData {
public:
    explicit TWorkingSeamData(TDataSet* table = nullptr) : Table(table) {}
    virtual ~TWorkingSeamData() = default;
    virtual void Load();

    std::int32_t ProjectID = 0;
    float SeamThickness = 0;
    float SeamDepth = 0;

protected:
    TDataSet* Table;
};

class TFloorData {
public:
    explicit TFloorData(TDataSet* table = nullptr) : Table(table) {}
    virtual ~TFloorData() = default;
    virtual void Load();

    std::int32_t ProjectID = 0;
    float StressRatio = 0;
    std::int32_t Direction = 0;
    std::uint8_t RoofData = 0;
    std::int32_t UCS = 0;
    std::uint8_t GoafLoad = 0;
    float GasReleaseZone = 0;

protected:
    TDataSet* Table;
};

class TLongwallData {
public:
    explicit TLongwallData(TDataSet* table = nullptr) : Table(table) {}
    virtual ~TLongwallData() = default;
    virtual void Load();

    std::int32_t ProjectID = 0;
    QString PanelName;
    float LWWidth = 0;
    float LWLength = 0;
    float LWRatio = 0;
    float PillarWidth = 0;

protected:
    TDataSet* Table;
};

class TOptionsData {
public:
    explicit TOptionsData(TDataSet* table = nullptr) : Table(table) {}
    virtual ~TOptionsData() = default;
    virtual void Load();

    std::int32_t ProjectID = 0;
    bool HighResolutionColours = true;
    std::int32_t GeologySetID = 0;
    std::int32_t NoRelaxationColour = 0;
    std::int32_t LowRelaxationColour = 0;
    std::int32_t MediumRelaxationColour = 0;
    std::int32_t HighRelaxationColour = 0;
    std::int32_t FullRelaxationColour = 0;
    std::int32_t CurveFitColour = 0;
    std::int32_t Stress0Colour = 0;
    std::int32_t Stress5Colour = 0;
    std::int32_t Stress10Colour = 0;
    std::int32_t Stress15Colour = 0;
    std::int32_t Stress20Colour = 0;
    std::int32_t Stress25Colour = 0;
    std::int32_t Stress30Colour = 0;
    std::int32_t Stress35Colour = 0;
    std::int32_t Stress40Colour = 0;
    std::int32_t Stress45Colour = 0;
    std::int32_t WeakRockColour = 0;
    std::int32_t MediumRockColour = 0;
    std::int32_t StrongRockColour = 0;
    std::int32_t ShearColour = 0;
    std::int32_t GoafLoadColour = 0;
    std::int32_t GasColour = 0;
    std::int32_t CoalSeamColour = 0;
    std::int32_t CoalSeamPattern = 0;
    std::int32_t MinedCoalSeamPattern = 0;
    std::string CoalSeamFont = "Arial"; // narrow (8-bit) string
    std::int32_t CoalSeamAlignment = 0;
    std::uint8_t Units = 0;
    bool ShowUCS = true;
    bool ShowSV = true;
    bool ShowExtraHeading = false;
    std::int32_t ConversionFormulaID = 0;
    // Settings of the seam gas table; a null column reads as these defaults.
    float RelaxationThreshold = kDefaultRelaxationThreshold; // %: the class "Low" and above
    float CoalDensity = kDefaultCoalDensity;                 // t/m3
    static constexpr float kDefaultRelaxationThreshold = 10.0f;
    static constexpr float kDefaultCoalDensity = 1.4f;

    // The ten stress colours by band (0 = "Stress 0 Colour" ... 9 = "Stress 45 Colour").
    std::int32_t StressColour(int band) const;

protected:
    TDataSet* Table;
};

class TCalculationSetData {
public:
    explicit TCalculationSetData(TDataSet* table = nullptr) : Table(table) {}
    virtual ~TCalculationSetData() = default;
    virtual void Clear();
    // Replaces every calculation set row of the project in the file (with their cells) by a new one and
    // reads its new identifier back; inside the caller's transaction when there is one.
    virtual void Save(std::int32_t projectID);

    std::int32_t CalculationSetID = 0;
    std::uint8_t ModelOption = 0;
    std::int32_t Distance = 0;
    std::int32_t Resolution = 0;

protected:
    TDataSet* Table;
};

// The rows of the vector records are plain values without a vtable: a section holds about 100k cells,
// which are then copied, moved and cleared as plain memory.
struct TLithologyDataItem {
    std::int32_t LithologyID = 0;
    std::int32_t ProjectID = 0;
    float DepthFrom = 0;
    float DepthTo = 0;
    std::int32_t SonicVelocity = 0;
    std::int32_t UCS = 0;
};

struct TSeamDataItem {
    std::int32_t SeamID = 0;
    std::int32_t ProjectID = 0;
    float DepthFrom = 0;
    float DepthTo = 0;
    QString SeamName;
    float GasContent = 0;
    float Correction = 0;
    bool Mined = false;
};

struct TCalculatedSVDataItem {
    std::int32_t CalculatedSVID = 0;
    std::int32_t ProjectID = 0;
    std::int32_t CalculationSetID = 0;
    std::int32_t SonicVelocity = 0;
    std::int32_t UCS = 0;
    float z = 0;
};

struct TCalculatedLoadDataItem {
    std::int32_t CalculatedLoadID = 0;
    std::int32_t ProjectID = 0;
    std::int32_t CalculationSetID = 0;
    float Load = 0;
    float x = 0;
};

struct TCalculatedFractureDataItem {
    std::int32_t CalculatedFractureID = 0;
    std::int32_t CalculationSetID = 0;
    float Fracture = 0;
    float RawFracture = 0;
    bool Block = false;
    float Smooth = 0;
    float x = 0;
    float z = 0;
};

struct TCalculatedStressDataItem {
    std::int32_t CalculatedStressID = 0;
    std::int32_t CalculationSetID = 0;
    float Stress = 0;
    bool Shear = false;
    bool Gas = false;
    float x = 0;
    float z = 0;
};
static_assert(std::is_trivially_copyable_v<TCalculatedStressDataItem> &&
              std::is_trivially_copyable_v<TCalculatedFractureDataItem>);

// A vector record: owns its items by value, reads them from its table in table order.
template <class Item> class TVectorData {
public:
    explicit TVectorData(TDataSet* table = nullptr) : Table(table) {}
    virtual ~TVectorData() = default;
    virtual void Clear() { Items.clear(); }

    std::vector<Item> Items;

protected:
    TDataSet* Table;
};

class TLithologyData : public TVectorData<TLithologyDataItem> {
public:
    using TVectorData::TVectorData;
    virtual void Load();
};

class TSeamData : public TVectorData<TSeamDataItem> {
public:
    using TVectorData::TVectorData;
    virtual void Load();
};

class TCalculatedSVData : public TVectorData<TCalculatedSVDataItem> {
public:
    using TVectorData::TVectorData;
};

class TCalculatedLoadData : public TVectorData<TCalculatedLoadDataItem> {
public:
    using TVectorData::TVectorData;
};

// Called every few thousand rows of an export with the rows written so far, so that the caller can show
// progress; may be empty. It runs inside the export's transaction: nothing is committed before the
// export is complete. The data layer itself never runs the event loop.
using TProgressHook = std::function<void(std::size_t rowsDone)>;

class TCalculatedFractureData : public TVectorData<TCalculatedFractureDataItem> {
public:
    using TVectorData::TVectorData;
    // Appends every item under setID, all or none (inside the caller's transaction when there is one).
    virtual void Save(std::int32_t setID, const TProgressHook& progress = {});
};

class TCalculatedStressData : public TVectorData<TCalculatedStressDataItem> {
public:
    using TVectorData::TVectorData;
    virtual void Save(std::int32_t setID, const TProgressHook& progress = {});
};

class TAllData {
public:
    // childData may be null: every record then reads nothing (a snapshot filled by hand, as in tests).
    explicit TAllData(TChildData* childData = nullptr);
    virtual ~TAllData();
    TAllData(const TAllData&) = delete;
    TAllData& operator=(const TAllData&) = delete;

    virtual void Load();
    // The export: the new calculation set, its cells and AfterSaveResults in one write transaction, in
    // place of the project's previous set and its cells. A failure changes nothing in the file.
    virtual void SaveResults(const TProgressHook& progress = {});
    // Called by SaveResults once the cells are written, for results the layers above derive from the
    // cells and export under the same calculation set, inside the export's transaction; may be empty.
    std::function<void()> AfterSaveResults;

    // Owned; made in the constructor, so a throw half way frees those already made.
    std::unique_ptr<TProjectData> ProjectData;
    std::unique_ptr<TWorkingSeamData> WorkingSeamData;
    std::unique_ptr<TFloorData> FloorData;
    std::unique_ptr<TLongwallData> LongwallData;
    std::unique_ptr<TLithologyData> LithologyData;
    std::unique_ptr<TSeamData> SeamData;
    std::unique_ptr<TOptionsData> OptionsData;
    std::unique_ptr<TCalculationSetData> CalculationSetData;
    std::unique_ptr<TCalculatedSVData> CalculatedSVData;
    std::unique_ptr<TCalculatedLoadData> CalculatedLoadData;
    std::unique_ptr<TCalculatedFractureData> CalculatedFractureData;
    std::unique_ptr<TCalculatedStressData> CalculatedStressData;
    TChildData* ChildData;
};

} // namespace ostrel

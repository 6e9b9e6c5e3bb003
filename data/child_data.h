#pragma once

// The data module of one project window: its own connection and one dataset per table, linked
// master-detail to the window's PROJECT row.

#include "data/schema_upgrade.h"
#include "platform/db/connection.h"
#include "platform/db/dataset.h"

#include <QString>

#include <memory>

namespace ostrel {

class TSVUCSConversion;

class TChildData {
public:
    // Opens fileName (which must hold every table) and all datasets. Throws EDatabaseError.
    explicit TChildData(const QString& fileName, schema::TOpenIntent intent = schema::TOpenIntent::ReadWrite);
    virtual ~TChildData();
    TChildData(const TChildData&) = delete;
    TChildData& operator=(const TChildData&) = delete;

    // Positions PROJECTTbl on the project; the detail tables follow. Returns whether it exists.
    bool LocateProject(int projectID);
    // Positions CONVERSION_FORMULATbl on the formula; its term tables follow.
    bool LocateConversionFormula(int formulaID);
    // Positions GEOLOGY_SETTbl on the set; GEOLOGYTbl follows with that set's rocks.
    bool LocateGeologySet(int geologySetID);

    TConnection Connection;
    // Other than ReadWrite (a newer program's file, one that cannot be written, or opened for reading
    // only): every dataset is read-only.
    schema::TFileAccess Access = schema::TFileAccess::ReadWrite;

    std::unique_ptr<TDataSet> PROJECTTbl;
    std::unique_ptr<TDataSet> WORKING_SEAMTbl;
    std::unique_ptr<TDataSet> LONGWALLTbl;
    std::unique_ptr<TDataSet> FLOORTbl;
    std::unique_ptr<TQuery> LITHOLOGYTbl; // ordered by "Depth From"
    std::unique_ptr<TQuery> SEAMTbl;      // ordered by "Depth From"
    std::unique_ptr<TDataSet> OPTIONSTbl;
    std::unique_ptr<TDataSet> CALCULATION_SETTbl;
    std::unique_ptr<TDataSet> CALCULATED_FRACTURETbl;
    std::unique_ptr<TDataSet> CALCULATED_STRESSTbl;
    std::unique_ptr<TDataSet> CALCULATED_SVTbl;
    std::unique_ptr<TDataSet> CALCULATED_LOADTbl;
    std::unique_ptr<TDataSet> DRAW_OBJECTTbl;
    std::unique_ptr<TDataSet> DRAW_TEXTBOXTbl;
    // Read-only here: the geology sets are edited through the application's data module.
    std::unique_ptr<TDataSet> GEOLOGY_SETTbl;
    std::unique_ptr<TDataSet> GEOLOGYTbl; // detail of GEOLOGY_SETTbl
    std::unique_ptr<TDataSet> CONVERSION_FORMULATbl;
    std::unique_ptr<TDataSet> SV_CONVERSIONTbl;
    std::unique_ptr<TDataSet> UCS_CONVERSIONTbl;

    // The window's conversion object, for the lithology rule; null until the window sets it.
    TSVUCSConversion* Conversion = nullptr;
};

} // namespace ostrel

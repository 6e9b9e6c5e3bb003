#include "data/child_data.h"

#include "data/field_rules.h"
#include "data/schema.h"
#include "data/schema_upgrade.h"

namespace ostrel {

using schema::Link;
using schema::Table;

TChildData::TChildData(const QString& fileName, schema::TOpenIntent intent) {
    Access = schema::OpenDatabase(Connection, fileName, intent);

    PROJECTTbl = Table(Connection, "PROJECT");
    WORKING_SEAMTbl = Table(Connection, "WORKING_SEAM");
    LONGWALLTbl = Table(Connection, "LONGWALL");
    FLOORTbl = Table(Connection, "FLOOR");
    LITHOLOGYTbl = std::make_unique<TQuery>(
        &Connection, QStringLiteral("SELECT LITHOLOGY.*\nFROM LITHOLOGY\nORDER BY LITHOLOGY.[Depth From];"),
        schema::AllTables());
    SEAMTbl = std::make_unique<TQuery>(
        &Connection, QStringLiteral("SELECT SEAM.*\nFROM SEAM\nORDER BY SEAM.[Depth From];"),
        schema::AllTables());
    OPTIONSTbl = Table(Connection, "OPTIONS");
    CALCULATION_SETTbl = Table(Connection, "CALCULATION_SET");
    CALCULATED_FRACTURETbl = Table(Connection, "CALCULATED_FRACTURE");
    CALCULATED_STRESSTbl = Table(Connection, "CALCULATED_STRESS");
    CALCULATED_SVTbl = Table(Connection, "CALCULATED_SV");
    CALCULATED_LOADTbl = Table(Connection, "CALCULATED_LOAD");
    DRAW_OBJECTTbl = Table(Connection, "DRAW_OBJECT");
    DRAW_TEXTBOXTbl = Table(Connection, "DRAW_TEXTBOX");
    GEOLOGY_SETTbl = Table(Connection, "GEOLOGY_SET");
    GEOLOGYTbl = Table(Connection, "GEOLOGY");
    CONVERSION_FORMULATbl = Table(Connection, "CONVERSION_FORMULA");
    SV_CONVERSIONTbl = Table(Connection, "SV_CONVERSION");
    UCS_CONVERSIONTbl = Table(Connection, "UCS_CONVERSION");

    for (TDataSet* d :
         {WORKING_SEAMTbl.get(), LONGWALLTbl.get(), FLOORTbl.get(),
          static_cast<TDataSet*>(LITHOLOGYTbl.get()), static_cast<TDataSet*>(SEAMTbl.get()), OPTIONSTbl.get(),
          CALCULATION_SETTbl.get(), CALCULATED_SVTbl.get(), CALCULATED_LOADTbl.get(), DRAW_OBJECTTbl.get()})
        Link(*d, *PROJECTTbl, "Project ID");
    Link(*CALCULATED_FRACTURETbl, *CALCULATION_SETTbl, "Calculation Set ID");
    Link(*CALCULATED_STRESSTbl, *CALCULATION_SETTbl, "Calculation Set ID");
    Link(*DRAW_TEXTBOXTbl, *DRAW_OBJECTTbl, "Draw Object ID");
    Link(*GEOLOGYTbl, *GEOLOGY_SETTbl, "Geology Set ID");
    GEOLOGY_SETTbl->SetReadOnly(true);
    GEOLOGYTbl->SetReadOnly(true);
    Link(*SV_CONVERSIONTbl, *CONVERSION_FORMULATbl, "Conversion Formula ID");
    Link(*UCS_CONVERSIONTbl, *CONVERSION_FORMULATbl, "Conversion Formula ID");

    // The lithology thickness is shown, not stored.
    TFieldDef depthInd;
    depthInd.Name = QStringLiteral("Depth Ind");
    depthInd.Type = TFieldType::Float;
    depthInd.DisplayFormat = QStringLiteral("0.00");
    LITHOLOGYTbl->AddCalculatedField(depthInd);
    // The rock of the project's geology set nearest in velocity, beside each log row for the eye.
    TFieldDef rock;
    rock.Name = QStringLiteral("Rock");
    rock.Type = TFieldType::Text;
    LITHOLOGYTbl->AddCalculatedField(rock);

    // A file of a newer program is only read: its rules may go beyond what this program knows.
    if (schema::IsReadOnly(Access))
        for (TDataSet* d : {PROJECTTbl.get(), WORKING_SEAMTbl.get(), LONGWALLTbl.get(), FLOORTbl.get(),
                            static_cast<TDataSet*>(LITHOLOGYTbl.get()), static_cast<TDataSet*>(SEAMTbl.get()),
                            OPTIONSTbl.get(), CALCULATION_SETTbl.get(), CALCULATED_FRACTURETbl.get(),
                            CALCULATED_STRESSTbl.get(), CALCULATED_SVTbl.get(), CALCULATED_LOADTbl.get(),
                            DRAW_OBJECTTbl.get(), DRAW_TEXTBOXTbl.get(), CONVERSION_FORMULATbl.get(),
                            SV_CONVERSIONTbl.get(), UCS_CONVERSIONTbl.get()})
            d->SetReadOnly(true);

    // Masters first, so that every detail opens on its master's row.
    for (TDataSet* d : {PROJECTTbl.get(), WORKING_SEAMTbl.get(), LONGWALLTbl.get(), FLOORTbl.get(),
                        static_cast<TDataSet*>(LITHOLOGYTbl.get()), static_cast<TDataSet*>(SEAMTbl.get()),
                        OPTIONSTbl.get(), CALCULATION_SETTbl.get(), CALCULATED_FRACTURETbl.get(),
                        CALCULATED_STRESSTbl.get(), CALCULATED_SVTbl.get(), CALCULATED_LOADTbl.get(),
                        DRAW_OBJECTTbl.get(), DRAW_TEXTBOXTbl.get(), GEOLOGY_SETTbl.get(), GEOLOGYTbl.get(),
                        CONVERSION_FORMULATbl.get(), SV_CONVERSIONTbl.get(), UCS_CONVERSIONTbl.get()})
        d->Open();
    AttachFieldRules(*this);
}

TChildData::~TChildData() {
    // Details go before their masters so that no link calls into a destroyed dataset.
    UCS_CONVERSIONTbl.reset();
    SV_CONVERSIONTbl.reset();
    CONVERSION_FORMULATbl.reset();
    GEOLOGYTbl.reset();
    GEOLOGY_SETTbl.reset();
    DRAW_TEXTBOXTbl.reset();
    DRAW_OBJECTTbl.reset();
    CALCULATED_LOADTbl.reset();
    CALCULATED_SVTbl.reset();
    CALCULATED_STRESSTbl.reset();
    CALCULATED_FRACTURETbl.reset();
    CALCULATION_SETTbl.reset();
    OPTIONSTbl.reset();
    SEAMTbl.reset();
    LITHOLOGYTbl.reset();
    FLOORTbl.reset();
    LONGWALLTbl.reset();
    WORKING_SEAMTbl.reset();
    PROJECTTbl.reset();
}

bool TChildData::LocateProject(int projectID) {
    return PROJECTTbl->Locate(QStringLiteral("Project ID"), QVariant(projectID));
}

bool TChildData::LocateGeologySet(int geologySetID) {
    return GEOLOGY_SETTbl->Locate(QStringLiteral("Geology Set ID"), QVariant(geologySetID));
}

bool TChildData::LocateConversionFormula(int formulaID) {
    return CONVERSION_FORMULATbl->Locate(QStringLiteral("Conversion Formula ID"), QVariant(formulaID));
}

} // namespace ostrel

/*
 * Stores the seam gas table of a section in the project database, one record per seam. The
 * snapshot overload computes the table afresh and passes it, with the calculation set's ID, to the
 * overload that does the inserting.
 */
#include "section/seam_gas_storage.h"

#include "data/all_data.h"
#include "data/child_data.h"
#include "platform/db/connection.h"
#include "section/seam_gas.h"

#include <optional>

namespace ostrel {

namespace {

void BindOptional(TStatement& st, int index, const std::optional<double>& v) {
    // A missing figure is stored as null, which keeps it distinct from a computed 0.
    if (v)
        st.BindDouble(index, *v);
    else
        st.BindNull(index);
}

} // namespace

void SaveSeamGas(TConnection& connection, std::int32_t setID, const TSeamGasTable& table) {
    // One transaction spans the whole table and is committed only after the last seam.
    TTransaction tx(connection);
    TStatement st(
        connection,
        QStringLiteral("INSERT INTO [CALCULATED_SEAM_GAS] ([Calculation Set ID], [Seam ID], [Seam Name], "
                       "[Depth From], [Depth To], [Thickness], [Distance], [Below], [Mined], "
                       "[Max Fracture], [Mean Fracture], [Relaxed Width], [Gas Width], [Shear Width], "
                       "[Gas In Place]) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, "
                       "?14, ?15)"));
    for (const TSeamGasRow& r : table.Rows) {
        st.BindInt(1, setID);
        st.BindInt(2, r.SeamID);
        st.Bind(3, r.SeamName);
        st.BindFloat(4, r.DepthFrom);
        st.BindFloat(5, r.DepthTo);
        st.BindDouble(6, r.Thickness);
        st.BindDouble(7, r.Distance);
        st.BindInt(8, r.Below ? 1 : 0);
        st.BindInt(9, r.Mined ? 1 : 0);
        BindOptional(st, 10, r.MaxFracture);
        BindOptional(st, 11, r.MeanFracture);
        BindOptional(st, 12, r.RelaxedWidth);
        BindOptional(st, 13, r.GasWidth);
        BindOptional(st, 14, r.ShearWidth);
        BindOptional(st, 15, r.GasInPlace);
        st.Step();
        // The single prepared statement serves all seams, so it is rewound before the next row is
        // bound.
        st.Rewind();
    }
    tx.Commit();
}

void SaveSeamGas(TAllData& data) {
    // A snapshot made without a data module, like the temporary one of the lithology check, has no
    // connection to write to.
    if (!data.ChildData) return;
    SaveSeamGas(data.ChildData->Connection, data.CalculationSetData->CalculationSetID, ComputeSeamGas(data));
}

} // namespace ostrel

#include "data/lithology_replace.h"

#include "data/sv_ucs_conversion.h"
#include "platform/db/connection.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace ostrel {

void CompleteUCS(std::vector<TLasInterval>& intervals, const TSVUCSConversion* conversion) {
    for (TLasInterval& i : intervals) {
        const int ucs = conversion ? conversion->SVToUCS(i.SonicVelocity) : 0;
        i.UCS = std::clamp(ucs, 0, static_cast<int>(std::numeric_limits<std::int16_t>::max()));
    }
}

int ReplaceLithology(const TConnection& connection, int projectId,
                     const std::vector<TLasInterval>& intervals) {
    TTransaction transaction(connection);
    TStatement remove(connection, QStringLiteral("DELETE FROM LITHOLOGY WHERE [Project ID] = ?"));
    remove.BindInt(1, projectId);
    remove.Step();
    TStatement insert(connection,
                      QStringLiteral("INSERT INTO LITHOLOGY ([Project ID], [Depth From], [Depth To], "
                                     "[Sonic Velocity], [UCS]) VALUES (?, ?, ?, ?, ?)"));
    for (const TLasInterval& i : intervals) {
        insert.Reset();
        insert.BindInt(1, projectId);
        // Float columns hold what a 32-bit float holds, as the data module would store them.
        insert.BindFloat(2, static_cast<float>(i.DepthFrom));
        insert.BindFloat(3, static_cast<float>(i.DepthTo));
        insert.BindInt(4, i.SonicVelocity);
        insert.BindInt(5, i.UCS);
        insert.Step();
    }
    transaction.Commit();
    return static_cast<int>(intervals.size());
}

} // namespace ostrel

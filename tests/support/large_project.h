#pragma once

namespace ostrel {

// The synthetic large project of the benchmarks and the speed-sensitive tests: a 350 m wide,
// 2000 m long panel under a 3 m seam at 500 m, with 400 m of roof log and 400 m of floor log in
// 10 m bands whose sonic velocity varies between 2400 and 4400 m/s (UCS = SV / 60).

class TAllData;
class TSVUCSConversion;

// Fills the project, floor and log records of a snapshot made without tables, and gives the
// conversion one UCS term (0.03 SV). Seams and options are left to the caller.
void FillLargeProject(TAllData& data, TSVUCSConversion& conversion);

} // namespace ostrel

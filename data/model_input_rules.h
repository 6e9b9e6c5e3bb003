#pragma once

// The values a model reads, checked before any work starts, wherever they came from (another tool
// may have written the file): the single rows the analysis needs, values not entered, values outside
// the limits of the data-entry rules, and depths beyond any real bore. Without this a width of 0
// computes nothing silently and a length of 2e8 m runs for minutes or exhausts memory.

#include <QString>
#include <QStringList>

#include <optional>

namespace ostrel {

class TChildData;
class TConnection;

namespace modelinput {

// The deepest depth accepted for the lithology log and the coal seams, which the entry rules leave
// open: deeper than any bore, so that work and memory stay bounded.
constexpr double kMaxDepth = 10000; // m

// Texts of the messages (their own identifiers in the text table).
constexpr int kMissingRowTextID = 6095; // "The project has no %s row ..."
constexpr int kNotEnteredTextID = 6096; // "%s: \"%s\" is not entered."
constexpr int kOutOfRangeTextID = 6097; // "%s: \"%s\" is %g. %s"
constexpr int kNegativeTextID = 6098;   // "The value must not be negative."
constexpr int kNotANumberTextID = 6180; // "%s: \"%s\" holds %s, which is not a number. %s"
constexpr int kAboveToTextID = 6181;    // "The value must not be greater than the row's \"Depth To\", %g."
constexpr int kNoFloorSVTextID = 6182;  // "%s: \"Sonic Velocity\" is 0 in every stratum from %g to %g m ..."
constexpr int kNoFormulaTextID = 6186;  // "%s: \"%s\" is %s, a conversion formula that no longer exists ..."

// What rocks and coal usually have (stored units, bounds included). The entry limits are wider; a
// value beyond these is allowed after a warning, since a typing slip (40 for 4000 m/s) passes them.
constexpr double kUsualSonicVelocityLow = 1000, kUsualSonicVelocityHigh = 7000; // m/s
constexpr double kUsualUCSLow = 1, kUsualUCSHigh = 300;                         // MPa
constexpr double kUsualCoalDensityLow = 1.2, kUsualCoalDensityHigh = 2.0;       // t/m³

constexpr int kUnusualForDialogTextID = 6250;  // "... OK keeps them ..."
constexpr int kUnusualForComputeTextID = 6251; // "... OK computes with them ..."
constexpr int kUnusualCaptionTextID = 6252;

// The choices of FLOOR "Roof Data": strong, weak, the floor's UCS, the roof log's UCS.
constexpr int kRoofDataChoices = 4;

} // namespace modelinput

// A value of the project's rows that no number field can hold: text (also "NaN" or "Inf" as text) in
// a number column of a table another program made without STRICT, infinity, or a number beyond its
// column's range. Read with SQL straight from the file, before any dataset reads the rows and
// whatever the datasets make of them; the project's detail tables, and the geology set and
// conversion formula its options name. Table: where the value is, for the window that offers to
// correct it.
struct TStoredValueRefusal {
    QString Table;
    QString Message; // names table, row, field, value and the accepted range
};
std::optional<TStoredValueRefusal> CheckStoredNumbers(const TConnection& connection, int projectId);

// Empty when a model can start on the project the data module stands on; otherwise one message
// naming the table (and row), the field, the value and the accepted range: the stored values as
// above, the entry limits of every value the model reads, and what the model cannot compute with.
// floor: the floor model's inputs too.
QString CheckModelInputs(const TChildData& data, bool floor);

// Which values ImplausibleValues looks at: the lithology log (the data dialog), the options (the
// options dialog), or all that a model run reads.
enum class TUsualScope { Log, Options, All };

// One line for each value the entry limits accept but rocks and coal hardly have, naming its row
// (the stratum's depths, or the options), the field, the value and the usual range in the shown
// units. A sonic velocity or UCS of 0 is one not given (derived from the other) and not listed.
QStringList ImplausibleValues(const TChildData& data, bool imperial, TUsualScope scope = TUsualScope::All);
// The question that lists them (one of the texts above); OK goes on, Cancel goes back.
QString ImplausibleValuesQuestion(int textID, const QStringList& lines);

} // namespace ostrel

#pragma once

// The rules a project's data module attaches to its fields: display and entry in the project's unit
// system, the accepted ranges with their localised messages, the lithology thickness, the completion
// of a missing sonic velocity or UCS before a lithology row is stored, and the "Mined" words.

#include "data/units.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace ostrel {

class TChildData;
class TDataSet;
class TField;

// The limits a field accepts (on its stored value rounded to 3 digits) and the message that names
// them in the units the user sees.
struct TFieldLimits {
    enum class TTest { Greater, Between, GreaterAtMost, ZeroOrBetween };
    TTest Test = TTest::Greater;
    double Low = 0;
    double High = 0;
    int MessageID = 0; // the message of limits that belong to no field (which names neither)
    TQuantityKind Kind = TQuantityKind::Unconverted;
    int Decimals = 2; // of the shown limits
    // The field, when the limits are a project field's: its refusal names the field and its unit.
    const char* Table = nullptr;
    const char* Field = nullptr;
};

// A refusal: the limits in the shown units, rounded inward to the shown digits so that a shown
// limit that is allowed is itself accepted when typed, and the field's name and unit.
struct TFieldRefusal {
    int MessageID = 0;
    std::vector<double> Args;
    QString Field; // empty: the message of MessageID, without name or unit
    QString Unit;
    int Decimals = 2;
    QString Message() const;
};

// The limits of table.field, if it has any.
std::optional<TFieldLimits> FieldLimits(const QString& table, const QString& field);
// Tests a stored (metric) value against limits; nothing when it is accepted. Values too large to
// round are refused before rounding.
std::optional<TFieldRefusal> CheckLimits(const TFieldLimits& limits, double stored, bool imperial);

// The unit rule of a project field (Unconverted for fields without one).
TQuantityKind FieldQuantityKind(const QString& table, const QString& field);

// The name the user reads a project field by (its label or column title, localised), and the unit
// it is shown in (empty for plain numbers).
QString FieldCaption(const QString& table, const QString& field);
QString FieldUnit(const QString& table, const QString& field, bool imperial);
// A number as messages show it in the shown units: at most decimals digits, the user's separator.
QString ShownNumber(double shown, int decimals);

// Attaches every rule to the data module's fields (called once, when its datasets are open).
void AttachFieldRules(TChildData& data);

// Display and entry of the shared GEOLOGY table's "Sonic Velocity" and "UCS" for a window with a
// unit choice of its own: active says whether the window is shown (otherwise no text is shown and
// nothing typed is stored), imperial which units it shows.
void AttachGeologyRules(TDataSet& geology, std::function<bool()> active, std::function<bool()> imperial);

// Text that, typed into the field, stores its current value again: the shown units, the user's
// decimal separator and as few digits as that takes. Empty for null. Copy uses it so that rows
// copied and pasted back are the same rows.
QString ExactEntryText(const TField& field, TQuantityKind kind, bool imperial);

// Reads typed text as a number of the user's locale; EWideException (text 234) when it is none.
double ReadTypedNumber(const QString& text);

} // namespace ostrel

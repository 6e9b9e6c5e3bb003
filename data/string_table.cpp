/*
 * Keeps one lookup function for the whole program, which SetStringTableLookup replaces and
 * GetStringTableText calls.
 */
#include "data/string_table.h"

namespace ostrel {

namespace {
TStringTableLookup& Lookup() {
    // Made on first use, whatever the order of static initialisation.
    static TStringTableLookup lookup;
    return lookup;
}
} // namespace

QString GetStringTableText(int identifier, bool appendLineFeed) {
    const TStringTableLookup& lookup = Lookup();
    return lookup ? lookup(identifier, appendLineFeed) : QString();
}

void SetStringTableLookup(TStringTableLookup lookup) {
    Lookup() = std::move(lookup);
}

} // namespace ostrel

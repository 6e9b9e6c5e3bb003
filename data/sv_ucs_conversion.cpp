#include "data/sv_ucs_conversion.h"

#include "common/rounding.h"
#include "platform/db/dataset.h"

#include <cmath>

namespace ostrel {

int TSVUCSConversion::Evaluate(const std::vector<TSVUCSConversionItem>& terms, int x) {
    long long sum = 0;
    for (const TSVUCSConversionItem& term : terms) {
        const double power = std::pow(static_cast<double>(x), static_cast<double>(term.Power));
        const float value = static_cast<float>(static_cast<double>(term.Coefficient) * power);
        // A negative power at 0 (or a fractional power of a negative number) has no value: the term
        // is left out rather than turned into an arbitrary integer.
        if (!std::isfinite(value)) continue;
        sum += RoundHalfAway(value);
    }
    if (sum > 2147483647LL) return 2147483647;
    if (sum < -2147483648LL) return -2147483647 - 1;
    return static_cast<int>(sum);
}
namespace {

void ReadTerms(TDataSet* table, std::vector<TSVUCSConversionItem>& terms) {
    terms.clear();
    if (!table) return;
    // Reopened so that terms edited through another dataset since are seen.
    table->Close();
    table->Open();
    for (table->First(); !table->Eof(); table->Next()) {
        TSVUCSConversionItem item;
        item.Coefficient = static_cast<float>(table->FieldByName(QStringLiteral("Coefficient"))->AsFloat());
        item.Power = static_cast<float>(table->FieldByName(QStringLiteral("Power"))->AsFloat());
        terms.push_back(item);
    }
}

} // namespace

void TSVUCSConversion::Load() {
    ReadTerms(SVTable, SVTerms);
    ReadTerms(UCSTable, UCSTerms);
}

} // namespace ostrel

#pragma once

// Derives a UCS from a sonic velocity and back through the project's conversion formula.

#include <vector>

namespace ostrel {

class TDataSet;

struct TSVUCSConversionItem {
    virtual ~TSVUCSConversionItem() = default;
    float Coefficient = 0;
    float Power = 0;
};

class TSVUCSConversion {
public:
    // Either table may be null (nothing is then read).
    TSVUCSConversion(TDataSet* svTable, TDataSet* ucsTable) : SVTable(svTable), UCSTable(ucsTable) {}
    virtual ~TSVUCSConversion() = default;

    virtual void Load();
    int SVToUCS(int sv) const { return Evaluate(UCSTerms, sv); }
    int UCSToSV(int ucs) const { return Evaluate(SVTerms, ucs); }

    // Sum of RoundHalfAway(Coefficient * x ^ Power) over the terms. A term whose value is not finite
    // (a negative power at x = 0) contributes nothing.
    static int Evaluate(const std::vector<TSVUCSConversionItem>& terms, int x);

    std::vector<TSVUCSConversionItem> SVTerms;  // gives a sonic velocity from a UCS
    std::vector<TSVUCSConversionItem> UCSTerms; // gives a UCS from a sonic velocity

private:
    TDataSet* SVTable;
    TDataSet* UCSTable;
};

} // namespace ostrel

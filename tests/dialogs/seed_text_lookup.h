#pragma once

// The English texts of a new database as the text lookup, for dialog tests without the
// application's data module.

#include "data/seed_texts.h"
#include "data/string_table.h"

namespace ostrel {

class TSeedTextLookup {
public:
    TSeedTextLookup() {
        SetStringTableLookup([](int id, bool lf) {
            for (int i = 0; i < kEnglishTextCount; ++i)
                if (kEnglishTexts[i].Identifier == id)
                    return QString::fromUtf8(kEnglishTexts[i].Text) + (lf ? QStringLiteral("\n") : QString());
            return QStringLiteral("undef");
        });
    }
    ~TSeedTextLookup() { SetStringTableLookup({}); }
    TSeedTextLookup(const TSeedTextLookup&) = delete;
    TSeedTextLookup& operator=(const TSeedTextLookup&) = delete;
};

} // namespace ostrel

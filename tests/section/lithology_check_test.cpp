// A log that would replace the project's lithology is refused when no analysis could use it.

#include "section/lithology_check.h"

#include "data/seed_texts.h"
#include "data/string_table.h"

#include <gtest/gtest.h>

namespace ostrel {

namespace {

TEST(LithologyRefusal, NamesWhyNoAnalysisCouldUseTheLog) {
    // The built-in English texts, as a file only read shows them.
    SetStringTableLookup([](int id, bool) {
        for (int i = 0; i < kEnglishTextCount; ++i)
            if (kEnglishTexts[i].Identifier == id) return QString::fromUtf8(kEnglishTexts[i].Text);
        return QString();
    });
    // The working seam from 300 to 303 m.
    const struct {
        const char* Name;
        std::vector<TLasInterval> Log;
        const char* Says; // empty: an analysis can use it
    } cases[] = {
        {"roof log", {{150, 300, 3000, 0}}, ""},
        {"floor log", {{303, 450, 3000, 0}}, ""},
        {"roof and floor", {{150, 300, 3000, 0}, {300, 303, 1500, 0}, {303, 450, 3000, 0}}, ""},
        {"above the seam",
         {{150, 250, 3000, 0}},
         "The log ends at 250 m, above the working seam's roof at 300 m"},
        {"below the seam",
         {{320, 450, 3000, 0}},
         "The log starts at 320 m, below the working seam's floor at 303 m"},
        {"inside the seam", {{300, 303, 1500, 0}}, "The log lies within the working seam (300 to 303 m)"},
        {"short on both sides",
         {{250, 300, 3000, 0}, {300, 303, 1500, 0}, {303, 350, 3000, 0}},
         "No analysis could use the log: The lithology log must cover at least 100 m"},
        {"a gap above, nothing below",
         {{150, 200, 3000, 0}, {210, 300, 3000, 0}},
         "No analysis could use the log. Roof: The lithology log has a gap or an overlap at a depth of 200 "
         "m."},
    };
    for (const auto& c : cases) {
        const QString refused = LithologyRefusal(c.Log, 300, 3);
        if (*c.Says == '\0')
            EXPECT_TRUE(refused.isEmpty()) << c.Name << ": " << refused.toStdString();
        else
            EXPECT_TRUE(refused.startsWith(QLatin1String(c.Says))) << c.Name << ": " << refused.toStdString();
    }
    SetStringTableLookup({});
}

} // namespace

} // namespace ostrel

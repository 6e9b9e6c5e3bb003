#pragma once

namespace ostrel {

// English user-interface texts written into STRINGTABLE when a database is created. Identifiers are in
// increasing order; texts and descriptions are UTF-8.

struct TSeedText {
    int Identifier;
    const char* Text;
    const char* Description;
};
extern const TSeedText kEnglishTexts[];
extern const int kEnglishTextCount;

} // namespace ostrel

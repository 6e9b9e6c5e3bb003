#include "data/seed_texts.h"
#include "data/string_table.h"

#include <QApplication>
#include <QHash>

#include <gtest/gtest.h>

// The dialogs read their texts from the shipped English table, as they do over a new database.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QHash<int, QString> texts;
    for (int i = 0; i < ostrel::kEnglishTextCount; ++i)
        texts.insert(ostrel::kEnglishTexts[i].Identifier, QString::fromUtf8(ostrel::kEnglishTexts[i].Text));
    ostrel::SetStringTableLookup([texts](int id, bool lineFeed) {
        return texts.value(id, QStringLiteral("undef")) + (lineFeed ? QStringLiteral("\n") : QString());
    });
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

#include "app/main_data.h"
#include "data/seed.h"
#include "data/seed_texts.h"
#include "data/string_table.h"

#include "tests/support/isolated_settings.h"

#include <QSettings>
#include <QTemporaryDir>

#include <algorithm>

#include <gtest/gtest.h>

namespace ostrel {

namespace {

// A database with English, the built-in German and a language that has only a few texts.
class TextTableTest : public ::testing::Test {
protected:
    void SetUp() override {
        File = Dir.filePath(QStringLiteral("ostrel.mdb"));
        CreateDatabase(File, {});
        TConnection c;
        c.Open(File);
        c.ExecuteScript(QStringLiteral(
            "INSERT INTO CUSTOM_LANGUAGE ([Custom Language ID], [Custom Language]) VALUES (5, 'Zweite');"
            "INSERT INTO STRINGTABLE ([Custom Language ID], Identifier, Text) VALUES (5, 901, '&OK (de)');"
            "INSERT INTO STRINGTABLE ([Custom Language ID], Identifier, Text) VALUES (5, 5000, 'zweite');"
            "INSERT INTO STRINGTABLE ([Custom Language ID], Identifier, Text) VALUES (5, 5000, 'dritte');"
            "INSERT INTO STRINGTABLE ([Custom Language ID], Identifier, Text) VALUES (5, 77777, 'nur "
            "deutsch');"));
    }
    void SetLanguageSetting(const QVariant& value) {
        QSettings s(QSettings::SystemScope, QStringLiteral("Velmora"), QStringLiteral("Ostrel"));
        if (value.isValid())
            s.setValue(QStringLiteral("1.0/LanguageID"), value);
        else
            s.remove(QStringLiteral("1.0/LanguageID"));
        s.sync();
    }
    QTemporaryDir Dir;
    QString File;
    // System-wide settings of the program live in the test's own folder.
    TIsolatedSettings Settings;
};

} // namespace

TEST_F(TextTableTest, LookupAndItsFallbacks) {
    EXPECT_EQ(GetStringTableText(901, false), QString()); // no data module yet
    {
        TMainData data(File);
        data.SelectStartupLanguage();
        EXPECT_EQ(GetStringTableText(901, false), QStringLiteral("&OK"));
        EXPECT_EQ(GetStringTableText(950, true), QStringLiteral("(m)\n"));
        EXPECT_EQ(GetStringTableText(77777, false), QStringLiteral("undef")); // only in another language
        EXPECT_EQ(GetStringTableText(77777, true), QStringLiteral("undef\n"));
        // A column title with a unit: title, a space, the unit label, the line feed at the very end.
        EXPECT_EQ(GetStringTableText(1339, false) + QLatin1Char(' ') + GetStringTableText(950, true),
                  data.GetStringTableText(1339, false) + QStringLiteral(" (m)\n"));
        data.STRINGTABLETbl->Close();
        EXPECT_EQ(GetStringTableText(901, false), QString());
    }
    EXPECT_EQ(GetStringTableText(901, false), QString());
}

TEST_F(TextTableTest, StartupLanguageFromTheSettings) {
    struct Case {
        QVariant setting;
        const char* ok;
    };
    const Case cases[] = {
        {QVariant(), "&OK"},               // no setting: language 1
        {QStringLiteral("abc"), "&OK"},    // not a number: language 1
        {QStringLiteral("5"), "&OK (de)"}, // that language's rows
        {QStringLiteral(" 5 "), "&OK (de)"},
        {QStringLiteral("9"), "&OK"}, // unknown: the first language stays current
    };
    for (const Case& c : cases) {
        SetLanguageSetting(c.setting);
        TMainData data(File);
        data.SelectStartupLanguage(QLocale(QLocale::English));
        EXPECT_EQ(GetStringTableText(901, false).toStdString(), c.ok) << c.setting.toString().toStdString();
    }
}

TEST_F(TextTableTest, WithoutASettingTheLocaleChoosesAmongTheFilesLanguages) {
    struct Case {
        QVariant setting;
        const char* locale;
        const char* cancel;
    };
    const Case cases[] = {
        {QVariant(), "de_DE", "&Abbrechen"},
        {QVariant(), "de_AT", "&Abbrechen"},
        {QVariant(), "en_US", "&Cancel"},
        {QVariant(), "fr_FR", "&Cancel"}, // a language the program does not ship
        {QVariant(), "C", "&Cancel"},
        {QStringLiteral("abc"), "de_DE", "&Abbrechen"}, // not a number: as if not set
        {QStringLiteral("1"), "de_DE", "&Cancel"},      // the setting wins
        {QStringLiteral("2"), "en_US", "&Abbrechen"},
    };
    for (const Case& c : cases) {
        SetLanguageSetting(c.setting);
        TMainData data(File);
        data.SelectStartupLanguage(QLocale(QString::fromLatin1(c.locale)));
        EXPECT_EQ(GetStringTableText(902, false).toStdString(), c.cancel) << c.locale;
        EXPECT_EQ(data.CurrentLanguageCode().isEmpty(), c.cancel[1] == 'C') << c.locale;
    }
    SetLanguageSetting(QVariant());
    {
        // A file read only, which does not hold the language: English.
        TConnection c;
        c.Open(File);
        c.ExecuteScript(QStringLiteral("DELETE FROM STRINGTABLE WHERE [Custom Language ID] = 2;"
                                       "DELETE FROM CUSTOM_LANGUAGE WHERE [Custom Language ID] = 2;"));
    }
    TMainData data(File, schema::TOpenIntent::Read);
    data.SelectStartupLanguage(QLocale(QStringLiteral("de_DE")));
    EXPECT_EQ(GetStringTableText(902, false), QStringLiteral("&Cancel"));
}

TEST_F(TextTableTest, SelectLanguageAndDuplicateIdentifiers) {
    TMainData data(File);
    EXPECT_TRUE(data.SelectCustomLanguage(5));
    EXPECT_EQ(GetStringTableText(5000, false), QStringLiteral("zweite")); // first in the query's order
    EXPECT_EQ(GetStringTableText(1200, false), QStringLiteral("undef"));
    EXPECT_FALSE(data.SelectCustomLanguage(42));
    EXPECT_EQ(GetStringTableText(901, false), QStringLiteral("&OK (de)")); // kept the current language
    EXPECT_TRUE(data.SelectCustomLanguage(1));
    EXPECT_EQ(GetStringTableText(901, false), QStringLiteral("&OK"));
}

TEST_F(TextTableTest, AnEditedTextIsTheOneShownNext) {
    TMainData data(File);
    data.SelectStartupLanguage();
    EXPECT_EQ(GetStringTableText(901, false), QStringLiteral("&OK"));
    TQuery& table = *data.STRINGTABLETbl;
    const auto setText = [&](const char* text) {
        ASSERT_TRUE(table.Locate(QStringLiteral("Identifier"), QVariant(901)));
        table.Edit();
        table.FieldByName(QStringLiteral("Text"))->SetAsString(QString::fromUtf8(text));
        table.Post();
    };
    setText("&Accept");
    EXPECT_EQ(GetStringTableText(901, false), QStringLiteral("&Accept"));
    // Held-back notifications must not leave an old text shown.
    table.DisableControls();
    setText("&Fine");
    EXPECT_EQ(GetStringTableText(901, false), QStringLiteral("&Fine"));
    table.EnableControls();
    EXPECT_EQ(GetStringTableText(901, false), QStringLiteral("&Fine"));
}

TEST_F(TextTableTest, AFileOnlyReadShowsTheProgramsTextsItIsOlderThan) {
    const auto seeded = [](int id) {
        for (int i = 0; i < kEnglishTextCount; ++i)
            if (kEnglishTexts[i].Identifier == id) return QString::fromUtf8(kEnglishTexts[i].Text);
        return QString();
    };
    {
        TConnection c;
        c.Open(File);
        // As in a file made before these texts were added, which a reading program does not upgrade.
        c.ExecuteScript(QStringLiteral("DELETE FROM STRINGTABLE WHERE Identifier IN (6091, 2000);"));
    }
    TMainData data(File, schema::TOpenIntent::Read);
    EXPECT_EQ(GetStringTableText(6091, false), seeded(6091));
    EXPECT_EQ(GetStringTableText(77777, false), QStringLiteral("undef")); // no program text
    EXPECT_TRUE(data.SelectCustomLanguage(5));
    EXPECT_EQ(GetStringTableText(1200, false), QStringLiteral("undef")); // the first language has it
    EXPECT_EQ(GetStringTableText(2000, false), seeded(2000));            // no language has it
    // The built-in texts are searched by halves: their identifiers must increase.
    const TSeedText* end = kEnglishTexts + kEnglishTextCount;
    EXPECT_EQ(std::adjacent_find(
                  kEnglishTexts, end,
                  [](const TSeedText& a, const TSeedText& b) { return a.Identifier >= b.Identifier; }),
              end);
}

} // namespace ostrel

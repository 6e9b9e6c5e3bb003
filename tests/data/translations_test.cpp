// The translations built into the program: every seed text translated with the same arguments, and
// their loading into new and existing files.

#include "data/schema_upgrade.h"
#include "data/seed.h"
#include "data/seed_texts.h"
#include "data/translations.h"
#include "platform/db/connection.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>

namespace ostrel {

namespace {

// The arguments a text is formatted with: printf conversions in their order, then the numbered
// placeholders, whose order a translation may change.
QStringList Arguments(const QString& text) {
    // A space flag is left out: "% or more" is prose, not a conversion.
    static const QRegularExpression conversion(
        QStringLiteral("%(?:%|[-+#0]*\\d*(?:\\.\\d+)?[diouxXeEfFgGcsp]|\\d+)"));
    // Conversions keep their order, because printf takes its arguments by position. Numbered
    // placeholders are sorted, because their number and not their place selects the argument. Thus
    // "%2 of %1: %s" and "%s: %1, %2" both give %s, %1, %2 and count as equal.
    QStringList printf, numbered;
    for (const QRegularExpressionMatch& m : conversion.globalMatch(text)) {
        const QString a = m.captured();
        (a.size() > 1 && a[1].isDigit() ? numbered : printf) << a;
    }
    numbered.sort();
    return printf + numbered;
}

// A doubled ampersand stands for a visible one, so pairs are removed before looking for a single
// one: "R&&D" has no mnemonic and "R&&D &plan" has one. The removal works on a copy, as it changes
// the string in place.
bool HasMnemonic(const QString& text) {
    return QString(text).remove(QStringLiteral("&&")).contains(QLatin1Char('&'));
}

QString Join(const std::vector<int>& ids) {
    QStringList s;
    for (int id : ids)
        s << QString::number(id);
    return s.join(QLatin1Char(' '));
}

} // namespace

TEST(Translations, EveryFileTranslatesEverySeedTextWithItsArguments) {
    const QDir dir(QStringLiteral(":/translations"));
    const QStringList files = dir.entryList({QStringLiteral("*.txt")}, QDir::Files);
    // Without this check an empty listing would pass, since the loop below would have nothing to
    // examine.
    ASSERT_TRUE(files.contains(QStringLiteral("de.txt")));
    for (const QString& name : files) {
        SCOPED_TRACE(name.toStdString());
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        QStringList errors;
        const TTranslation t = ParseTranslation(file.readAll(), &errors);
        EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
        // A working copy: each text that has a seed is taken out below, so whatever remains at the
        // end has an identifier that the program does not know.
        std::map<int, QString> texts(t.Texts.begin(), t.Texts.end());
        // Identifiers are gathered instead of failing at the first one, so that a single run tells
        // a translator about all the texts to correct in a file.
        std::vector<int> missing, wrongArguments, wrongMnemonic, tooLong;
        for (int i = 0; i < kEnglishTextCount; ++i) {
            const TSeedText& seed = kEnglishTexts[i];
            const auto found = texts.find(seed.Identifier);
            if (found == texts.end()) {
                missing.push_back(seed.Identifier);
                continue;
            }
            const QString english = QString::fromUtf8(seed.Text);
            if (Arguments(found->second) != Arguments(english)) wrongArguments.push_back(seed.Identifier);
            // Only the presence of a mnemonic has to agree; the letter may differ, as the words
            // do.
            if (HasMnemonic(found->second) != HasMnemonic(english)) wrongMnemonic.push_back(seed.Identifier);
            // The width of the table's Text column.
            if (found->second.size() > 255) tooLong.push_back(seed.Identifier);
            texts.erase(found);
        }
        std::vector<int> extra;
        for (const auto& [id, text] : texts)
            extra.push_back(id);
        EXPECT_TRUE(missing.empty()) << "texts to translate: " << Join(missing).toStdString();
        EXPECT_TRUE(extra.empty()) << "identifiers the program does not have: " << Join(extra).toStdString();
        EXPECT_TRUE(wrongArguments.empty())
            << "arguments differ from the English: " << Join(wrongArguments).toStdString();
        EXPECT_TRUE(wrongMnemonic.empty())
            << "'&' differs from the English: " << Join(wrongMnemonic).toStdString();
        EXPECT_TRUE(tooLong.empty()) << "more than 255 characters: " << Join(tooLong).toStdString();
    }
}

TEST(Translations, FileFormatAndItsFaults) {
    QStringList errors;
    // The sample mixes both line endings and contains a plain comment and a blank line, neither of
    // which is an error. In the file the escapes are a backslash and a letter, hence the doubled
    // backslashes here. An empty text after the tab is still an entry, as 902 shows.
    const TTranslation t =
        ParseTranslation(QByteArrayLiteral("# A language\r\n# language: pt_BR\n# name: Português\n"
                                           "\n901\t&OK\n5304\tfalhou: %s\\nFechar?\\tC:\\\\x\n"
                                           "902\t\n"),
                         &errors);
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(t.Code, QStringLiteral("pt_BR"));
    EXPECT_EQ(t.Name, QStringLiteral("Português"));
    // A list of pairs and not a map, so the comparison also covers the order: the texts come in
    // the order of the file, with 5304 ahead of 902.
    const std::vector<std::pair<int, QString>> expected{
        {901, QStringLiteral("&OK")}, {5304, QStringLiteral("falhou: %s\nFechar?\tC:\\x")}, {902, QString()}};
    EXPECT_EQ(t.Texts, expected);

    const struct {
        const char* line;
        const char* error;
    } faults[] = {
        {"901 &OK", "line 3: no identifier and tab"},
        {"abc\t&OK", "line 3: no identifier and tab"},
        {"901\tends in \\", "line 3: a backslash other than \\n, \\t or \\\\"},
        {"901\tC:\\x", "line 3: a backslash other than \\n, \\t or \\\\"},
        {"108\tJa", "line 3: identifier 108 given twice"},
    };
    for (const auto& f : faults) {
        errors.clear();
        // The name line follows the fault on purpose: if parsing stopped at the bad line, a second
        // error about a missing name would appear.
        const TTranslation bad = ParseTranslation(
            QByteArrayLiteral("# language: de\n108\tJa\n") + f.line + "\n# name: Deutsch", &errors);
        EXPECT_EQ(errors, QStringList{QString::fromUtf8(f.error)}) << f.line;
        EXPECT_EQ(bad.Texts.size(), 1u) << f.line; // the line at fault is left out
    }
    errors.clear();
    ParseTranslation(QByteArrayLiteral("108\tJa\n"), &errors);
    EXPECT_EQ(errors, (QStringList{QStringLiteral("line 0: no \"# language:\" line"),
                                   QStringLiteral("line 0: no \"# name:\" line")}));
}

TEST(Translations, LocaleChoosesTheTranslation) {
    // The language decides and the country does not, so Austria and Switzerland get the same
    // German. A language without a translation, such as French, falls back to English.
    const struct {
        const char* locale;
        const char* code; // empty: English, no translation
    } cases[] = {
        {"de_DE", "de"}, {"de_AT", "de"}, {"de_CH", "de"}, {"de", "de"},
        {"en_US", ""},   {"en_GB", ""},   {"fr_FR", ""},   {"C", ""},
    };
    for (const auto& c : cases) {
        const TTranslation* t = TranslationForLocale(QLocale(QString::fromLatin1(c.locale)));
        // No translation is a null pointer, which becomes an empty string here so that it can be
        // compared with the table.
        EXPECT_EQ(t ? t->Code.toStdString() : std::string(), c.code) << c.locale;
    }
    // Pointers are compared: the lookups by name and by locale must lead to the same object and
    // not to two equal ones.
    EXPECT_EQ(TranslationNamed(QStringLiteral("Deutsch")),
              TranslationForLocale(QLocale(QStringLiteral("de_DE"))));
    EXPECT_EQ(TranslationNamed(QStringLiteral("English")), nullptr);
}

// Works on a newly created database and keeps one connection open for the whole test, so the
// upgrade functions are called directly on it and not through the opening of a project file.
class TranslationLoading : public ::testing::Test {
protected:
    void SetUp() override {
        File = Dir.filePath(QStringLiteral("ostrel.mdb"));
        CreateDatabase(File, {});
        C.Open(File);
    }
    QString Text(int language, int id) const {
        TStatement st(
            C, QStringLiteral(
                   "SELECT Text FROM STRINGTABLE WHERE [Custom Language ID] = ?1 AND Identifier = ?2"));
        st.BindAll({language, id});
        // The marker tells a missing row from a row whose text is empty.
        return st.Step() ? st.Column(0).toString() : QStringLiteral("(none)");
    }
    int Count(const QString& sql) const {
        TStatement st(C, sql);
        // A query without a row gives -1, which cannot be mistaken for a count of 0.
        return st.Step() ? st.Column(0).toInt() : -1;
    }
    const TTranslation& German() const { return *TranslationNamed(QStringLiteral("Deutsch")); }
    // Declared before the connection and so destroyed after it: the file is closed by the time its
    // directory is removed.
    QTemporaryDir Dir;
    QString File;
    TConnection C;
};

// English has key 1 and the built-in language comes next. In the comparison of descriptions, IS
// NOT also counts NULL against a text as a difference, where a plain <> would pass over it.
TEST_F(TranslationLoading, NewFileHoldsEveryLanguageAfterEnglish) {
    EXPECT_EQ(schema::LanguageIDNamed(C, QStringLiteral("English")), 1);
    const int german = schema::LanguageIDNamed(C, QStringLiteral("Deutsch"));
    EXPECT_EQ(german, 2);
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM STRINGTABLE WHERE [Custom Language ID] = 2")),
              static_cast<int>(German().Texts.size()));
    // The escape in the translation file has become a real line break, while the %s is left for
    // the caller to fill in.
    EXPECT_EQ(Text(german, 5304),
              QStringLiteral("Die Zeichnungen dieses Projekts konnten nicht gespeichert werden: "
                             "%s\nDas Fenster trotzdem schließen?"));
    // The maintainer's description comes with the text, as for English.
    EXPECT_EQ(
        Count(QStringLiteral("SELECT count(*) FROM STRINGTABLE a JOIN STRINGTABLE b ON a.Identifier = "
                             "b.Identifier WHERE a.[Custom Language ID] = 1 AND b.[Custom Language ID] = 2 "
                             "AND a.Description IS NOT b.Description")),
        0);
    EXPECT_FALSE(schema::LacksTranslations(C));
    EXPECT_FALSE(schema::UpgradeSchema(C)); // nothing to add
}

TEST_F(TranslationLoading, UpgradeAddsWhatIsMissingAndKeepsWhatIsThere) {
    // One text is reworded and two are deleted, so that the upgrade has something to keep as well
    // as something to add.
    C.ExecuteScript(QStringLiteral(
        "UPDATE STRINGTABLE SET Text = 'Meine Wahl' WHERE [Custom Language ID] = 2 "
        "AND Identifier = 901;"
        "DELETE FROM STRINGTABLE WHERE [Custom Language ID] = 2 AND Identifier IN (902, 7907);"));
    EXPECT_TRUE(schema::LacksTranslations(C));
    // The file already has the current version, so missing translations alone are reason enough
    // for the upgrade to write.
    EXPECT_TRUE(schema::UpgradeSchema(C));
    EXPECT_EQ(Text(2, 901), QStringLiteral("Meine Wahl"));
    EXPECT_EQ(Text(2, 902), QStringLiteral("&Abbrechen"));
    EXPECT_EQ(Text(2, 7907), QStringLiteral("Nächstes Objekt"));
    EXPECT_EQ(Text(1, 902), QStringLiteral("&Cancel"));

    // A file made before the language shipped gets it whole, after its own languages.
    C.ExecuteScript(QStringLiteral(
        "DELETE FROM STRINGTABLE WHERE [Custom Language ID] = 2;"
        "DELETE FROM CUSTOM_LANGUAGE WHERE [Custom Language ID] = 2;"
        "INSERT INTO CUSTOM_LANGUAGE ([Custom Language ID], [Custom Language]) VALUES (2, 'Eigene');"));
    // The result is the number of texts added, here the entire translation, because both its name
    // and its rows were gone.
    EXPECT_EQ(schema::AddMissingTranslations(C), static_cast<int>(German().Texts.size()));
    // Key 2 now belongs to the user's own language, so German takes 3. Languages are found by
    // name, and a key that is in use is not taken over.
    EXPECT_EQ(schema::LanguageIDNamed(C, QStringLiteral("Deutsch")), 3);
    EXPECT_EQ(Text(3, 902), QStringLiteral("&Abbrechen"));
    // The user's language had no texts and gets none: gaps are filled only for languages that the
    // program ships.
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM STRINGTABLE WHERE [Custom Language ID] = 2")), 0);
    // Nothing is missing any more, so a repeated call adds nothing.
    EXPECT_EQ(schema::AddMissingTranslations(C), 0);
}

} // namespace ostrel

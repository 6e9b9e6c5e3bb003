#pragma once

// Languages besides English ship as translation files in data/translations/, one file per language,
// built into the program. Creating a database and opening a writable one add each language (found by
// its name) and the texts it lacks; texts the file already holds are kept, so a user's own wording
// survives an upgrade.

#include <QByteArray>
#include <QLocale>
#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

namespace ostrel {

class TConnection;

struct TTranslation {
    QString FileName;
    QString Code; // the locale's language, "de", or language and territory, "pt_BR"
    QString Name; // the row of CUSTOM_LANGUAGE
    std::vector<std::pair<int, QString>> Texts;
};

// Reads a translation file: comment lines start with '#', "# language: CODE" and "# name: NAME" among
// them; every other line is an identifier, a tab and the text, with "\n" for a line feed, "\t" for a
// tab and "\\" for a backslash. Each fault is appended to errors as "line N: reason"; lines at fault
// are left out.
TTranslation ParseTranslation(const QByteArray& content, QStringList* errors);

// The translations built into the program, in the order of their file names.
const std::vector<TTranslation>& BuiltInTranslations();

// The built-in translation that a locale asks for (its first user-interface language that one of
// them offers, "de_AT" taking "de"); null for English or a language none offers.
const TTranslation* TranslationForLocale(const QLocale& locale);
// The built-in translation of a CUSTOM_LANGUAGE name; null when none has that name.
const TTranslation* TranslationNamed(const QString& name);

namespace schema {

// The "Custom Language ID" of the language of that name, the first if there are several; 0 if none.
int LanguageIDNamed(const TConnection& connection, const QString& name);
// True when a built-in language, or one of its texts, is missing from the file.
bool LacksTranslations(const TConnection& connection);
// Adds the built-in languages the file lacks and, to each, the texts it lacks; returns the number of
// texts added.
int AddMissingTranslations(const TConnection& connection);

} // namespace schema

} // namespace ostrel

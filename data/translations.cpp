/*
 * Turns the translation files built into the program into rows of the database's language and text
 * tables, and picks the one that suits a locale. ParseTranslation reads a file's header and texts,
 * BuiltInTranslations keeps the results for the whole run, and the lookups by locale or name hand
 * out pointers into that list. LacksTranslations tells whether a database needs anything and
 * AddMissingTranslations writes it; both match languages by name and texts by identifier, so a
 * text worded differently from the built-in one counts as present.
 */
#include "data/translations.h"

#include "data/schema_upgrade.h"
#include "data/seed_texts.h"
#include "platform/db/connection.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <set>

namespace ostrel {

namespace {

// Undoes the escapes of a text; false on a lone or unknown backslash.
bool Unescape(const QString& written, QString& text) {
    text.clear();
    text.reserve(written.size());
    for (qsizetype i = 0; i < written.size(); ++i) {
        const QChar c = written[i];
        if (c != QLatin1Char('\\')) {
            text += c;
            continue;
        }
        // Steps onto the character after the backslash; a backslash that ends the text has none,
        // and reading on would pass the end.
        if (++i == written.size()) return false;
        switch (written[i].unicode()) {
        case 'n':
            text += QLatin1Char('\n');
            break;
        case 't':
            text += QLatin1Char('\t');
            break;
        case '\\':
            text += QLatin1Char('\\');
            break;
        default:
            return false;
        }
    }
    return true;
}

// "# key: value" of the header; false for any other comment.
bool HeaderValue(const QString& comment, const QString& key, QString& value) {
    const QString prefix = key + QLatin1Char(':');
    const QString body = comment.mid(1).trimmed();
    if (!body.startsWith(prefix, Qt::CaseInsensitive)) return false;
    value = body.mid(prefix.size()).trimmed();
    return true;
}

// Binary search, so it relies on the seed texts standing in increasing order of identifier. An
// identifier that English lacks gets an empty description.
const char* EnglishDescription(int identifier) {
    const TSeedText* end = kEnglishTexts + kEnglishTextCount;
    const TSeedText* seed = std::lower_bound(kEnglishTexts, end, identifier,
                                             [](const TSeedText& t, int id) { return t.Identifier < id; });
    return seed != end && seed->Identifier == identifier ? seed->Description : "";
}

} // namespace

TTranslation ParseTranslation(const QByteArray& content, QStringList* errors) {
    TTranslation t;
    std::set<int> seen;
    const auto fault = [errors](int line, const QString& reason) {
        if (errors) *errors << QStringLiteral("line %1: %2").arg(line).arg(reason);
    };
    const QList<QByteArray> lines = content.split('\n');
    for (int n = 0; n < lines.size(); ++n) {
        QString line = QString::fromUtf8(lines[n]);
        if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
        if (line.isEmpty()) continue;
        if (line.startsWith(QLatin1Char('#'))) {
            QString value;
            if (HeaderValue(line, QStringLiteral("language"), value))
                t.Code = value;
            else if (HeaderValue(line, QStringLiteral("name"), value))
                t.Name = value;
            continue;
        }
        const qsizetype tab = line.indexOf(QLatin1Char('\t'));
        bool ok = false;
        const int id = tab < 0 ? 0 : line.left(tab).toInt(&ok);
        QString text;
        // Without a tab ok stays false, so a missing tab and a non-number before it give the same
        // fault. The identifier is recorded only once the text unescapes: a line with a bad escape
        // does not make a later good one a duplicate. Of two good lines the first is kept.
        if (!ok)
            fault(n + 1, QStringLiteral("no identifier and tab"));
        else if (!Unescape(line.mid(tab + 1), text))
            fault(n + 1, QStringLiteral("a backslash other than \\n, \\t or \\\\"));
        else if (!seen.insert(id).second)
            fault(n + 1, QStringLiteral("identifier %1 given twice").arg(id));
        else
            t.Texts.emplace_back(id, text);
    }
    if (t.Code.isEmpty()) fault(0, QStringLiteral("no \"# language:\" line"));
    if (t.Name.isEmpty()) fault(0, QStringLiteral("no \"# name:\" line"));
    return t;
}

// Parsed on the first call and not changed afterwards, which keeps the pointers returned by the
// two functions below valid.
const std::vector<TTranslation>& BuiltInTranslations() {
    static const std::vector<TTranslation> translations = [] {
        std::vector<TTranslation> list;
        const QDir dir(QStringLiteral(":/translations"));
        for (const QString& name : dir.entryList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name)) {
            QFile file(dir.filePath(name));
            if (!file.open(QIODevice::ReadOnly)) continue;
            // No errors are collected here: faulty lines are dropped silently and the rest of the
            // file is used.
            TTranslation t = ParseTranslation(file.readAll(), nullptr);
            t.FileName = name;
            // A file without a name or language cannot be matched to a row or a locale.
            if (!t.Code.isEmpty() && !t.Name.isEmpty()) list.push_back(std::move(t));
        }
        return list;
    }();
    return translations;
}

const TTranslation* TranslationForLocale(const QLocale& locale) {
    QStringList wanted = locale.uiLanguages();
    if (wanted.isEmpty()) wanted << locale.name();
    // For each wanted language in turn, a full match goes before one on the language part alone:
    // "pt-BR" becomes "pt_BR", which takes a translation coded pt_BR, else one coded pt, but not
    // pt_PT. Reaching English ends the search, even if a later language has a translation.
    for (QString language : wanted) {
        language.replace(QLatin1Char('-'), QLatin1Char('_'));
        // English is the program's own language: a locale that asks for it first gets no translation.
        if (language == QLatin1String("en") || language.startsWith(QLatin1String("en_"))) return nullptr;
        for (const TTranslation& t : BuiltInTranslations())
            if (language.compare(t.Code, Qt::CaseInsensitive) == 0) return &t;
        for (const TTranslation& t : BuiltInTranslations())
            if (language.section(QLatin1Char('_'), 0, 0).compare(t.Code, Qt::CaseInsensitive) == 0) return &t;
    }
    return nullptr;
}

const TTranslation* TranslationNamed(const QString& name) {
    for (const TTranslation& t : BuiltInTranslations())
        if (t.Name == name) return &t;
    return nullptr;
}

namespace schema {

// Gives 0 when no row has the name, which the callers take as absent; of several such rows the
// lowest ID is used.
int LanguageIDNamed(const TConnection& connection, const QString& name) {
    TStatement st(connection,
                  QStringLiteral("SELECT [Custom Language ID] FROM [CUSTOM_LANGUAGE] "
                                 "WHERE [Custom Language] = ?1 ORDER BY [Custom Language ID] LIMIT 1"));
    st.Bind(1, name);
    return st.Step() ? st.Column(0).toInt() : 0;
}

bool LacksTranslations(const TConnection& connection) {
    for (const TTranslation& t : BuiltInTranslations()) {
        const int language = LanguageIDNamed(connection, t.Name);
        if (language == 0) return true;
        const std::set<int> have = TextIdentifiers(connection, language);
        for (const auto& [id, text] : t.Texts)
            if (!have.contains(id)) return true;
    }
    return false;
}

// Returns the number of texts added, not counting new language rows. It opens no transaction
// itself; BuildDatabase runs it inside one.
int AddMissingTranslations(const TConnection& connection) {
    int added = 0;
    for (const TTranslation& t : BuiltInTranslations()) {
        int language = LanguageIDNamed(connection, t.Name);
        if (language == 0) {
            TStatement insert(
                connection, QStringLiteral("INSERT INTO [CUSTOM_LANGUAGE] ([Custom Language]) VALUES (?1)"));
            insert.Bind(1, t.Name);
            insert.Step();
            language = LanguageIDNamed(connection, t.Name);
        }
        // Reading this once before the inserts is enough, because ParseTranslation lets an
        // identifier into Texts only once.
        const std::set<int> have = TextIdentifiers(connection, language);
        TStatement insert(
            connection,
            QStringLiteral("INSERT INTO [STRINGTABLE] ([Custom Language ID], [Text], [Identifier], "
                           "[Can Modify], [Description]) VALUES (?1, ?2, ?3, 1, ?4)"));
        for (const auto& [id, text] : t.Texts) {
            if (have.contains(id)) continue;
            insert.BindInt(1, language);
            insert.Bind(2, text);
            insert.BindInt(3, id);
            insert.Bind(4, QString::fromUtf8(EnglishDescription(id)));
            insert.Step();
            insert.Reset();
            ++added;
        }
    }
    return added;
}

} // namespace schema

} // namespace ostrel

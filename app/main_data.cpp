#include "app/main_data.h"

#include "app/main_data_rules.h"

#include "data/schema.h"
#include "data/schema_upgrade.h"
#include "data/seed_texts.h"
#include "data/string_table.h"
#include "data/translations.h"

#include <QSettings>

#include <algorithm>
#include <iterator>

namespace ostrel {

using schema::Link;
using schema::Table;

namespace {

// The reference tables, masters before their details: created, linked to their masters and opened in
// this order, and released in the reverse one. The text query on STRINGTABLE stands apart.
struct TMainDataTable {
    std::unique_ptr<TDataSet> TMainData::*Member;
    const char* Name;
    std::unique_ptr<TDataSet> TMainData::*Master; // none for a master
    const char* MasterColumn;
};

constexpr TMainDataTable kMainDataTables[] = {
    {&TMainData::GEOLOGY_SETTbl, "GEOLOGY_SET", nullptr, nullptr},
    {&TMainData::GEOLOGYTbl, "GEOLOGY", &TMainData::GEOLOGY_SETTbl, "Geology Set ID"},
    {&TMainData::CONVERSION_FORMULATbl, "CONVERSION_FORMULA", nullptr, nullptr},
    {&TMainData::SV_CONVERSIONTbl, "SV_CONVERSION", &TMainData::CONVERSION_FORMULATbl,
     "Conversion Formula ID"},
    {&TMainData::UCS_CONVERSIONTbl, "UCS_CONVERSION", &TMainData::CONVERSION_FORMULATbl,
     "Conversion Formula ID"},
    {&TMainData::PROJECTTbl, "PROJECT", nullptr, nullptr},
    {&TMainData::OPTIONSTbl, "OPTIONS", &TMainData::PROJECTTbl, "Project ID"},
    {&TMainData::CUSTOM_LANGUAGETbl, "CUSTOM_LANGUAGE", nullptr, nullptr},
};

} // namespace

TMainData::TMainData(const QString& fileName, schema::TOpenIntent intent) {
    Access = schema::OpenDatabase(ADOConnection1, fileName, intent);
    for (const TMainDataTable& t : kMainDataTables)
        this->*t.Member = Table(ADOConnection1, t.Name);
    STRINGTABLETbl = std::make_unique<TQuery>(&ADOConnection1,
                                              QStringLiteral("select * from STRINGTABLE order by Identifier"),
                                              schema::AllTables());
    for (const TMainDataTable& t : kMainDataTables)
        if (t.Master) Link(*(this->*t.Member), *(this->*t.Master), t.MasterColumn);
    Link(*STRINGTABLETbl, *CUSTOM_LANGUAGETbl, "Custom Language ID");
    for (const TMainDataTable& t : kMainDataTables)
        (this->*t.Member)->Open();
    TextObserver = STRINGTABLETbl->AddObserver([this](const TDataSetChange& change) {
        if (change.Kind == TDataSetChange::TKind::CurrentChanged) return;
        TextCacheFilled = false;
        TextCache.clear();
    });
    STRINGTABLETbl->Open();
    if (schema::IsReadOnly(Access))
        for (const TMainDataTable& t : kMainDataTables)
            (this->*t.Member)->SetReadOnly(true);
    SetStringTableLookup([this](int id, bool lf) { return GetStringTableText(id, lf); });
    InstallMainDataRules(*this);
}

TMainData::~TMainData() {
    SetStringTableLookup({});
    STRINGTABLETbl->RemoveObserver(TextObserver);
    STRINGTABLETbl.reset();
    for (auto t = std::rbegin(kMainDataTables); t != std::rend(kMainDataTables); ++t)
        (this->*t->Member).reset();
}

QString TMainData::BuiltInText(int identifier) const {
    // A file that is only read keeps the texts of the program that made it: a text added since is
    // shown as built in, where the file has it in no language at all. A text one language lacks
    // stays "undef", so that a translator sees what is missing.
    const TSeedText* end = kEnglishTexts + kEnglishTextCount;
    const TSeedText* seed = std::lower_bound(kEnglishTexts, end, identifier,
                                             [](const TSeedText& t, int id) { return t.Identifier < id; });
    if (seed == end || seed->Identifier != identifier) return QStringLiteral("undef");
    TStatement st(ADOConnection1,
                  QStringLiteral("SELECT 1 FROM [STRINGTABLE] WHERE [Identifier] = ?1 LIMIT 1"));
    st.BindInt(1, identifier);
    return st.Step() ? QStringLiteral("undef") : QString::fromUtf8(seed->Text);
}

QString TMainData::LookUpText(int identifier) const {
    TQuery& table = *STRINGTABLETbl;
    // While its notifications are held back the table may change unseen: read it as it is.
    if (table.ControlsDisabled())
        return table.Locate(QStringLiteral("Identifier"), QVariant(identifier))
                   ? table.FieldByName(QStringLiteral("Text"))->AsString()
                   : BuiltInText(identifier);
    if (!TextCacheFilled) {
        TextCache.clear();
        const int idField = table.FieldByName(QStringLiteral("Identifier"))->Index();
        const int textField = table.FieldByName(QStringLiteral("Text"))->Index();
        // Rows in table order: the first row of an identifier wins, as a search from the top finds it.
        for (int row = 0, n = table.RowCount(); row < n; ++row) {
            bool ok = false;
            const int id = table.RowValue(row, idField).toInt(&ok);
            if (ok && !TextCache.contains(id))
                TextCache.insert(id, table.RowValue(row, textField).toString());
        }
        TextCacheFilled = true;
    }
    auto found = TextCache.constFind(identifier);
    if (found == TextCache.cend()) found = TextCache.insert(identifier, BuiltInText(identifier));
    return *found;
}

QString TMainData::GetStringTableText(int identifier, bool appendLineFeed) const {
    if (!STRINGTABLETbl || !STRINGTABLETbl->Active()) return QString();
    QString text = LookUpText(identifier);
    if (appendLineFeed) text += QLatin1Char('\n');
    return text;
}

bool TMainData::SelectCustomLanguage(int languageID) {
    if (!CUSTOM_LANGUAGETbl || !CUSTOM_LANGUAGETbl->Active()) return false;
    return CUSTOM_LANGUAGETbl->Locate(QStringLiteral("Custom Language ID"), QVariant(languageID));
}

int TMainData::StartupLanguageID(const QLocale& locale) const {
    const QSettings settings(QSettings::SystemScope, QStringLiteral("Velmora"), QStringLiteral("Ostrel"));
    bool ok = false;
    const int id = settings.value(QStringLiteral("1.0/LanguageID")).toString().trimmed().toInt(&ok);
    if (ok) return id;
    const TTranslation* translation = TranslationForLocale(locale);
    const int localeID = translation ? schema::LanguageIDNamed(ADOConnection1, translation->Name) : 0;
    return localeID != 0 ? localeID : 1;
}

void TMainData::SelectStartupLanguage(const QLocale& locale) {
    SelectCustomLanguage(StartupLanguageID(locale));
}

QString TMainData::CurrentLanguageCode() const {
    if (!CUSTOM_LANGUAGETbl || !CUSTOM_LANGUAGETbl->Active() || CUSTOM_LANGUAGETbl->RecordCount() == 0)
        return QString();
    const TTranslation* translation =
        TranslationNamed(CUSTOM_LANGUAGETbl->FieldByName(QStringLiteral("Custom Language"))->AsString());
    return translation ? translation->Code : QString();
}

} // namespace ostrel

#pragma once

// The application-wide data module: one connection for the program's lifetime, the project list,
// the reference tables and the language and text tables.

#include "data/schema_upgrade.h"
#include "platform/db/connection.h"
#include "platform/db/dataset.h"

#include <QHash>
#include <QLocale>
#include <QString>

#include <memory>

namespace ostrel {

class TMainData {
public:
    // Connects to fileName and opens every dataset; throws EDatabaseError naming the file and the
    // problem. While it exists, GetStringTableText reads its text table.
    explicit TMainData(const QString& fileName, schema::TOpenIntent intent = schema::TOpenIntent::ReadWrite);
    ~TMainData();
    TMainData(const TMainData&) = delete;
    TMainData& operator=(const TMainData&) = delete;

    // The text of the current language, "undef" when it has none, "" when the table is closed. A
    // program text the file holds in no language (a file older than the text, only read) is the
    // built-in English one.
    QString GetStringTableText(int identifier, bool appendLineFeed) const;
    // Makes the language current; false (and the current language kept) when it does not exist.
    bool SelectCustomLanguage(int languageID);
    // The choice made at start-up: setting "1.0/LanguageID" of the system-wide settings of
    // organisation "Velmora", application "Ostrel" when it holds a number; otherwise the language of
    // the file that the locale asks for, language 1 when it asks for none the file holds.
    void SelectStartupLanguage(const QLocale& locale = QLocale::system());
    int StartupLanguageID(const QLocale& locale) const;
    // The locale name ("de") of the current language's built-in translation; empty for English or a
    // language the program does not ship.
    QString CurrentLanguageCode() const;

    TConnection ADOConnection1;
    // Other than ReadWrite: the file is only read (see schema::TFileAccess); nothing may be written.
    schema::TFileAccess Access = schema::TFileAccess::ReadWrite;
    std::unique_ptr<TDataSet> GEOLOGY_SETTbl;
    std::unique_ptr<TDataSet> GEOLOGYTbl;
    std::unique_ptr<TDataSet> CONVERSION_FORMULATbl;
    std::unique_ptr<TDataSet> SV_CONVERSIONTbl;
    std::unique_ptr<TDataSet> UCS_CONVERSIONTbl;
    std::unique_ptr<TDataSet> PROJECTTbl;
    std::unique_ptr<TDataSet> OPTIONSTbl;
    std::unique_ptr<TDataSet> CUSTOM_LANGUAGETbl;
    std::unique_ptr<TQuery> STRINGTABLETbl;

    TDataSource* GEOLOGY_SETSrc() const { return GEOLOGY_SETTbl->Source(); }
    TDataSource* GEOLOGYSrc() const { return GEOLOGYTbl->Source(); }
    TDataSource* CONVERSION_FORMULASrc() const { return CONVERSION_FORMULATbl->Source(); }
    TDataSource* SV_CONVERSIONSrc() const { return SV_CONVERSIONTbl->Source(); }
    TDataSource* UCS_CONVERSIONSrc() const { return UCS_CONVERSIONTbl->Source(); }
    TDataSource* PROJECTSrc() const { return PROJECTTbl->Source(); }
    TDataSource* CUSTOM_LANGUAGESrc() const { return CUSTOM_LANGUAGETbl->Source(); }
    TDataSource* STRINGTABLESrc() const { return STRINGTABLETbl->Source(); }

private:
    QString BuiltInText(int identifier) const;
    QString LookUpText(int identifier) const;

    // The current language's texts by identifier, filled on the first lookup after any change of the
    // text table (another language, a refresh, an edit): a window asks for a dozen texts per drawn
    // section, and scanning the table for each showed in every animation step.
    mutable QHash<int, QString> TextCache;
    mutable bool TextCacheFilled = false;
    int TextObserver = 0;
};

} // namespace ostrel

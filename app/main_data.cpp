#include "app/main_data.h"

#include "app/main_data_rules.h"

#include "data/schema.h"
#include "data/schema_upgrade.h"
#include "data/string_table.h"

#include <QSettings>

namespace ostrel {

using schema::Link;
using schema::Table;

TMainData::TMainData(const QString& fileName, schema::TOpenIntent intent) {
    Access = schema::OpenDatabase(ADOConnection1, fileName, intent);
    GEOLOGY_SETTbl = Table(ADOConnection1, "GEOLOGY_SET");
    GEOLOGYTbl = Table(ADOConnection1, "GEOLOGY");
    CONVERSION_FORMULATbl = Table(ADOConnection1, "CONVERSION_FORMULA");
    SV_CONVERSIONTbl = Table(ADOConnection1, "SV_CONVERSION");
    UCS_CONVERSIONTbl = Table(ADOConnection1, "UCS_CONVERSION");
    PROJECTTbl = Table(ADOConnection1, "PROJECT");
    OPTIONSTbl = Table(ADOConnection1, "OPTIONS");
    CUSTOM_LANGUAGETbl = Table(ADOConnection1, "CUSTOM_LANGUAGE");
    STRINGTABLETbl = std::make_unique<TQuery>(&ADOConnection1,
                                              QStringLiteral("select * from STRINGTABLE order by Identifier"),
                                              schema::AllTables());
    Link(*GEOLOGYTbl, *GEOLOGY_SETTbl, "Geology Set ID");
    Link(*SV_CONVERSIONTbl, *CONVERSION_FORMULATbl, "Conversion Formula ID");
    Link(*UCS_CONVERSIONTbl, *CONVERSION_FORMULATbl, "Conversion Formula ID");
    Link(*OPTIONSTbl, *PROJECTTbl, "Project ID");
    Link(*STRINGTABLETbl, *CUSTOM_LANGUAGETbl, "Custom Language ID");
    for (TDataSet* d : {GEOLOGY_SETTbl.get(), GEOLOGYTbl.get(), CONVERSION_FORMULATbl.get(),
                        SV_CONVERSIONTbl.get(), UCS_CONVERSIONTbl.get(), PROJECTTbl.get(), OPTIONSTbl.get(),
                        CUSTOM_LANGUAGETbl.get(), static_cast<TDataSet*>(STRINGTABLETbl.get())})
        d->Open();
    if (schema::IsReadOnly(Access))
        for (TDataSet* d :
             {GEOLOGY_SETTbl.get(), GEOLOGYTbl.get(), CONVERSION_FORMULATbl.get(), SV_CONVERSIONTbl.get(),
              UCS_CONVERSIONTbl.get(), PROJECTTbl.get(), OPTIONSTbl.get(), CUSTOM_LANGUAGETbl.get()})
            d->SetReadOnly(true);
    SetStringTableLookup([this](int id, bool lf) { return GetStringTableText(id, lf); });
    InstallMainDataRules(*this);
}

TMainData::~TMainData() {
    SetStringTableLookup({});
    STRINGTABLETbl.reset();
    CUSTOM_LANGUAGETbl.reset();
    OPTIONSTbl.reset();
    PROJECTTbl.reset();
    UCS_CONVERSIONTbl.reset();
    SV_CONVERSIONTbl.reset();
    CONVERSION_FORMULATbl.reset();
    GEOLOGYTbl.reset();
    GEOLOGY_SETTbl.reset();
}

QString TMainData::GetStringTableText(int identifier, bool appendLineFeed) const {
    if (!STRINGTABLETbl || !STRINGTABLETbl->Active()) return QString();
    QString text = STRINGTABLETbl->Locate(QStringLiteral("Identifier"), QVariant(identifier))
                       ? STRINGTABLETbl->FieldByName(QStringLiteral("Text"))->AsString()
                       : QStringLiteral("undef");
    if (appendLineFeed) text += QLatin1Char('\n');
    return text;
}

bool TMainData::SelectCustomLanguage(int languageID) {
    if (!CUSTOM_LANGUAGETbl || !CUSTOM_LANGUAGETbl->Active()) return false;
    return CUSTOM_LANGUAGETbl->Locate(QStringLiteral("Custom Language ID"), QVariant(languageID));
}

int TMainData::StartupLanguageID() {
    const QSettings settings(QSettings::SystemScope, QStringLiteral("Velmora"), QStringLiteral("Ostrel"));
    bool ok = false;
    const int id = settings.value(QStringLiteral("1.0/LanguageID")).toString().trimmed().toInt(&ok);
    return ok ? id : 1;
}

void TMainData::SelectStartupLanguage() {
    SelectCustomLanguage(StartupLanguageID());
}

} // namespace ostrel

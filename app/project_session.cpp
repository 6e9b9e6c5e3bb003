#include "app/project_session.h"

#include "app/commands.h"
#include "platform/db/errors.h"

void LoadConversion(TProjectSession& session) {
    session.ChildData->LocateConversionFormula(session.AllData->OptionsData->ConversionFormulaID);
    session.Conversion->Load();
}

std::unique_ptr<TProjectSession> OpenProjectSession(const QString& dbPath, const QString& nameOrId) {
    auto s = std::make_unique<TProjectSession>();
    try {
        s->MainData = std::make_unique<TMainData>(dbPath);
        s->MainData->SelectStartupLanguage();
        s->ChildData = std::make_unique<TChildData>(dbPath);
    } catch (const EDatabaseError& e) {
        throw ECommandError(e.Message);
    }
    TChildData& child = *s->ChildData;
    bool found = false;
    if (nameOrId.startsWith(QLatin1Char('#'))) {
        bool ok = false;
        const int id = nameOrId.mid(1).toInt(&ok);
        found = ok && child.LocateProject(id);
    } else {
        found = child.PROJECTTbl->Locate(QStringLiteral("Project Name"), QVariant(nameOrId));
    }
    if (!found) throw ECommandError(QStringLiteral("no project %1 in %2").arg(nameOrId, dbPath));
    s->Conversion = std::make_unique<TSVUCSConversion>(child.SV_CONVERSIONTbl.get(), child.UCS_CONVERSIONTbl.get());
    child.Conversion = s->Conversion.get();
    s->AllData = std::make_unique<TAllData>(&child);
    s->AllData->Load();
    LoadConversion(*s);
    return s;
}

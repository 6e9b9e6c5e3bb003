#include "app/project_session.h"

#include "app/cli/command_line.h"
#include "data/string_table.h"
#include "platform/db/errors.h"
#include "section/project_loading.h"

namespace ostrel {

std::unique_ptr<TProjectSession> OpenProjectSession(const QString& dbPath, const QString& nameOrId,
                                                    schema::TOpenIntent intent) {
    auto s = std::make_unique<TProjectSession>();
    try {
        s->MainData = std::make_unique<TMainData>(dbPath, intent);
        s->MainData->SelectStartupLanguage();
        s->ChildData = std::make_unique<TChildData>(dbPath, intent);
    } catch (const EDatabaseError& e) {
        throw ECommandError(e.Message);
    }
    TChildData& child = *s->ChildData;
    if (child.Access == schema::TFileAccess::ReadOnlyNewer)
        PrintLine(stderr, QStringLiteral("ostrel: %1").arg(GetStringTableText(schema::kNewerFileTextID)));
    bool found = false;
    if (nameOrId.startsWith(QLatin1Char('#'))) {
        bool ok = false;
        const int id = nameOrId.mid(1).toInt(&ok);
        found = ok && child.LocateProject(id);
    } else {
        found = child.PROJECTTbl->Locate(QStringLiteral("Project Name"), QVariant(nameOrId));
    }
    if (!found) throw ECommandError(QStringLiteral("no project %1 in %2").arg(nameOrId, dbPath));
    TLoadedProject loaded = LoadProject(child);
    s->Conversion = std::move(loaded.Conversion);
    s->AllData = std::move(loaded.AllData);
    return s;
}

} // namespace ostrel

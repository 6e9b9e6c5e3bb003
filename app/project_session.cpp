#include "app/project_session.h"

#include "app/cli/command_line.h"
#include "data/model_input_rules.h"
#include "data/string_table.h"
#include "platform/db/connection.h"
#include "platform/db/errors.h"
#include "section/project_loading.h"

namespace ostrel {

namespace {

// The project's identifier read straight from the file, or nothing when there is no such project.
std::optional<int> StoredProjectId(const TConnection& connection, const QString& nameOrId) {
    if (nameOrId.startsWith(QLatin1Char('#'))) {
        bool ok = false;
        const int id = nameOrId.mid(1).toInt(&ok);
        return ok ? std::optional<int>(id) : std::nullopt;
    }
    TStatement st(connection, QStringLiteral("SELECT [Project ID] FROM PROJECT WHERE [Project Name] = ?1"));
    st.Bind(1, nameOrId);
    return st.Step() ? std::optional<int>(st.Column(0).toInt()) : std::nullopt;
}

} // namespace

std::unique_ptr<TProjectSession> OpenProjectSession(const QString& dbPath, const QString& nameOrId,
                                                    schema::TOpenIntent intent) {
    auto s = std::make_unique<TProjectSession>();
    try {
        s->MainData = std::make_unique<TMainData>(dbPath, intent);
        s->MainData->SelectStartupLanguage();
        // Values the datasets cannot hold are named before any dataset reads the project's rows.
        if (const std::optional<int> id = StoredProjectId(s->MainData->ADOConnection1, nameOrId))
            if (const auto refusal = CheckStoredNumbers(s->MainData->ADOConnection1, *id))
                throw ECommandError(refusal->Message);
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

#pragma once

// A project opened the way a project window opens it, for the headless subcommands: the
// application data (text table, language), the project's data module, snapshot and conversion.

#include "app/main_data.h"
#include "data/all_data.h"
#include "data/child_data.h"
#include "data/sv_ucs_conversion.h"

#include <QString>

#include <memory>

namespace ostrel {

struct TProjectSession {
    std::unique_ptr<TMainData> MainData;
    std::unique_ptr<TChildData> ChildData;
    std::unique_ptr<TSVUCSConversion> Conversion;
    std::unique_ptr<TAllData> AllData; // loaded
};

// nameOrId is a project name (exact) or "#ID". Throws ECommandError for a missing file, a file that
// is not a usable database, or an unknown project.
// Read opens the file read-only (it stays as it is); a subcommand that stores results asks for ReadWrite.
std::unique_ptr<TProjectSession> OpenProjectSession(const QString& dbPath, const QString& nameOrId,
                                                    schema::TOpenIntent intent = schema::TOpenIntent::Read);

} // namespace ostrel

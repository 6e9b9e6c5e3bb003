#pragma once

// Creation of a new database file: schema, reference tables, texts and optionally a demo project.

#include <QString>

namespace ostrel {

struct TCreateOptions {
    bool Demo = false;  // add the demo project
    bool Force = false; // replace an existing file
};

// Builds the database in a temporary file beside fileName and renames it into place, so a failure
// never leaves a half-made file. Throws EDatabaseError (an existing file without Force included).
void CreateDatabase(const QString& fileName, const TCreateOptions& options);

// Name of the demo project that CreateDatabase adds.
QString DemoProjectName();

} // namespace ostrel

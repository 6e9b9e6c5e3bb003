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

// Builds a whole new database in a file of a unique name beside fileName, with the permissions of the
// file it is to replace (or those the umask gives), and returns that file's name; the caller moves it
// into place. Throws EDatabaseError.
QString BuildDatabase(const QString& fileName, const TCreateOptions& options);

// Throws EDatabaseError when fileName exists and the user could not open it for writing: a folder that
// lets him replace it does not make it his.
void RefuseUnwritable(const QString& fileName);

// Name of the demo project that CreateDatabase adds.
QString DemoProjectName();

} // namespace ostrel

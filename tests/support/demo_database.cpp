/*
 * Builds a fresh database file during construction.
 */
#include "tests/support/demo_database.h"

#include "data/seed.h"

namespace ostrel {

// Path is built from Dir, so Dir must stay declared first.
TDemoDatabase::TDemoDatabase(bool demo) : Path(Dir.filePath(QStringLiteral("ostrel.mdb"))) {
    TCreateOptions options;
    options.Demo = demo;
    CreateDatabase(Path, options);
}

} // namespace ostrel

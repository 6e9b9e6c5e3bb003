#include "tests/support/demo_database.h"

#include "data/seed.h"

TDemoDatabase::TDemoDatabase(bool demo) : Path(Dir.filePath(QStringLiteral("ostrel.mdb"))) {
    TCreateOptions options;
    options.Demo = demo;
    CreateDatabase(Path, options);
}

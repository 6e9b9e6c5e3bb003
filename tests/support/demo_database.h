#pragma once

// A database file made by the program itself in a temporary folder that goes with the object.

#include <QString>
#include <QTemporaryDir>

namespace ostrel {

class TDemoDatabase {
public:
    // With demo, the file holds the demo project (project 1) beside the reference tables.
    explicit TDemoDatabase(bool demo = true);
    const QString& File() const { return Path; }
    // A path for another file in the same folder.
    QString FilePath(const QString& name) const { return Dir.filePath(name); }

private:
    QTemporaryDir Dir;
    QString Path;
};

} // namespace ostrel

#pragma once

// The rules that keep the shared data consistent, hooked onto TMainData's dataset events so that they
// hold whoever changes the data: the project manager, the reference-table windows or a test.

#include <QString>

#include <functional>

namespace ostrel {

class TMainData;
class TConnection;

// Who answers "is a window open on this project?" (the main window while it exists). Without an
// answer no project counts as open.
using TProjectOpenQuery = std::function<bool(const QString& projectName)>;
void SetProjectOpenQuery(TProjectOpenQuery query);
bool ProjectOpenInWindow(const QString& projectName);

// Hooks the rules onto the data module's datasets.
void InstallMainDataRules(TMainData& data);

// The lowest geology set and conversion formula IDs that exist (0 when a table is empty), the values a
// new project's options point at.
int LowestGeologySetID(TConnection& connection);
int LowestConversionFormulaID(TConnection& connection);

} // namespace ostrel

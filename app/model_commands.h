#pragma once

// What the model subcommands (check, compute, render) share, so that they take and refuse the same
// input and report a failed check with the project window's messages.

#include "app/commands.h"

#include <QString>

#include <memory>

class TModel;
class TAllData;
struct TProjectSession;

enum class EModelKind { Floor, RoofMedium, RoofLarge };

// "floor", "roof-medium" or "roof-large"; ECommandError otherwise.
EModelKind ParseModel(const QString& name);
std::unique_ptr<TModel> CreateModel(EModelKind kind, TProjectSession& session);
// The message of a failed data check (texts 250-253).
QString CheckMessage(float code);

QString RequiredOption(const TCommandArgs& a, const QString& option);
void RejectPositional(const TCommandArgs& a);
// A whole number given for option; what names its unit in the error ("metres").
int WholeNumber(const QString& option, const QString& text, const char* what);
// The range of the Goto dialog: -50 (floor) or 5 (roofs) up to the panel length.
void CheckDistance(EModelKind kind, const TAllData& data, int distance);
// Checks the distance, then runs the model's data check and computes the section at distance as Goto
// does (the profile, the floor's load, the cells). Returns 0, or 3 after writing the check's message or
// the model's error as one line "ostrel COMMAND: ..." on standard error.
int ComputeSection(EModelKind kind, TProjectSession& session, int distance, const QString& command);

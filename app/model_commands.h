#pragma once

// What the model subcommands (check, compute, render) share, so that they take and refuse the same
// input. The model itself, its data-check messages and its distance range come from section/, as in
// the project window.

#include "app/commands.h"
#include "section/analysis.h"

#include <QString>

#include <cstdio>

namespace ostrel {

class TAllData;
struct TProjectSession;

// "floor", "roof-medium" or "roof-large"; ECommandError otherwise.
TModelKind ParseModel(const QString& name);

QString RequiredOption(const TCommandArgs& a, const QString& option);
void RejectPositional(const TCommandArgs& a);
// A whole number given for option; what names its unit in the error ("metres").
int WholeNumber(const QString& option, const QString& text, const char* what);
// The required --distance, in whole metres.
int RequiredDistance(const TCommandArgs& a);
// ECommandError when the distance lies outside the model's range for this panel.
void CheckDistance(TModelKind kind, const TAllData& data, int distance);
// The model-input check of section/: true when the values let the model start; otherwise prints the
// message (on stderr prefixed "ostrel COMMAND: ", on stdout as it stands) and returns false.
bool InputAccepted(TModelKind kind, const TProjectSession& session, const QString& command, std::FILE* out);

// Checks the input and the distance, then runs the model's data check and computes the section at
// distance as Goto does (the profile, the floor's load, the cells). Returns 0, or 3 after writing the
// message of the input check, the data check or the model's error as one line "ostrel COMMAND: ..."
// on standard error.
int ComputeSection(TModelKind kind, TProjectSession& session, int distance, const QString& command);

} // namespace ostrel

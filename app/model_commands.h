#pragma once

// What the model subcommands (check, compute, render) share, so that they take and refuse the same
// input. The model itself, its data-check messages and its distance range come from section/, as in
// the project window.

#include "app/commands.h"
#include "section/analysis.h"

#include <QString>

class TAllData;
struct TProjectSession;

// "floor", "roof-medium" or "roof-large"; ECommandError otherwise.
TModelKind ParseModel(const QString& name);

QString RequiredOption(const TCommandArgs& a, const QString& option);
void RejectPositional(const TCommandArgs& a);
// A whole number given for option; what names its unit in the error ("metres").
int WholeNumber(const QString& option, const QString& text, const char* what);
// ECommandError when the distance lies outside the model's range for this panel.
void CheckDistance(TModelKind kind, const TAllData& data, int distance);
// Checks the distance, then runs the model's data check and computes the section at distance as Goto
// does (the profile, the floor's load, the cells). Returns 0, or 3 after writing the check's message or
// the model's error as one line "ostrel COMMAND: ..." on standard error.
int ComputeSection(TModelKind kind, TProjectSession& session, int distance, const QString& command);

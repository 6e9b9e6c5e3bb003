#pragma once

// What the model subcommands (check, compute, render) share, so that they take and refuse the same
// input. The model itself, its data-check messages and its distance range come from section/, as in
// the project window.

#include "app/commands.h"
#include "section/analysis.h"

#include <QString>

#include <string>

class TAllData;

// "floor", "roof-medium" or "roof-large"; ECommandError otherwise.
TModelKind ParseModel(const QString& name);

QString RequiredOption(const TCommandArgs& a, const QString& option);
void RejectPositional(const TCommandArgs& a);
// A whole number given for option; what names its unit in the error ("metres").
int WholeNumber(const QString& option, const QString& text, const char* what);
// ECommandError when the distance lies outside the model's range for this panel.
void CheckDistance(TModelKind kind, const TAllData& data, int distance);
// Writes text to file (aside and renamed), or to standard output when file is empty; ECommandError
// when the file cannot be written.
void WriteOutput(const QString& file, const std::string& text);

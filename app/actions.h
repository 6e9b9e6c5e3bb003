#pragma once

// The command table of the main window: every command with its caption text, shortcuts, glyph,
// enabled rule and handler. Menus, toolbar and command states are built from it by name; adding a
// command is one row here and its handler (the main window's, or one in the project window's table).

#include "window/project_window.h"

#include <QKeySequence>
#include <QList>
#include <QString>

#include <vector>

namespace ostrel {

class TMainForm;
struct TActionDef;

// The main window's part of a command.
using TMainCommand = void (TMainForm::*)(const TActionDef&);

struct TActionDef {
    const char* Name;           // the action's name, e.g. "FileProjectManager"
    const char* Category;       // File, Edit, Data, View, Draw, Tools, Window, Help
    const char* DefaultCaption; // shown until the text table is read
    int TextID;
    // The first is the command's own; further ones are for keys a desktop environment often takes.
    QList<QKeySequence> Shortcuts;
    int Image;          // index of the glyph, -1 for none
    int ToolNumber;     // drawing tools: the manager's tool number; -1 for other commands
    TEnabledRule Rule;  // when it may run
    bool Writes;        // writes to the database file: disabled on a read-only file or view-only project
    TMainCommand Main;  // the main window's handler, run first; null for none
    bool ProjectWindow; // then the active project window carries it out (its handler table)
};

// What the enabled states follow: the main window's own state and, when there is one, the state of
// the active project window.
struct TCommandContext {
    bool HasProjectWindow = false;
    bool ReadOnlyFile = false;
    const TProjectWindowState* Active = nullptr;
};

const std::vector<TActionDef>& ActionTable();
const TActionDef* FindActionDef(const QString& name);
// The one rule of every command's enabled state.
bool CommandEnabled(const TActionDef& command, const TCommandContext& context);

// The radio groups kept by hand: executing one member checks it and unchecks its sisters.
const std::vector<QString>& DrawingToolActions();
const std::vector<QString>& AnalysisActions();
const std::vector<QString>& ViewActions();

// Glyph file of an image index, a Qt resource path; empty for -1.
QString GlyphPath(int image);
// Menu captions: member name, text identifier, default caption.
struct TMenuDef {
    const char* Name;
    int TextID;
    const char* DefaultCaption;
};
const std::vector<TMenuDef>& MenuTable();

} // namespace ostrel

#pragma once

// The command table of the main window: every command with its caption text, shortcuts, glyph and
// enabled rule. Menus, toolbar and command states are built from it by name.

#include <QKeySequence>
#include <QList>
#include <QString>

#include <vector>

namespace ostrel {

struct TActionDef {
    const char* Name;           // the action's name, e.g. "FileProjectManager"
    const char* Category;       // File, Edit, Data, View, Draw, Tools, Window, Help
    const char* DefaultCaption; // shown until the text table is read
    int TextID;
    // The first is the command's own; further ones are for keys a desktop environment often takes.
    QList<QKeySequence> Shortcuts;
    int Image;          // index of the glyph, -1 for none
    bool AlwaysEnabled; // otherwise enabled only while a project window exists
    int ToolNumber;     // drawing tools: the manager's tool number; -1 for other commands
};

const std::vector<TActionDef>& ActionTable();
const TActionDef* FindActionDef(const QString& name);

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

#pragma once

// The menu bar and toolbar of the main window, built from the command table by action name.

#include "app/command_states.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <vector>

class QMenu;
class QMenuBar;
class QToolBar;
class QWidget;

namespace ostrel {

using TMenuMap = QHash<QString, QMenu*>;

// The items of a menu by action name, in order; an empty name is a separator.
struct TMenuItems {
    const char* Menu;
    QStringList Items;
};
const std::vector<TMenuItems>& MenuItems();
// The toolbar's buttons by action name, in order; an empty name is a separator.
const QStringList& ToolBarItems();

// Creates one action per command of the table (parent owns them), with default captions, shortcuts
// and glyphs.
TActionMap CreateActions(QWidget* parent);
// Fills the menu bar in the order of the menus; returns the menus by member name.
TMenuMap BuildMainMenu(QMenuBar* bar, const TActionMap& actions);
void BuildToolBar(QToolBar* toolBar, const TActionMap& actions);
// Sets the captions from the text table; a command with a second shortcut shows both in its menu item.
void LocaliseCaptions(const TActionMap& actions, const TMenuMap& menus);

} // namespace ostrel

#pragma once

// Names for assistive technology. Screen readers read a control by its accessible name: buttons,
// check boxes and actions are named by their captions and edits by the label whose buddy they are,
// so only controls without a caption need a name of their own, a text of the table like any other.
//
//     SetAccessibleName(ProjectList, GetStringTableText(7903));
//
// A window names its controls right after it localised them, so the names follow the language.

#include <QList>
#include <QString>

class QWidget;

namespace ostrel {

namespace ui {

// A caption as a screen reader should say it: mnemonic markers removed ("&&" stays one '&'), and no
// trailing line feed, colon or ellipsis.
QString AccessibleText(const QString& caption);
// Sets the accessible name of widget (ignored when null) from a caption or a text of the table.
void SetAccessibleName(QWidget* widget, const QString& text);
// Lists, grids and tab widgets are not named by the label whose buddy they are (only edits and
// boxes are): this gives each such buddy under root the text of its label. Call after localising.
void NameBuddiesFromLabels(QWidget& root);
// The name assistive technology reads for widget: its own, or the one its kind derives (a button's
// caption, the text of the label it is the buddy of, a window's title).
QString ReadAccessibleName(QWidget* widget);
// The controls under root that take keyboard focus and have no readable name (tests call this on
// every window). Hidden controls count too: they may be shown later.
QList<QWidget*> UnnamedControls(QWidget& root);

} // namespace ui

} // namespace ostrel

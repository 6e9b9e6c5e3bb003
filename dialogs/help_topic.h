#pragma once

// F1 in a dialog opens the guide at the dialog's chapter. Dialogs are told their chapter (an anchor of
// the guide) where they are made; the program says how the guide is shown.

#include <QString>

#include <functional>

class QWidget;

namespace ostrel {

// F1 anywhere in window shows the guide at anchor.
void SetHelpTopic(QWidget* window, const QString& anchor);
// The anchor set for window, empty when none.
QString HelpTopic(const QWidget* window);
// How the guide is shown at an anchor for the window that asked; without a handler F1 does nothing.
using THelpTopicHandler = std::function<void(const QString& anchor, QWidget* window)>;
void SetHelpTopicHandler(THelpTopicHandler handler);

} // namespace ostrel

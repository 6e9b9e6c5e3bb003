#pragma once

// The one question about values the entry limits allow but rocks and coal hardly have, shared by the
// dialogs that store them and the window that computes with them.

#include <QString>
#include <QStringList>

class QWidget;

namespace ostrel {

// Asks about the lines not yet in accepted, with the text questionTextID formatted with them all;
// OK adds them to accepted. True when nothing was new or the user pressed OK; false: Cancel.
bool ConfirmUnusualValues(QWidget* parent, const QStringList& lines, QStringList& accepted,
                          int questionTextID, const QString& caption);

} // namespace ostrel

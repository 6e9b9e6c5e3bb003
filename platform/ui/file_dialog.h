#pragma once

// File dialogs as on the rest of the desktop: the desktop's own dialog (Qt's own where nobody can
// see a native one: under the offscreen platform that tests use, or where the dialog carries
// controls of ours), opened in the folder last used for that kind of file, with the type last
// chosen and a proposed name. What the user chose is remembered per kind, in the user's settings.

#include <QString>

class QFileDialog;

namespace ostrel {

namespace ui {

enum class TFileDialogLook {
    Desktop,         // the desktop's own where there is one
    WithOwnControls, // Qt's own: the caller adds widgets to its layout
};

// Before the dialog is run. kind names what is chosen ("database", "picture", "csv", "las");
// proposedName is a file name without folder (empty for none). When a remembered type is among the
// dialog's name filters it is selected and the proposed name takes its suffix.
void PrepareFileDialog(QFileDialog& dialog, const QString& kind, const QString& proposedName = QString(),
                       TFileDialogLook look = TFileDialogLook::Desktop);
// After OK: the folder of the chosen file and the chosen type are remembered for kind.
void RememberFileDialog(const QFileDialog& dialog, const QString& kind);
// The folder last used for kind (or for any kind when none was yet); empty when none was.
QString LastFolder(const QString& kind);

} // namespace ui

} // namespace ostrel

#include "platform/ui/file_dialog.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSettings>

namespace ostrel {

namespace ui {

namespace {

QSettings UserSettings() {
    return QSettings(QSettings::UserScope, QStringLiteral("Velmora"), QStringLiteral("Ostrel"));
}

QString FolderKey(const QString& kind) {
    return QStringLiteral("1.0/FileDialogs/%1Folder").arg(kind);
}

QString TypeKey(const QString& kind) {
    return QStringLiteral("1.0/FileDialogs/%1Type").arg(kind);
}

const QString kAnyFolderKey = QStringLiteral("1.0/FileDialogs/LastFolder");

// The first suffix of a name filter such as "PNG picture (*.png)"; empty for "*" or none.
QString SuffixOf(const QString& filter) {
    static const QRegularExpression pattern(QStringLiteral("\\*\\.([A-Za-z0-9]+)"));
    const QRegularExpressionMatch m = pattern.match(filter);
    return m.hasMatch() ? m.captured(1) : QString();
}

// name with suffix in place of the suffix of one of the dialog's types, or added.
QString WithSuffix(const QFileDialog& dialog, const QString& name, const QString& suffix) {
    if (name.isEmpty() || suffix.isEmpty()) return name;
    const QFileInfo info(name);
    bool known = false;
    for (const QString& filter : dialog.nameFilters())
        known = known || (!SuffixOf(filter).isEmpty() &&
                          info.suffix().compare(SuffixOf(filter), Qt::CaseInsensitive) == 0);
    return (known ? name.left(name.size() - info.suffix().size() - 1) : name) + QLatin1Char('.') + suffix;
}

} // namespace

QString LastFolder(const QString& kind) {
    const QSettings s = UserSettings();
    QString folder = s.value(FolderKey(kind)).toString();
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) folder = s.value(kAnyFolderKey).toString();
    return QFileInfo(folder).isDir() ? folder : QString();
}

void PrepareFileDialog(QFileDialog& dialog, const QString& kind, const QString& proposedName,
                       TFileDialogLook look) {
    // Nobody sees a native dialog under the offscreen platform, and the dialog runner answers only
    // Qt's own.
    const bool own = look == TFileDialogLook::WithOwnControls ||
                     QGuiApplication::platformName() == QLatin1String("offscreen");
    dialog.setOption(QFileDialog::DontUseNativeDialog, own);
    const QString folder = LastFolder(kind);
    if (!folder.isEmpty()) dialog.setDirectory(folder);
    QString name = proposedName;
    const QSettings s = UserSettings();
    const QString type = s.value(TypeKey(kind)).toString();
    if (!type.isEmpty() && dialog.nameFilters().contains(type)) {
        dialog.selectNameFilter(type);
        if (!SuffixOf(type).isEmpty()) {
            dialog.setDefaultSuffix(SuffixOf(type));
            name = WithSuffix(dialog, name, SuffixOf(type));
        }
    }
    if (!name.isEmpty()) dialog.selectFile(name);
    if (dialog.acceptMode() != QFileDialog::AcceptSave) return;
    // A type chosen for saving is the type saved: the name typed so far takes its suffix.
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog](const QString& filter) {
        const QString suffix = SuffixOf(filter);
        if (suffix.isEmpty()) return;
        dialog.setDefaultSuffix(suffix);
        if (auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            edit && !edit->text().isEmpty())
            edit->setText(WithSuffix(dialog, edit->text(), suffix));
    });
}

void RememberFileDialog(const QFileDialog& dialog, const QString& kind) {
    const QStringList files = dialog.selectedFiles();
    if (files.isEmpty()) return;
    QSettings s = UserSettings();
    const QString folder = QFileInfo(files.front()).absolutePath();
    s.setValue(FolderKey(kind), folder);
    s.setValue(kAnyFolderKey, folder);
    if (dialog.nameFilters().size() > 1) s.setValue(TypeKey(kind), dialog.selectedNameFilter());
}

} // namespace ui

} // namespace ostrel

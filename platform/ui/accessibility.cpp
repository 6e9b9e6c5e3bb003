#include "platform/ui/accessibility.h"

#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QComboBox>
#include <QLabel>
#include <QWidget>

namespace ostrel {

namespace ui {

QString AccessibleText(const QString& caption) {
    QString out;
    out.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == QLatin1Char('&')) {
            if (i + 1 < caption.size() && caption[i + 1] == QLatin1Char('&')) out += QLatin1Char('&');
            ++i;
            if (i < caption.size() && caption[i] != QLatin1Char('&')) out += caption[i];
            continue;
        }
        out += caption[i];
    }
    out = out.trimmed();
    for (const QString& tail : {QStringLiteral("..."), QStringLiteral(":"), QStringLiteral("\u2026")})
        if (out.endsWith(tail)) out = out.left(out.size() - tail.size()).trimmed();
    return out;
}

void SetAccessibleName(QWidget* widget, const QString& text) {
    if (widget) widget->setAccessibleName(AccessibleText(text));
}

void NameBuddiesFromLabels(QWidget& root) {
    for (QLabel* label : root.findChildren<QLabel*>())
        if (QWidget* buddy = label->buddy(); buddy && buddy->accessibleName().isEmpty())
            SetAccessibleName(buddy, label->text());
}

QString ReadAccessibleName(QWidget* widget) {
    if (!widget) return {};
    if (QAccessibleInterface* a = QAccessible::queryAccessibleInterface(widget))
        return a->text(QAccessible::Name);
    return widget->accessibleName();
}

QList<QWidget*> UnnamedControls(QWidget& root) {
    QList<QWidget*> unnamed;
    QList<QWidget*> all = root.findChildren<QWidget*>();
    all.prepend(&root);
    for (QWidget* w : all) {
        // Windows owned by root (dialogs, the help window) are checked on their own.
        if (!(w->focusPolicy() & Qt::TabFocus) || w->window() != root.window()) continue;
        // The viewport of a list or an editor takes focus for its scroll area, and the editor inside a
        // spin box or a combo box for its owner: the owner carries the name.
        QWidget* owner = w->parentWidget();
        if (auto* area = qobject_cast<QAbstractScrollArea*>(owner); area && area->viewport() == w) continue;
        if (qobject_cast<QAbstractSpinBox*>(owner) || qobject_cast<QComboBox*>(owner)) continue;
        const QString name = ReadAccessibleName(w).trimmed();
        if (name.isEmpty() || name == QLatin1String("undef")) unnamed << w;
    }
    return unnamed;
}

} // namespace ui

} // namespace ostrel

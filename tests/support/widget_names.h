#pragma once

// Names and classes of widgets, for a test's failure message.

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

namespace ostrel {

inline QString DescribeWidgets(const QList<QWidget*>& widgets) {
    QStringList names;
    for (QWidget* w : widgets)
        names << QStringLiteral("%1 (%2)").arg(w->objectName(),
                                               QString::fromLatin1(w->metaObject()->className()));
    return names.join(QStringLiteral(", "));
}

} // namespace ostrel

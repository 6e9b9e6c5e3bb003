#include "dialogs/help_topic.h"

#include <QKeySequence>
#include <QShortcut>
#include <QVariant>
#include <QWidget>

namespace ostrel {

namespace {

constexpr char kHelpTopicProperty[] = "ostrelHelpTopic";

THelpTopicHandler& Handler() {
    static THelpTopicHandler handler;
    return handler;
}

} // namespace

void SetHelpTopic(QWidget* window, const QString& anchor) {
    const bool installed = window->property(kHelpTopicProperty).isValid();
    window->setProperty(kHelpTopicProperty, anchor);
    if (installed) return;
    auto* f1 = new QShortcut(QKeySequence::HelpContents, window);
    f1->setContext(Qt::WindowShortcut);
    QObject::connect(f1, &QShortcut::activated, window, [window] {
        if (Handler()) Handler()(HelpTopic(window), window);
    });
}

QString HelpTopic(const QWidget* window) {
    return window->property(kHelpTopicProperty).toString();
}

void SetHelpTopicHandler(THelpTopicHandler handler) {
    Handler() = std::move(handler);
}

} // namespace ostrel

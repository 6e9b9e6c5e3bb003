#include "dialogs/help_topic.h"

#include <QKeySequence>
#include <QShortcut>
#include <QVariant>
#include <QWidget>

namespace ostrel {

namespace {

constexpr char kHelpTopicProperty[] = "ostrelHelpTopic";

std::function<void(const QString&)>& Handler() {
    static std::function<void(const QString&)> handler;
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
        if (Handler()) Handler()(HelpTopic(window));
    });
}

QString HelpTopic(const QWidget* window) {
    return window->property(kHelpTopicProperty).toString();
}

void SetHelpTopicHandler(std::function<void(const QString&)> handler) {
    Handler() = std::move(handler);
}

} // namespace ostrel

/*
 * Shows the HTML guide in a browser, beside a tree of headings and a filterable list of terms.
 * LoadGuide gives the same text to the browser, FillContents and FillIndex; the last two pick out
 * anchors with regular expressions and store them as user data in their items. Choosing an item
 * scrolls the browser to its anchor. ShowContents and ShowTopic load the guide when it is not
 * loaded yet, and a failed load leaves Loaded false, so the next showing tries again.
 */
#include "app/help_window.h"

#include "app/settings.h"
#include "app/text_format.h"
#include "data/string_table.h"
#include "platform/ui/accessibility.h"

#include <QDesktopServices>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRegularExpression>
#include <QSplitter>
#include <QTabWidget>
#include <QTextBrowser>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWindow>

namespace ostrel {

namespace {

const QString kBuiltInGuide = QStringLiteral(":/help/ostrel_help.html");

} // namespace

// Qt::Window makes this a top-level window even when it has a parent, which still owns it.
THelpWindow::THelpWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("HelpWindow"));
    setWindowTitle(GetStringTableText(7024, false));
    Tabs = new QTabWidget(this);
    ContentsTree = new QTreeWidget(Tabs);
    ContentsTree->setObjectName(QStringLiteral("ContentsTree"));
    ContentsTree->setHeaderHidden(true);
    auto* indexPage = new QWidget(Tabs);
    IndexFilter = new QLineEdit(indexPage);
    IndexFilter->setObjectName(QStringLiteral("IndexFilter"));
    IndexFilter->setClearButtonEnabled(true);
    IndexList = new QListWidget(indexPage);
    IndexList->setObjectName(QStringLiteral("IndexList"));
    auto* indexLayout = new QVBoxLayout(indexPage);
    indexLayout->setContentsMargins(4, 4, 4, 4);
    auto* filterRow = new QHBoxLayout;
    auto* filterLabel = new QLabel(GetStringTableText(7027, false), indexPage);
    filterLabel->setBuddy(IndexFilter);
    filterRow->addWidget(filterLabel);
    filterRow->addWidget(IndexFilter);
    indexLayout->addLayout(filterRow);
    indexLayout->addWidget(IndexList);
    Tabs->addTab(ContentsTree, GetStringTableText(7025, false));
    Tabs->addTab(indexPage, GetStringTableText(7026, false));
    Browser = new QTextBrowser(this);
    Browser->setObjectName(QStringLiteral("Browser"));
    // The browser must not follow links itself, or a link to another document would replace the
    // guide. The anchorClicked handler below decides instead.
    Browser->setOpenLinks(false);
    using ui::SetAccessibleName;
    SetAccessibleName(ContentsTree, GetStringTableText(7025));
    SetAccessibleName(IndexList, GetStringTableText(7026));
    SetAccessibleName(Browser, GetStringTableText(7904));
    SetAccessibleName(Tabs, GetStringTableText(7905));
    auto* splitter = new QSplitter(this);
    splitter->addWidget(Tabs);
    splitter->addWidget(Browser);
    // Only the browser has a stretch factor, so width gained by enlarging the window goes to the
    // text.
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({230, 620});
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(splitter);
    resize(880, 620);

    auto go = [this](const QString& anchor) {
        if (!anchor.isEmpty()) Browser->scrollToAnchor(anchor);
    };
    // Activation covers the keyboard and clicking covers a single mouse click. Where both signals
    // arrive, the second scrolls to the same anchor again.
    connect(ContentsTree, &QTreeWidget::itemActivated, this,
            [go](QTreeWidgetItem* item) { go(item->data(0, Qt::UserRole).toString()); });
    connect(ContentsTree, &QTreeWidget::itemClicked, this,
            [go](QTreeWidgetItem* item) { go(item->data(0, Qt::UserRole).toString()); });
    connect(IndexList, &QListWidget::itemActivated, this,
            [go](QListWidgetItem* item) { go(item->data(Qt::UserRole).toString()); });
    connect(IndexList, &QListWidget::itemClicked, this,
            [go](QListWidgetItem* item) { go(item->data(Qt::UserRole).toString()); });
    connect(IndexFilter, &QLineEdit::textChanged, this, [this](const QString& t) { FilterIndex(t); });
    // For example, "#roof" has neither scheme nor path and scrolls to "roof", while
    // "other.html#roof" has a path and goes to the desktop.
    connect(Browser, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) {
        // Links inside the guide move within it; others go to the desktop's handlers.
        if (url.scheme().isEmpty() && url.path().isEmpty())
            Browser->scrollToAnchor(url.fragment());
        else
            QDesktopServices::openUrl(url);
    });
}

bool THelpWindow::LoadGuide() {
    const QString setting = HelpFileSetting();
    const QString name = setting.isEmpty() ? kBuiltInGuide : setting;
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly)) {
        // The message takes the guide's place in the browser, so the window can still be shown.
        Browser->setPlainText(FormatStringTableText(7028, {name}));
        return false;
    }
    // Decoded as UTF-8 whatever character set the HTML declares.
    const QString html = QString::fromUtf8(file.readAll());
    Browser->setHtml(html);
    FillContents(html);
    FillIndex(html);
    Loaded = true;
    return true;
}

// Matches come in document order, so chapter is the latest level 2 heading and takes the level 3
// headings that follow. Levels 2, 3, 3, 2 give two top items, the first with two children.
void THelpWindow::FillContents(const QString& html) {
    ContentsTree->clear();
    // Chapters are <h2><a name="...">, sections <h3><a name="...">.
    static const QRegularExpression heading(
        QStringLiteral("<h([23])[^>]*>\\s*<a name=\"([^\"]+)\"\\s*>\\s*</a>(.*?)</h\\1>"),
        QRegularExpression::DotMatchesEverythingOption);
    QTreeWidgetItem* chapter = nullptr;
    for (auto it = heading.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        QString title = m.captured(3);
        // Inline tags are cut out before the spaces are tidied, and &amp; is the one entity
        // decoded: "<i>Roof</i> &amp; floor" becomes "Roof & floor".
        title.remove(QRegularExpression(QStringLiteral("<[^>]*>")));
        title = title.simplified().replace(QStringLiteral("&amp;"), QStringLiteral("&"));
        // A section that comes before the first chapter has no parent to go under and becomes a
        // top item.
        QTreeWidgetItem* item = m.captured(1) == QLatin1String("2") || !chapter
                                    ? new QTreeWidgetItem(ContentsTree, {title})
                                    : new QTreeWidgetItem(chapter, {title});
        if (m.captured(1) == QLatin1String("2")) chapter = item;
        item->setData(0, Qt::UserRole, m.captured(2));
    }
    ContentsTree->expandAll();
}

// The pattern needs name before class and a term without inner tags; other anchors are left out. A
// term marked in two places gets two entries, each with its own anchor.
void THelpWindow::FillIndex(const QString& html) {
    IndexList->clear();
    // Index terms are marked <a name="..." class="ix">term</a> where they are explained.
    static const QRegularExpression term(QStringLiteral("<a name=\"([^\"]+)\" class=\"ix\">([^<]+)</a>"));
    for (auto it = term.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        // Passing IndexList to the constructor adds the item to the list, which then owns it.
        auto* item = new QListWidgetItem(m.captured(2).simplified(), IndexList);
        item->setData(Qt::UserRole, m.captured(1));
    }
    IndexList->sortItems();
}

// Items are hidden, not removed, so clearing the filter brings them all back: every text contains
// the empty string.
void THelpWindow::FilterIndex(const QString& text) {
    for (int i = 0; i < IndexList->count(); ++i)
        IndexList->item(i)->setHidden(!IndexList->item(i)->text().contains(text, Qt::CaseInsensitive));
}

void THelpWindow::ShowContents() {
    if (!Loaded) LoadGuide();
    Tabs->setCurrentIndex(0);
    show();
    // The native window handle may not exist until show has run, so this comes after it. It also
    // takes the window back from a dialog that ShowTopic had attached it to.
    if (parentWidget() && windowHandle()) windowHandle()->setTransientParent(parentWidget()->windowHandle());
    raise();
    activateWindow();
}

void THelpWindow::ShowTopic(const QString& anchor, QWidget* asker) {
    if (!Loaded) LoadGuide();
    Tabs->setCurrentIndex(0);
    show();
    // An application-modal dialog blocks every window that is not its own transient.
    if (asker && asker->window()->windowHandle() && windowHandle())
        windowHandle()->setTransientParent(asker->window()->windowHandle());
    // An empty anchor leaves the guide at its current position.
    if (!anchor.isEmpty()) Browser->scrollToAnchor(anchor);
    raise();
    activateWindow();
}

} // namespace ostrel

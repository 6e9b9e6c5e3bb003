#pragma once

// The help window: the user guide (HTML) with its contents and an index of terms beside it.

#include <QWidget>

class QLineEdit;
class QListWidget;
class QTabWidget;
class QTextBrowser;
class QTreeWidget;

namespace ostrel {

class THelpWindow : public QWidget {
public:
    explicit THelpWindow(QWidget* parent);
    // Shows the window with its contents page in front.
    void ShowContents();
    // Shows the guide at anchor over asker (a modal dialog leaves the window usable while it is open).
    void ShowTopic(const QString& anchor, QWidget* asker);
    // Loads the guide: the file named by the help-file setting, else the one built into the program.
    bool LoadGuide();

    QTabWidget* Tabs;
    QTreeWidget* ContentsTree;
    QListWidget* IndexList;
    QLineEdit* IndexFilter;
    QTextBrowser* Browser;

private:
    void FillContents(const QString& html);
    void FillIndex(const QString& html);
    void FilterIndex(const QString& text);
    bool Loaded = false;
};

} // namespace ostrel

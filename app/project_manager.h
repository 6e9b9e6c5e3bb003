#pragma once

// The project manager: the project list with name, mine and bore, and the commands that create,
// rename, duplicate, delete and open projects. Every change goes through PROJECTTbl, so that the
// shared data's rules apply; a refusal of those rules is explained here.

#include <QDialog>

#include <functional>

class QLabel;
class QPushButton;
class QTreeWidget;

namespace ostrel {

class TMainData;
class TProjectNameForm;

class TProjectManager : public QDialog {
public:
    using TOpenProject = std::function<bool(const QString& name)>;
    TProjectManager(TMainData& mainData, TOpenProject openProject, QWidget* parent);
    ~TProjectManager() override;

    // Reads the rows from the file again and selects the project with selectID, or the first one.
    void Reload(int selectID = 0);
    int SelectedProjectID() const;
    bool SelectProject(const QString& name);

    // The commands; each returns whether it changed (or opened) something.
    bool NewProject();
    bool RenameProject();
    bool DuplicateProject();
    bool DeleteProject();
    bool OpenSelected();

    QTreeWidget* ProjectList;
    QPushButton* NewBtn;
    QPushButton* RenameBtn;
    QPushButton* DuplicateBtn;
    QPushButton* DeleteBtn;
    QPushButton* OpenBtn;
    QPushButton* CloseBtn;
    TProjectNameForm* NameForm;

private:
    bool LocateSelected();
    // Reads the list again and stands PROJECTTbl on the selected project; false when it is gone.
    bool Reread();
    // Asks for the names; false when cancelled or refused (with its message).
    bool AskNames(int captionID, int exceptID, const QString& name, const QString& mine, const QString& bore);
    bool NameTaken(const QString& name, int exceptID) const;
    void Refused(int textID, const QString& name);
    void UpdateButtons();

    TMainData& MainData;
    TOpenProject Open;
    QLabel* CountLabel;
};

} // namespace ostrel

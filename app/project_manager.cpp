#include "app/project_manager.h"

#include "app/main_data.h"
#include "app/project_copy.h"
#include "app/project_name_form.h"
#include "app/text_format.h"
#include "data/string_table.h"
#include "platform/db/connection.h"
#include "platform/db/errors.h"
#include "platform/ui/accessibility.h"
#include "platform/ui/dialog_runner.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace ostrel {

using namespace ui;

namespace {

const QString kID = QStringLiteral("Project ID");
const QString kName = QStringLiteral("Project Name");
const QString kMine = QStringLiteral("Mine Name");
const QString kBore = QStringLiteral("Bore Name");

QPushButton* Button(QWidget* parent, const char* name, int textID) {
    auto* b = new QPushButton(GetStringTableText(textID, false), parent);
    b->setObjectName(QLatin1String(name));
    return b;
}

void SetNames(TDataSet& project, const QString& name, const QString& mine, const QString& bore) {
    project.FieldByName(kName)->SetValue(name);
    project.FieldByName(kMine)->SetValue(mine);
    project.FieldByName(kBore)->SetValue(bore);
}

} // namespace

TProjectManager::TProjectManager(TMainData& mainData, TOpenProject openProject, QWidget* parent)
    : QDialog(parent), MainData(mainData), Open(std::move(openProject)) {
    setObjectName(QStringLiteral("ProjectManager"));
    setWindowTitle(GetStringTableText(7000, false));
    ProjectList = new QTreeWidget(this);
    ProjectList->setObjectName(QStringLiteral("ProjectList"));
    ProjectList->setRootIsDecorated(false);
    ProjectList->setAllColumnsShowFocus(true);
    ProjectList->setUniformRowHeights(true);
    ProjectList->setSortingEnabled(false);
    ProjectList->setHeaderLabels(
        {GetStringTableText(7001, false), GetStringTableText(7002, false), GetStringTableText(7003, false)});
    ProjectList->header()->setStretchLastSection(true);
    SetAccessibleName(ProjectList, GetStringTableText(7903));
    NewBtn = Button(this, "NewBtn", 7004);
    RenameBtn = Button(this, "RenameBtn", 7005);
    DuplicateBtn = Button(this, "DuplicateBtn", 7006);
    DeleteBtn = Button(this, "DeleteBtn", 7007);
    OpenBtn = Button(this, "OpenBtn", 7008);
    CloseBtn = Button(this, "CloseBtn", 7009);
    OpenBtn->setDefault(true);
    CountLabel = new QLabel(this);
    NameForm = new TProjectNameForm(this);

    auto* side = new QVBoxLayout;
    for (QPushButton* b : {OpenBtn, NewBtn, RenameBtn, DuplicateBtn, DeleteBtn})
        side->addWidget(b);
    side->addStretch();
    side->addWidget(CloseBtn);
    auto* left = new QVBoxLayout;
    left->addWidget(ProjectList);
    left->addWidget(CountLabel);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(side);
    resize(620, 340);

    connect(NewBtn, &QPushButton::clicked, this, [this] { NewProject(); });
    connect(RenameBtn, &QPushButton::clicked, this, [this] { RenameProject(); });
    connect(DuplicateBtn, &QPushButton::clicked, this, [this] { DuplicateProject(); });
    connect(DeleteBtn, &QPushButton::clicked, this, [this] { DeleteProject(); });
    connect(OpenBtn, &QPushButton::clicked, this, [this] { OpenSelected(); });
    connect(CloseBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(ProjectList, &QTreeWidget::itemActivated, this, [this] { OpenSelected(); });
    connect(ProjectList, &QTreeWidget::currentItemChanged, this, [this] { UpdateButtons(); });
}

TProjectManager::~TProjectManager() = default;

void TProjectManager::Reload(int selectID) {
    TDataSet& project = *MainData.PROJECTTbl;
    // The rows are read from the file again: a project window or another program may have changed
    // names since, and what the list shows is what the commands start from.
    project.Refresh();
    ProjectList->clear();
    QTreeWidgetItem* select = nullptr;
    // Positions are restored afterwards: the list is only a view of the table.
    const int keep = project.RecNo();
    for (project.First(); !project.Eof(); project.Next()) {
        auto* item = new QTreeWidgetItem(ProjectList, {project.FieldByName(kName)->AsString(),
                                                       project.FieldByName(kMine)->AsString(),
                                                       project.FieldByName(kBore)->AsString()});
        const int id = project.FieldByName(kID)->AsInteger();
        item->setData(0, Qt::UserRole, id);
        if (id == selectID) select = item;
    }
    if (keep >= 0 && keep < project.RecordCount()) project.MoveTo(keep);
    if (!select) select = ProjectList->topLevelItem(0);
    ProjectList->setCurrentItem(select);
    for (int c = 0; c < 2; ++c)
        ProjectList->resizeColumnToContents(c);
    CountLabel->setText(FormatStringTableText(7030, {QString::number(ProjectList->topLevelItemCount())}));
    UpdateButtons();
}

int TProjectManager::SelectedProjectID() const {
    const QTreeWidgetItem* item = ProjectList->currentItem();
    return item ? item->data(0, Qt::UserRole).toInt() : 0;
}

bool TProjectManager::SelectProject(const QString& name) {
    for (int i = 0; i < ProjectList->topLevelItemCount(); ++i)
        if (ProjectList->topLevelItem(i)->text(0) == name) {
            ProjectList->setCurrentItem(ProjectList->topLevelItem(i));
            return true;
        }
    return false;
}

void TProjectManager::UpdateButtons() {
    const bool any = ProjectList->currentItem() != nullptr;
    for (QPushButton* b : {RenameBtn, DuplicateBtn, DeleteBtn, OpenBtn})
        b->setEnabled(any);
    // A file opened for viewing only keeps its projects as they are.
    if (schema::IsReadOnly(MainData.Access))
        for (QPushButton* b : {NewBtn, RenameBtn, DuplicateBtn, DeleteBtn})
            b->setEnabled(false);
}

bool TProjectManager::Reread() {
    const int id = SelectedProjectID();
    Reload(id);
    // A project deleted elsewhere is gone from the list; no other row is acted on in its place.
    return id > 0 && SelectedProjectID() == id && LocateSelected();
}

bool TProjectManager::LocateSelected() {
    const int id = SelectedProjectID();
    return id > 0 && MainData.PROJECTTbl->Locate(kID, id);
}

bool TProjectManager::NameTaken(const QString& name, int exceptID) const {
    for (int i = 0; i < ProjectList->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = ProjectList->topLevelItem(i);
        if (item->data(0, Qt::UserRole).toInt() != exceptID &&
            item->text(0).compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

void TProjectManager::Refused(int textID, const QString& name) {
    ShowMessageBox(this, FormatStringTableText(textID, {name}), windowTitle(), TMessageButtons::Ok,
                   TMessageIcon::Warning);
}

bool TProjectManager::AskNames(int captionID, int exceptID, const QString& name, const QString& mine,
                               const QString& bore) {
    NameForm->Prepare(GetStringTableText(captionID, false), name, mine, bore);
    if (RunModalDialog(*NameForm) != mrOk) return false;
    const QString typed = NameForm->ProjectName();
    if (typed.isEmpty()) {
        ShowMessageBox(this, GetStringTableText(7020, false), windowTitle(), TMessageButtons::Ok,
                       TMessageIcon::Warning);
        return false;
    }
    if (NameTaken(typed, exceptID)) {
        Refused(7016, typed);
        return false;
    }
    return true;
}

bool TProjectManager::NewProject() {
    if (!AskNames(7013, 0, QString(), QString(), QString())) return false;
    TDataSet& project = *MainData.PROJECTTbl;
    try {
        TTransaction tx(MainData.ADOConnection1);
        project.Append();
        SetNames(project, NameForm->ProjectName(), NameForm->MineName(), NameForm->BoreName());
        project.Post(); // the rules add its options and starting rows
        tx.Commit();
    } catch (...) {
        project.Cancel();
        project.Refresh();
        throw;
    }
    Reload(project.FieldByName(kID)->AsInteger());
    return true;
}

bool TProjectManager::RenameProject() {
    if (!Reread()) return false;
    TDataSet& project = *MainData.PROJECTTbl;
    const int id = project.FieldByName(kID)->AsInteger();
    const QString old = project.FieldByName(kName)->AsString();
    const QString mine = project.FieldByName(kMine)->AsString();
    const QString bore = project.FieldByName(kBore)->AsString();
    if (!AskNames(7014, id, old, mine, bore)) return false;
    bool done = false;
    try {
        // Read again inside the write transaction, so that no other writer comes between the values
        // read and the post; only the name, and a mine or bore the user changed here, are written.
        TTransaction tx(MainData.ADOConnection1);
        project.Refresh();
        if (!project.Locate(kID, id)) {
            tx.Rollback();
            Reload();
            return false;
        }
        done = RunAbortable([&] {
            project.Edit();
            project.FieldByName(kName)->SetValue(NameForm->ProjectName());
            if (NameForm->MineName() != mine) project.FieldByName(kMine)->SetValue(NameForm->MineName());
            if (NameForm->BoreName() != bore) project.FieldByName(kBore)->SetValue(NameForm->BoreName());
            project.Post();
        });
        if (done) tx.Commit();
    } catch (...) {
        project.Cancel();
        project.Refresh();
        throw;
    }
    if (!done) {
        project.Cancel();
        Refused(7017, old); // the rule itself stays silent
        return false;
    }
    Reload(id);
    return true;
}

bool TProjectManager::DuplicateProject() {
    // The copy starts from what the file holds now, names included.
    if (!Reread()) return false;
    TDataSet& project = *MainData.PROJECTTbl;
    const int source = project.FieldByName(kID)->AsInteger();
    if (!AskNames(7015, 0, FormatStringTableText(7021, {project.FieldByName(kName)->AsString()}).left(50),
                  project.FieldByName(kMine)->AsString(), project.FieldByName(kBore)->AsString()))
        return false;
    int copy = 0;
    try {
        TTransaction tx(MainData.ADOConnection1);
        project.Append();
        SetNames(project, NameForm->ProjectName(), NameForm->MineName(), NameForm->BoreName());
        project.Post();
        copy = project.FieldByName(kID)->AsInteger();
        CopyProjectData(MainData.ADOConnection1, source, copy);
        tx.Commit();
    } catch (...) {
        project.Cancel();
        project.Refresh();
        throw;
    }
    // The options detail was read before the copy replaced the new project's row.
    if (MainData.OPTIONSTbl->Active()) MainData.OPTIONSTbl->Refresh();
    Reload(copy);
    return true;
}

bool TProjectManager::DeleteProject() {
    if (!Reread()) return false;
    TDataSet& project = *MainData.PROJECTTbl;
    const QString name = project.FieldByName(kName)->AsString();
    if (ShowMessageBox(this, FormatStringTableText(7018, {name}), GetStringTableText(7019, false),
                       TMessageButtons::YesNo, TMessageIcon::Question) != mrYes)
        return false;
    bool done = false;
    try {
        TTransaction tx(MainData.ADOConnection1);
        done = RunAbortable([&] { project.Delete(); });
        if (done) tx.Commit();
    } catch (...) {
        project.Refresh();
        throw;
    }
    if (!done) {
        Refused(7017, name);
        return false;
    }
    Reload();
    return true;
}

bool TProjectManager::OpenSelected() {
    // The name is read from the file, not the list: the list item may be the one being activated.
    MainData.PROJECTTbl->Refresh();
    if (!LocateSelected()) return false;
    if (!Open(MainData.PROJECTTbl->FieldByName(kName)->AsString())) return false;
    accept();
    return true;
}

} // namespace ostrel

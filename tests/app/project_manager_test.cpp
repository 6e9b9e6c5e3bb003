#include "app/project_manager.h"
#include "app/project_name_form.h"
#include "data/child_data.h"
#include "desktop_fixture.h"
#include "platform/ui/dialog_runner.h"

#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTreeWidget>

namespace ostrel {

using namespace ui;

namespace {

class ProjectManagerTest : public DesktopTest {
protected:
    void SetUp() override {
        DesktopTest::SetUp();
        CreateWindows();
        Manager = MainForm->ProjectManager();
        Manager->Reload();
    }
    // Answers the name dialog as a person would: types the names and presses OK.
    TDialogAnswerer Type(const QString& name, const QString& mine = QString(),
                         const QString& bore = QString()) {
        return [=](QDialog& d) {
            auto& form = dynamic_cast<TProjectNameForm&>(d);
            form.ProjectNameEdt->setText(name);
            if (!mine.isNull()) form.MineNameEdt->setText(mine);
            if (!bore.isNull()) form.BoreNameEdt->setText(bore);
            return int(mrOk);
        };
    }
    QStringList Listed() const {
        QStringList names;
        for (int i = 0; i < Manager->ProjectList->topLevelItemCount(); ++i)
            names << Manager->ProjectList->topLevelItem(i)->text(0);
        return names;
    }
    int IDOf(const QString& name) const {
        TStatement st(MainData->ADOConnection1,
                      QStringLiteral("SELECT [Project ID] FROM PROJECT WHERE [Project Name] = ?1"));
        st.Bind(1, name);
        return st.Step() ? st.Column(0).toInt() : 0;
    }
    TProjectManager* Manager = nullptr;
};

TEST_F(ProjectManagerTest, ListsProjectsWithMineAndBoreAndOpensTheFirstOne) {
    ASSERT_EQ(Listed(), QStringList{DemoProjectName()});
    QTreeWidgetItem* first = Manager->ProjectList->currentItem();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->text(1), QStringLiteral("Eastfield Colliery"));
    EXPECT_EQ(first->text(2), QStringLiteral("EF-0123"));
    // Enter on the list (item activation) opens the selected project through OpenProject.
    emit Manager->ProjectList->itemActivated(first, 0);
    EXPECT_EQ(MainForm->ProjectWindowCount(), 1);
    EXPECT_EQ(MainForm->MdiArea()->currentSubWindow()->windowTitle(), DemoProjectName());
}

TEST_F(ProjectManagerTest, NewProjectAndNamesAlreadyUsedIgnoringCase) {
    {
        TScopedAnswerer answers(
            {}, Type(QStringLiteral("North Panel"), QStringLiteral("Hillside"), QStringLiteral("HS-7")));
        EXPECT_TRUE(Manager->NewProject());
    }
    EXPECT_EQ(Listed().size(), 2);
    EXPECT_EQ(Manager->ProjectList->currentItem()->text(0), QStringLiteral("North Panel"));
    const int id = IDOf(QStringLiteral("North Panel"));
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM OPTIONS WHERE [Project ID] = ?1"), id), 1);
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM LONGWALL WHERE [Project ID] = ?1"), id), 1);
    // A new project opens at once.
    EXPECT_TRUE(Manager->OpenSelected());
    EXPECT_EQ(MainForm->ProjectWindowCount(), 1);

    for (const QString& taken : {QStringLiteral("NORTH panel"), DemoProjectName().toLower()}) {
        TScopedAnswerer answers([](const TMessageRequest&) { return mrOk; }, Type(taken));
        EXPECT_FALSE(Manager->NewProject());
        ASSERT_EQ(answers.Messages().size(), 1u);
        EXPECT_TRUE(answers.Messages()[0].Text.contains(taken)) << answers.Messages()[0].Text.toStdString();
    }
    {
        TScopedAnswerer answers([](const TMessageRequest&) { return mrOk; }, Type(QStringLiteral("   ")));
        EXPECT_FALSE(Manager->NewProject());
        EXPECT_EQ(answers.Messages().size(), 1u);
    }
    EXPECT_EQ(Listed().size(), 2);
}

TEST_F(ProjectManagerTest, RenameAndDeleteOfAnOpenProjectAreRefusedWithAnExplanation) {
    ASSERT_TRUE(OpenDemo());
    Manager->Reload();
    {
        TScopedAnswerer answers([](const TMessageRequest&) { return mrYes; },
                                Type(QStringLiteral("Renamed")));
        EXPECT_FALSE(Manager->RenameProject());
        EXPECT_FALSE(Manager->DeleteProject());
        // Both refusals explained by the manager (the rule itself says nothing); the delete was
        // confirmed first.
        ASSERT_EQ(answers.Messages().size(), 3u);
        EXPECT_EQ(answers.Messages()[0].Text,
                  QStringLiteral("The project \"%1\" is open in a window. Close its window first.")
                      .arg(DemoProjectName()));
        EXPECT_EQ(answers.Messages()[2].Text, answers.Messages()[0].Text);
    }
    EXPECT_EQ(Listed(), QStringList{DemoProjectName()});
    MainForm->MdiArea()->closeAllSubWindows();
    {
        TScopedAnswerer answers([](const TMessageRequest&) { return mrYes; },
                                Type(QStringLiteral("Renamed")));
        EXPECT_TRUE(Manager->RenameProject());
        EXPECT_TRUE(answers.Messages().empty());
    }
    EXPECT_EQ(Listed(), QStringList{QStringLiteral("Renamed")});
}

TEST_F(ProjectManagerTest, DuplicateCopiesDataOptionsAndAnnotationsButNotExportedResults) {
    const int demo = DemoID();
    {
        TConnection c;
        c.Open(File);
        TTransaction tx(c);
        TStatement obj(
            c, QStringLiteral("INSERT INTO DRAW_OBJECT ([Project ID], [Draw Object Type], X0, Name, Views) "
                              "VALUES (?1, 32, 12.5, 'Note', 2)"));
        obj.BindAll({demo});
        obj.Step();
        TStatement box(
            c, QStringLiteral(
                   "INSERT INTO DRAW_TEXTBOX ([Draw Object ID], [User Text]) VALUES (?1, 'Gas here')"));
        box.BindAll({QVariant(static_cast<qlonglong>(c.LastInsertRowId()))});
        box.Step();
        TStatement set(
            c,
            QStringLiteral(
                "INSERT INTO CALCULATION_SET ([Project ID], [Model Option], Distance) VALUES (?1, 3, 50)"));
        set.BindAll({demo});
        set.Step();
        c.ExecuteScript(QStringLiteral("UPDATE OPTIONS SET [Gas Colour] = 255"));
        tx.Commit();
    }
    {
        TScopedAnswerer answers({}, Type(QStringLiteral("Variant B")));
        EXPECT_TRUE(Manager->DuplicateProject());
    }
    const int copy = IDOf(QStringLiteral("Variant B"));
    ASSERT_GT(copy, 0);
    for (const char* table :
         {"LITHOLOGY", "SEAM", "OPTIONS", "WORKING_SEAM", "LONGWALL", "FLOOR", "DRAW_OBJECT"}) {
        const QString sql =
            QStringLiteral("SELECT count(*) FROM [%1] WHERE [Project ID] = ?1").arg(QLatin1String(table));
        EXPECT_EQ(Count(sql, copy), Count(sql, demo)) << table;
        EXPECT_GT(Count(sql, copy), 0) << table;
    }
    EXPECT_EQ(Count(QStringLiteral("SELECT [Gas Colour] FROM OPTIONS WHERE [Project ID] = ?1"), copy), 255);
    EXPECT_EQ(
        Count(QStringLiteral("SELECT count(*) FROM DRAW_TEXTBOX t JOIN DRAW_OBJECT o ON o.[Draw Object ID] = "
                             "t.[Draw Object ID] WHERE o.[Project ID] = ?1 AND t.[User Text] = 'Gas here'"),
              copy),
        1);
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM CALCULATION_SET WHERE [Project ID] = ?1"), copy), 0);
    EXPECT_EQ(Count(QStringLiteral("SELECT [Seam Depth] FROM WORKING_SEAM WHERE [Project ID] = ?1"), copy),
              350);

    // Renaming the copy leaves the original alone.
    ASSERT_TRUE(Manager->SelectProject(QStringLiteral("Variant B")));
    {
        TScopedAnswerer answers({}, Type(QStringLiteral("Variant C"), QStringLiteral("Other mine")));
        EXPECT_TRUE(Manager->RenameProject());
    }
    QStringList names = Listed();
    names.sort();
    EXPECT_EQ(names, (QStringList{DemoProjectName(), QStringLiteral("Variant C")}));
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM PROJECT WHERE [Project ID] = ?1 AND [Mine Name] = "
                                   "'Eastfield Colliery'"),
                    demo),
              1);
}

// The project window's data dialog writes the names through its own connection, as another program
// would; the manager's list was read before.
TEST_F(ProjectManagerTest, RenameAndDuplicateKeepTheNamesChangedSinceTheListWasRead) {
    const int demo = DemoID();
    const auto setNames = [&](const QString& mine, const QString& bore) {
        TChildData child(File);
        ASSERT_TRUE(child.LocateProject(demo));
        child.PROJECTTbl->Edit();
        child.PROJECTTbl->FieldByName(QStringLiteral("Mine Name"))->SetValue(mine);
        child.PROJECTTbl->FieldByName(QStringLiteral("Bore Name"))->SetValue(bore);
        child.PROJECTTbl->Post();
    };
    const auto namesOf = [&](int id) {
        TStatement st(MainData->ADOConnection1,
                      QStringLiteral("SELECT [Project Name], [Mine Name], [Bore Name] FROM PROJECT "
                                     "WHERE [Project ID] = ?1"));
        st.Bind(1, id);
        return st.Step()
                   ? QStringList{st.Column(0).toString(), st.Column(1).toString(), st.Column(2).toString()}
                   : QStringList();
    };
    setNames(QStringLiteral("Westfield"), QStringLiteral("WF-9"));
    // Shown again, the list reads what the file holds.
    Manager->Reload();
    EXPECT_EQ(Manager->ProjectList->currentItem()->text(1), QStringLiteral("Westfield"));

    // Changed again after the list was read, and once more while the name dialog is open: the
    // rename writes the name and leaves the other program's mine and bore.
    setNames(QStringLiteral("Northfield"), QStringLiteral("NF-1"));
    QStringList offered;
    {
        TScopedAnswerer answers({}, [&](QDialog& d) {
            auto& form = dynamic_cast<TProjectNameForm&>(d);
            offered = {form.MineNameEdt->text(), form.BoreNameEdt->text()};
            setNames(QStringLiteral("Southfield"), QStringLiteral("SF-2"));
            form.ProjectNameEdt->setText(QStringLiteral("Renamed"));
            return int(mrOk);
        });
        EXPECT_TRUE(Manager->RenameProject());
    }
    EXPECT_EQ(offered, (QStringList{QStringLiteral("Northfield"), QStringLiteral("NF-1")}));
    EXPECT_EQ(namesOf(demo),
              (QStringList{QStringLiteral("Renamed"), QStringLiteral("Southfield"), QStringLiteral("SF-2")}));

    // The duplicate starts from the names the file holds now and leaves the original's alone.
    setNames(QStringLiteral("Eastfield"), QStringLiteral("EF-3"));
    {
        TScopedAnswerer answers({}, Type(QStringLiteral("Copy")));
        EXPECT_TRUE(Manager->DuplicateProject());
    }
    EXPECT_EQ(namesOf(IDOf(QStringLiteral("Copy"))),
              (QStringList{QStringLiteral("Copy"), QStringLiteral("Eastfield"), QStringLiteral("EF-3")}));
    EXPECT_EQ(namesOf(demo),
              (QStringList{QStringLiteral("Renamed"), QStringLiteral("Eastfield"), QStringLiteral("EF-3")}));
}

TEST_F(ProjectManagerTest, DeletingAProjectRemovesItsExportedResults) {
    const int demo = DemoID();
    {
        TConnection c;
        c.Open(File);
        TStatement set(
            c,
            QStringLiteral(
                "INSERT INTO CALCULATION_SET ([Project ID], [Model Option], Distance) VALUES (?1, 3, 50)"));
        set.BindAll({demo});
        set.Step();
        const QVariant setID(static_cast<qlonglong>(c.LastInsertRowId()));
        // Beside the set's own rows, rows left by a set replaced earlier (whose row is gone).
        for (const char* sql :
             {"INSERT INTO CALCULATED_FRACTURE ([Calculation Set ID], Fracture, x, z) VALUES (?1, 50, 1, 2)",
              "INSERT INTO CALCULATED_STRESS ([Calculation Set ID], Stress, x, z) VALUES (?1, 12, 1, 2)",
              "INSERT INTO CALCULATED_SEAM_GAS ([Calculation Set ID], [Seam Name]) VALUES (?1, 'Top')",
              "INSERT INTO CALCULATED_FRACTURE ([Calculation Set ID], Fracture, x, z) VALUES (?1 - 1, 50, 1, "
              "2)",
              "INSERT INTO CALCULATED_SEAM_GAS ([Calculation Set ID], [Seam Name]) VALUES (?1 - 1, 'Top')"}) {
            TStatement cell(c, QString::fromLatin1(sql));
            cell.BindAll({setID});
            cell.Step();
        }
    }
    {
        // Declining the confirmation deletes nothing.
        TScopedAnswerer answers([](const TMessageRequest&) { return mrNo; });
        EXPECT_FALSE(Manager->DeleteProject());
        ASSERT_EQ(answers.Messages().size(), 1u);
        EXPECT_TRUE(answers.Messages()[0].Text.contains(DemoProjectName()));
    }
    EXPECT_EQ(Listed().size(), 1);
    {
        TScopedAnswerer answers([](const TMessageRequest&) { return mrYes; });
        EXPECT_TRUE(Manager->DeleteProject());
    }
    EXPECT_TRUE(Listed().isEmpty());
    for (const char* table : {"CALCULATION_SET", "CALCULATED_FRACTURE", "CALCULATED_STRESS",
                              "CALCULATED_SEAM_GAS", "LITHOLOGY", "OPTIONS"})
        EXPECT_EQ(
            Count(QStringLiteral("SELECT count(*) FROM [%1] WHERE ?1 = ?1").arg(QLatin1String(table)), 0), 0)
            << table;
}

} // namespace

} // namespace ostrel

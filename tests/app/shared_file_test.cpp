// Two programs on one project, and a database file that cannot be written (current or older): the
// program that comes second, or cannot write, views and says so, and every command that would write
// is disabled.

#include "tests/app/desktop_fixture.h"

#include "app/desktop.h"
#include "app/project_lock.h"
#include "platform/ui/dialog_runner.h"
#include "tests/support/older_file.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <cstdlib>

namespace ostrel {

using namespace ui;

namespace {

const char* const kWriting[] = {"DataGeometry", "DataLithology", "ToolsOptions",
                                "FileExport",   "DrawLine",      "EditDelete"};

} // namespace

TEST_F(DesktopTest, ASecondProgramOpensAProjectOpenElsewhereForViewingOnly) {
    CreateWindows();
    ASSERT_TRUE(OpenDemo());
    EXPECT_FALSE(MainForm->ActiveProjectWindow()->ViewOnly);
    EXPECT_TRUE(Action("DataGeometry")->isEnabled());

    // The other program: its own application data and main window on the same file.
    TMainData otherData(File);
    TMainForm other(otherData, File);
    TScopedAnswerer answers([](const TMessageRequest&) { return mrOk; });
    ASSERT_TRUE(otherData.PROJECTTbl->Locate(QStringLiteral("Project Name"), DemoProjectName()));
    ASSERT_TRUE(other.OpenProject(DemoProjectName()));
    ASSERT_EQ(answers.Messages().size(), 1u);
    EXPECT_EQ(answers.Messages()[0].Text, otherData.GetStringTableText(kProjectOpenElsewhereTextID, false));
    EXPECT_TRUE(other.ActiveProjectWindow()->ViewOnly);
    for (const char* name : kWriting)
        EXPECT_FALSE(other.Action(QLatin1String(name))->isEnabled()) << name;
    EXPECT_TRUE(other.Action(QStringLiteral("ViewGoto"))->isEnabled());

    // Once the first program closes the project, the next opening may write again.
    MainForm->MdiArea()->closeAllSubWindows();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    other.MdiArea()->closeAllSubWindows();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(other.OpenProject(DemoProjectName()));
    EXPECT_FALSE(other.ActiveProjectWindow()->ViewOnly);
    EXPECT_EQ(answers.Messages().size(), 1u);
}

TEST_F(DesktopTest, AFileThatCannotBeWrittenIsOpenedForViewingAndSaysSo) {
    // Root may write any file; an immutable file and folder cannot be written even so.
    const QByteArray folder = QFile::encodeName(Dir.path());
    const QByteArray file = QFile::encodeName(File);
    const QByteArray paths = "'" + file + "' '" + folder + "'";
    // As it is, and as the first version left it: an older file is read without its upgrade.
    for (const int version : {schema::CurrentVersion(), 1}) {
        SCOPED_TRACE(version);
        if (version < schema::CurrentVersion()) MakeOlderFile(File, version);
        struct TUnlock {
            QByteArray Paths;
            bool Locked;
            ~TUnlock() {
                if (Locked) (void)std::system(("chattr -i " + Paths).constData());
            }
        } unlock{paths, std::system(("chattr +i " + paths + " 2>/dev/null").constData()) == 0};
        if (!unlock.Locked && QFileInfo(File).isWritable())
            GTEST_SKIP() << "no way to make the file read-only here";
        TScopedAnswerer answers([](const TMessageRequest&) { return mrOk; });
        std::unique_ptr<TDesktop> desktop = StartDesktop(File);
        ASSERT_TRUE(desktop);
        EXPECT_EQ(desktop->MainData->Access, schema::TFileAccess::ReadOnly);
        ASSERT_GE(answers.Messages().size(), 1u);
        EXPECT_EQ(answers.Messages()[0].Text,
                  desktop->MainData->GetStringTableText(schema::kReadOnlyFileTextID, false));
        ASSERT_TRUE(desktop->MainData->PROJECTTbl->Locate(QStringLiteral("Project Name"), DemoProjectName()));
        ASSERT_TRUE(desktop->MainForm->OpenProject(DemoProjectName()));
        for (const char* name : kWriting)
            EXPECT_FALSE(desktop->MainForm->Action(QLatin1String(name))->isEnabled()) << name;
        EXPECT_TRUE(desktop->MainForm->Action(QStringLiteral("ViewGoto"))->isEnabled());
    }
}

} // namespace ostrel

#include "app/application.h"
#include "app/database_offer.h"
#include "app/desktop.h"
#include "app/main_form.h"
#include "app/splash_form.h"
#include "app/text_format.h"
#include "desktop_fixture.h"
#include "platform/ui/dialog_runner.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

namespace ostrel {

using namespace ui;

namespace {

QStringList Entries(const QString& dir) {
    return QDir(dir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
}

// A file named on the command line that does not exist: only the fatal message.
TEST(StartupTest, MissingNamedFileOnlyTheFatalMessageAndNoFileWritten) {
    QTemporaryDir dir;
    IsolateSettings(dir);
    const QString file = dir.filePath(QStringLiteral("ostrel.mdb"));
    const int windowsBefore = static_cast<int>(QApplication::topLevelWidgets().size());
    TScopedAnswerer answers([](const TMessageRequest&) { return mrOk; });
    EXPECT_EQ(StartDesktop(file), nullptr);
    ASSERT_EQ(answers.Messages().size(), 1u);
    EXPECT_EQ(answers.Messages()[0].Text, QStringLiteral("No database found!"));
    EXPECT_EQ(answers.Messages()[0].Caption, QStringLiteral("Fatal Error"));
    EXPECT_EQ(answers.Messages()[0].Icon, TMessageIcon::Warning);
    EXPECT_EQ(QApplication::topLevelWidgets().size(), windowsBefore);
    EXPECT_TRUE(Entries(dir.path()).isEmpty()) << Entries(dir.path()).join(QLatin1Char(' ')).toStdString();
}

TEST(StartupTest, FileThatIsNotADatabaseGetsTheDataLayersMessageAndIsLeftAlone) {
    QTemporaryDir dir;
    IsolateSettings(dir);
    const QString file = dir.filePath(QStringLiteral("ostrel.mdb"));
    const QByteArray junk("this is a letter, not a database\n");
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(junk);
    }
    TScopedAnswerer answers([](const TMessageRequest&) { return mrOk; });
    EXPECT_EQ(StartDesktop(file), nullptr);
    ASSERT_EQ(answers.Messages().size(), 1u);
    EXPECT_TRUE(answers.Messages()[0].Text.contains(file)) << answers.Messages()[0].Text.toStdString();
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), junk);
    EXPECT_EQ(Entries(dir.path()), QStringList{QStringLiteral("ostrel.mdb")});
}

// Answers the offer by pressing one of its buttons, and a file dialog by choosing chosenFile.
TDialogAnswerer PressInOffer(const char* button, const QString& chosenFile = QString()) {
    return [button, chosenFile](QDialog& d) {
        if (auto* files = qobject_cast<QFileDialog*>(&d)) {
            if (chosenFile.isEmpty()) return int(mrCancel);
            files->selectFile(chosenFile);
            return int(mrOk);
        }
        auto* b = d.findChild<QPushButton*>(QLatin1String(button));
        EXPECT_NE(b, nullptr) << button;
        if (b) b->click();
        return d.result() == QDialog::Accepted ? int(mrOk) : int(mrCancel);
    };
}

int ProjectCount(const QString& file) {
    TConnection c;
    c.Open(file);
    TStatement st(c, QStringLiteral("SELECT count(*) FROM PROJECT"));
    return st.Step() ? st.Column(0).toInt() : -1;
}

TEST(StartupOfferTest, CreatesTheDatabaseChosenAndTheProgramStartsOnIt) {
    const struct {
        const char* Button;
        int Projects; // in the new file; -1: no file
    } cases[] = {{"CreateEmptyBtn", 0}, {"CreateDemoBtn", 1}, {"QuitBtn", -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Button);
        QTemporaryDir dir;
        IsolateSettings(dir);
        const QString file = dir.filePath(QStringLiteral("ostrel.mdb"));
        const int windowsBefore = static_cast<int>(QApplication::topLevelWidgets().size());
        TScopedAnswerer answers([](const TMessageRequest&) { return mrOk; }, PressInOffer(c.Button));
        bool failed = true;
        const QString chosen = OfferDatabase(file, &failed);
        EXPECT_FALSE(failed);
        EXPECT_EQ(answers.Dialogs(), 1);
        EXPECT_TRUE(answers.Messages().empty());
        if (c.Projects < 0) {
            EXPECT_TRUE(chosen.isEmpty());
            EXPECT_TRUE(Entries(dir.path()).isEmpty())
                << Entries(dir.path()).join(QLatin1Char(' ')).toStdString();
            EXPECT_EQ(QApplication::topLevelWidgets().size(), windowsBefore);
            continue;
        }
        EXPECT_EQ(chosen, file);
        EXPECT_EQ(Entries(dir.path()), QStringList{QStringLiteral("ostrel.mdb")});
        EXPECT_EQ(ProjectCount(file), c.Projects);
        std::unique_ptr<TDesktop> desktop = StartDesktop(chosen);
        ASSERT_NE(desktop, nullptr);
        EXPECT_EQ(desktop->MainData->PROJECTTbl->RecordCount(), c.Projects);
    }
}

TEST(StartupOfferTest, OpenAnotherFileStartsOnItAndABadOneGetsTheFatalMessage) {
    QTemporaryDir dir;
    IsolateSettings(dir);
    const QString other = dir.filePath(QStringLiteral("elsewhere/panel.mdb"));
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("elsewhere")));
    TCreateOptions demo;
    demo.Demo = true;
    CreateDatabase(other, demo);
    const QString file = dir.filePath(QStringLiteral("ostrel.mdb"));
    {
        TScopedAnswerer answers([](const TMessageRequest&) { return mrOk; },
                                PressInOffer("OpenOtherBtn", other));
        const QString chosen = OfferDatabase(file);
        EXPECT_EQ(answers.Dialogs(), 2); // the offer, then the file dialog
        EXPECT_EQ(QFileInfo(chosen), QFileInfo(other));
        EXPECT_FALSE(QFile::exists(file));
        std::unique_ptr<TDesktop> desktop = StartDesktop(chosen);
        ASSERT_NE(desktop, nullptr);
        EXPECT_EQ(desktop->MainData->PROJECTTbl->RecordCount(), 1);
    }
    { // the file dialog cancelled: nothing to start on
        TScopedAnswerer answers([](const TMessageRequest&) { return mrOk; }, PressInOffer("OpenOtherBtn"));
        EXPECT_TRUE(OfferDatabase(file).isEmpty());
    }
    const QString letter = dir.filePath(QStringLiteral("letter.mdb"));
    {
        QFile f(letter);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("a letter, not a database\n");
    }
    TScopedAnswerer answers([](const TMessageRequest&) { return mrOk; },
                            PressInOffer("OpenOtherBtn", letter));
    const QString chosen = OfferDatabase(file);
    EXPECT_EQ(StartDesktop(chosen), nullptr);
    ASSERT_EQ(answers.Messages().size(), 1u);
    EXPECT_EQ(answers.Messages()[0].Caption, QStringLiteral("Fatal Error"));
    EXPECT_TRUE(answers.Messages()[0].Text.contains(QStringLiteral("letter.mdb")))
        << answers.Messages()[0].Text.toStdString();
}

TEST(StartupOfferTest, ADatabaseThatCannotBeCreatedIsReportedAndNothingIsLeft) {
    QTemporaryDir dir;
    IsolateSettings(dir);
    const QString file = dir.filePath(QStringLiteral("no such folder/ostrel.mdb"));
    TScopedAnswerer answers([](const TMessageRequest&) { return mrOk; }, PressInOffer("CreateDemoBtn"));
    bool failed = false;
    EXPECT_TRUE(OfferDatabase(file, &failed).isEmpty());
    EXPECT_TRUE(failed);
    ASSERT_EQ(answers.Messages().size(), 1u);
    EXPECT_EQ(answers.Messages()[0].Caption, QStringLiteral("Fatal Error"));
    EXPECT_TRUE(answers.Messages()[0].Text.contains(QStringLiteral("ostrel.mdb")))
        << answers.Messages()[0].Text.toStdString();
    EXPECT_TRUE(Entries(dir.path()).isEmpty()) << Entries(dir.path()).join(QLatin1Char(' ')).toStdString();
}

TEST_F(DesktopTest, StartupShowsTheSplashInTheChosenLanguageThenTheMainWindow) {
    AddSecondLanguage(File);
    SetLanguageSetting(2);
    TScopedAnswerer answers([](const TMessageRequest&) { return mrOk; });
    std::unique_ptr<TDesktop> desktop = StartDesktop(File);
    ASSERT_NE(desktop, nullptr);
    EXPECT_TRUE(answers.Messages().empty());
    ASSERT_TRUE(desktop->SplashForm);
    EXPECT_TRUE(desktop->SplashForm->isVisible());
    auto* welcome = desktop->SplashForm->findChild<QLabel*>(QStringLiteral("WelcomeLabel"));
    ASSERT_NE(welcome, nullptr);
    EXPECT_EQ(welcome->text(), QStringLiteral("Willkommen bei Ostrel!"));
    EXPECT_EQ(desktop->MainForm->windowTitle(), QStringLiteral("Ostrel v1.0 (de)"));
    // First run, no stored geometry: most of the screen.
    EXPECT_GT(desktop->MainForm->width(), 641);
}

// An object whose handler fails, as a command handler might.
class TFailingObject : public QObject {
public:
    bool event(QEvent* e) override {
        if (e->type() == QEvent::User) throw std::runtime_error("the export table is locked");
        return QObject::event(e);
    }
};

TEST_F(DesktopTest, ExceptionInAnEventHandlerIsShownAndTheProgramGoesOn) {
    CreateWindows();
    TScopedAnswerer answers([](const TMessageRequest&) { return mrOk; });
    TFailingObject failing;
    QCoreApplication::postEvent(&failing, new QEvent(QEvent::User));
    QCoreApplication::sendPostedEvents(&failing);
    ASSERT_EQ(answers.Messages().size(), 1u);
    EXPECT_TRUE(answers.Messages()[0].Text.contains(QStringLiteral("the export table is locked")));
    EXPECT_EQ(answers.Messages()[0].Icon, TMessageIcon::Error);
    // The loop goes on: the next event is dispatched as usual.
    bool ran = false;
    QTimer::singleShot(0, MainForm.get(), [&ran] { ran = true; });
    QCoreApplication::processEvents();
    EXPECT_TRUE(ran);
}

TEST(TextFormatTest, ValuesAreSubstitutedOnceAndNeverReadAsFormats) {
    const struct {
        const char* Format;
        QStringList Values;
        const char* Expected;
    } cases[] = {
        {"The project \"%1\" is open.", {"Alpha"}, "The project \"Alpha\" is open."},
        {"%1 and %2", {"%2", "%1"}, "%2 and %1"},       // a value's own markers stay
        {"%1 %s %d 100%", {"%n%s"}, "%n%s %s %d 100%"}, // printf markers are plain text
        {"%1 then %3", {"a"}, "a then %3"},             // a marker without a value stays
    };
    for (const auto& c : cases)
        EXPECT_EQ(SubstituteText(QString::fromUtf8(c.Format), c.Values), QString::fromUtf8(c.Expected))
            << c.Format;
}

} // namespace

} // namespace ostrel

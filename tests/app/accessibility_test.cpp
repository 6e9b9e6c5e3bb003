// What a person with a screen reader, a keyboard only or a high-density screen depends on: every
// control that takes focus has a name read from the text table, Tab reaches every control, and the
// glyphs are drawn from their SVG sources at the screen's resolution.

#include "app/actions.h"
#include "app/database_offer.h"
#include "app/help_window.h"
#include "app/project_manager.h"
#include "app/project_name_form.h"
#include "desktop_fixture.h"
#include "platform/ui/accessibility.h"
#include "tests/support/widget_names.h"

#include <QApplication>
#include <QIcon>
#include <QMdiArea>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

namespace ostrel {

using namespace ui;

namespace {

TEST(AccessibleTextTest, CaptionsAreReadWithoutTheirMarkers) {
    const struct {
        const char* Caption;
        const char* Spoken;
    } cases[] = {
        {"&OK", "OK"},
        {"Help &Contents...", "Help Contents"},
        {"Project name:", "Project name"},
        {"Rock && Coal", "Rock & Coal"},
        {"Grid title\n", "Grid title"},
        {"Trailing &", "Trailing"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AccessibleText(QString::fromUtf8(c.Caption)), QString::fromUtf8(c.Spoken)) << c.Caption;
}

class AccessibilityTest : public DesktopTest {
protected:
    // The main window and every window it owns (the shared dialogs, the help window); each must name
    // every control it has.
    QList<QWidget*> Windows() {
        MainForm->HelpWindow();
        QList<QWidget*> windows{MainForm.get()};
        for (QWidget* w : MainForm->findChildren<QWidget*>())
            // A combo box's drop-down list is Qt's own window, read through its combo box.
            if (w->isWindow() && !w->inherits("QComboBoxPrivateContainer")) windows << w;
        return windows;
    }
};

TEST_F(AccessibilityTest, EveryFocusableControlHasANameFromTheTextTable) {
    CreateWindows();
    for (QWidget* w : Windows()) {
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(UnnamedControls(*w).isEmpty())
            << w->metaObject()->className() << ": " << DescribeWidgets(UnnamedControls(*w)).toStdString();
    }
    TDatabaseOffer offer(File);
    EXPECT_TRUE(UnnamedControls(offer).isEmpty()) << DescribeWidgets(UnnamedControls(offer)).toStdString();
}

TEST_F(AccessibilityTest, NamesFollowTheLanguage) {
    AddSecondLanguage(File);
    SetLanguageSetting(2);
    CreateWindows();
    // The names are the second language's, so they come from the table and not from the code.
    EXPECT_EQ(ReadAccessibleName(MainForm->MdiArea()), QStringLiteral("Projektfenster"));
    EXPECT_EQ(ReadAccessibleName(MainForm->ProjectManager()->ProjectList), QStringLiteral("Projektliste"));
    auto* filter = MainForm->HelpWindow()->findChild<QWidget*>(QStringLiteral("IndexFilter"));
    ASSERT_NE(filter, nullptr);
    EXPECT_EQ(ReadAccessibleName(filter), QStringLiteral("Suchen:")); // named by its label
}

TEST_F(AccessibilityTest, TabReachesEveryControlOfTheProjectManager) {
    CreateWindows();
    TProjectManager& pm = *MainForm->ProjectManager();
    pm.Reload();
    pm.show();
    QApplication::setActiveWindow(&pm);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&pm));
    pm.ProjectList->setFocus();
    QList<QWidget*> expected{pm.ProjectList};
    for (QPushButton* b : {pm.OpenBtn, pm.NewBtn, pm.RenameBtn, pm.DuplicateBtn, pm.DeleteBtn, pm.CloseBtn})
        if (b->isEnabled()) expected << b;
    QList<QWidget*> reached;
    for (int i = 0; i < 2 * expected.size() && QApplication::focusWidget(); ++i) {
        if (!reached.contains(QApplication::focusWidget())) reached << QApplication::focusWidget();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    for (QWidget* w : expected)
        EXPECT_TRUE(reached.contains(w)) << w->objectName().toStdString();
    pm.hide();
}

TEST_F(AccessibilityTest, GlyphsAreDrawnAtTheScreensResolution) {
    CreateWindows();
    // A glyph kept as a 20-pixel bitmap would come back at 20 pixels and be blown up on the screen.
    for (const TActionDef& d : ActionTable()) {
        if (d.Image < 0) continue;
        const QPixmap p = MainForm->Action(QLatin1String(d.Name))->icon().pixmap(QSize(20, 20), 2.0);
        EXPECT_EQ(p.size(), QSize(40, 40)) << d.Name;
        EXPECT_DOUBLE_EQ(p.devicePixelRatio(), 2.0) << d.Name;
    }
    const QPixmap program = QIcon(QStringLiteral(":/icons/ostrel.svg")).pixmap(QSize(96, 96), 2.0);
    EXPECT_EQ(program.size(), QSize(192, 192));
}

} // namespace

} // namespace ostrel

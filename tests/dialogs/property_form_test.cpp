/*
 * Binds the property dialog to drawables in a test scene, sets its controls and calls its button
 * handlers directly, then reads the drawables back. Binding loads the controls; Apply converts
 * them, refuses as a whole if a number does not convert, and otherwise writes to the drawable. The
 * arrow buttons apply first and then bind the neighbouring drawable of the manager. The dialog
 * refers to a manager and drawables it does not own, so several tests delete or unbind them and
 * then call it again.
 */
#include "dialogs/property_form/property_form.h"

#include "data/string_table.h"
#include "drawables/drawable_line.h"
#include "drawables/drawable_text_box.h"
#include "platform/ui/dialog_runner.h"
#include "tests/drawables/scene.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFontDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <memory>

namespace ostrel {

namespace {

using test::TScene;

// A project window's drawing area with its manager, and the one property dialog bound to it.
class PropertyFormTest : public ::testing::Test {
protected:
    void SetUp() override {
        Scene = std::make_unique<TScene>();
        // Takes the scene's own map out of the arrows' round, so the tests visit just the
        // drawables they add.
        Scene->Map->SetHasProperties(false);
        Form = std::make_unique<TPropertyForm>();
    }

    // A hole: a line shown in every view, with the annotation pages.
    TDrawableLine* AddHole(float xd, float yd, float zd, float z0 = 100) {
        auto* hole = Scene->Add<TDrawableLine>(40, 40, 20, 20);
        hole->SetViews(vwAll);
        hole->SetPropertyPages(ppGeneral | ppFormat | ppExtended);
        // Starts from the current geometry, so members not assigned below keep their values. The
        // line then runs from (10, 10, z0) by the extents xd, yd and zd.
        TWorldGeometry g;
        hole->GetRelativeWorld(g);
        g.X0 = 10, g.Y0 = 10, g.Z0 = z0;
        g.XD = xd, g.YD = yd, g.ZD = zd;
        hole->SetRelativeWorld(g);
        return hole;
    }

    static TWorldGeometry World(const TDynamicDrawable& d) {
        TWorldGeometry g;
        d.GetRelativeWorld(g);
        return g;
    }

    void Bind(TDynamicDrawable* d) {
        Scene->Manager.SetAllSelected(false, false, nullptr);
        d->SetSelected(true);
        Form->BindDrawable(d, &Scene->Manager);
    }

    // Form is declared after Scene and so destroyed before it, while the manager and drawables it
    // may be bound to still exist.
    std::unique_ptr<TScene> Scene;
    std::unique_ptr<TPropertyForm> Form;
};

// True from Apply means that nothing stood in the way, not that something was written, so an
// unbound dialog gives true as well.
TEST_F(PropertyFormTest, WithoutADrawableEverythingIsDisabled) {
    EXPECT_EQ(Form->NameEdit->text(), QStringLiteral("-- -- --"));
    EXPECT_FALSE(Form->PropertyPage->isEnabled());
    EXPECT_FALSE(Form->ApplyButton->isEnabled());
    EXPECT_EQ(Form->windowTitle(), GetStringTableText(1900));
    EXPECT_TRUE(Form->ApplyButtonClick()); // nothing to apply, nothing touched
}

TEST_F(PropertyFormTest, LoadsTheDetailsOfAHole) {
    Scene->Manager.SetView(vwVertical);
    Form->SetView(vwVertical);
    // The holes start at Z 100 with plan extents 3 and 4 or -4, so the plan length is 5 and the
    // full length sqrt(9 + 16 + 144) = 13. Inclination is atan(12 / 5) = 67.38 with the sign of
    // zd; deviation is atan(4 / 3) = 53.13 with the sign opposite to yd.
    struct Case {
        float yd, zd;
        int reference;
        // depth is the larger Z of the two ends: 100 + 12 = 112, but 100 for zd = -12, where the
        // far end is at 88. fromSeam is the reference less that, 150 - 112 = 38 or 150 - 100 = 50,
        // and is blank for a reference of 0.
        QString deviation, depth, fromSeam;
    } cases[] = {
        {-4, 12, 150, QStringLiteral("53.13"), QStringLiteral("112"), QStringLiteral("38")},
        {4, 12, 150, QStringLiteral("-53.13"), QStringLiteral("112"), QStringLiteral("38")},
        {-4, -12, 150, QStringLiteral("53.13"), QStringLiteral("100"), QStringLiteral("50")},
        {-4, 12, 0, QStringLiteral("53.13"), QStringLiteral("112"), QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.deviation + QLatin1Char(' ') + c.depth).toStdString());
        TDrawableLine* hole = AddHole(3, c.yd, c.zd);
        hole->SetName(QStringLiteral("Hole 1"));
        hole->ReferenceDepth = c.reference;
        Bind(hole);
        EXPECT_EQ(Form->LengthLbl->text(), QStringLiteral("13"));
        EXPECT_EQ(Form->InclinationLbl->text(),
                  c.zd > 0 ? QStringLiteral("67.38") : QStringLiteral("-67.38"));
        EXPECT_EQ(Form->DeviationEdit->text(), c.deviation);
        EXPECT_EQ(Form->SurfaceLbl->text(), c.depth);
        EXPECT_EQ(Form->SeamLbl->text(), c.fromSeam);
        EXPECT_EQ(Form->windowTitle(), QStringLiteral("Hole 1 ") + GetStringTableText(1900));
        EXPECT_TRUE(Form->PropertyPage->isTabVisible(Form->PropertyPage->indexOf(Form->extendedTab)));
        EXPECT_FALSE(Form->PropertyPage->isTabVisible(Form->PropertyPage->indexOf(Form->textTab)));
        EXPECT_EQ(Form->YLabel->text(), GetStringTableText(1911));
    }
}

TEST_F(PropertyFormTest, TheHolesFiguresNameTheirUnits) {
    Scene->Manager.SetView(vwVertical);
    Form->SetView(vwVertical);
    TDrawableLine* hole = AddHole(3, -4, 12);
    hole->ReferenceDepth = 150;
    Bind(hole);
    const auto headings = [this] {
        return QStringList{Form->LengthHdgLbl->text(), Form->SurfaceHdgLbl->text(), Form->SeamHdgLbl->text()};
    };
    for (const QString& heading : headings())
        EXPECT_TRUE(heading.contains(QStringLiteral("(m)"))) << heading.toStdString();
    EXPECT_TRUE(Form->InclinationHdgLbl->text().contains(QChar(0x00B0)));
    EXPECT_TRUE(Form->DeviationHdgLbl->text().contains(QChar(0x00B0)));

    hole->SetResolution(1.2192148f, 1.2192148f); // a project shown in feet
    // The resolution was changed on the drawable; binding again is what brings the headings up to
    // date.
    Bind(hole);
    for (const QString& heading : headings())
        EXPECT_TRUE(heading.contains(QStringLiteral("(ft)"))) << heading.toStdString();
}

TEST_F(PropertyFormTest, ApplyTurnsTheDeviationOnlyWhenTheUserChangedIt) {
    Scene->Manager.SetView(vwHorizontal);
    Form->SetView(vwHorizontal);
    EXPECT_TRUE(Form->SeamLbl->isHidden());
    // Lying along Y: converting the shown -90 back would flatten it; a hole off its axis would lose
    // its plan offset.
    for (auto [xd, yd] : {std::pair{0.0f, 20.0f}, {0.5f, 7.25f}, {3.0f, -4.0f}}) {
        TDrawableLine* hole = AddHole(xd, yd, 12);
        Bind(hole);
        const TWorldGeometry before = World(*hole);
        ASSERT_TRUE(Form->ApplyButtonClick());
        Form->NextButtonClick(true); // alone in the manager: applies and stays
        EXPECT_EQ(Form->GetDrawable(), hole);
        EXPECT_FLOAT_EQ(World(*hole).XD, before.XD);
        EXPECT_FLOAT_EQ(World(*hole).YD, before.YD);
        // Clears the manager for the next round: the arrow check above counts on a single drawable
        // there to come back to.
        Scene->Manager.DeleteDrawables(true, false);
    }
    // A changed deviation decides the plan direction, whatever was typed into the Y extent.
    struct Case {
        // The X extent keeps its size and Y is worked out from it. From (10, 2), 45 degrees gives
        // XD 10 and YD -10 * tan 45 = -10, while 180 turns XD to -10 with YD 0. The plan length is
        // not kept: at 45 degrees it grows from about 10.2 to 14.1.
        QString deviation;
        float wantXD, wantYD;
    } cases[] = {{QStringLiteral("45"), 10, -10},
                 {QStringLiteral("-45"), 10, 10},
                 {QStringLiteral("0"), 10, 0},
                 {QStringLiteral("180"), -10, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.deviation.toStdString());
        TDrawableLine* hole = AddHole(10, 2, 12);
        Bind(hole);
        Form->YDEdit->setText(QStringLiteral("33"));
        Form->DeviationEdit->setText(c.deviation);
        ASSERT_TRUE(Form->ApplyButtonClick());
        EXPECT_FLOAT_EQ(World(*hole).XD, c.wantXD);
        EXPECT_FLOAT_EQ(World(*hole).YD, c.wantYD);
        EXPECT_FLOAT_EQ(World(*hole).ZD, 12);
        // A second Apply without changes leaves it as the first left it.
        ASSERT_TRUE(Form->ApplyButtonClick());
        EXPECT_FLOAT_EQ(World(*hole).XD, c.wantXD);
        EXPECT_FLOAT_EQ(World(*hole).YD, c.wantYD);
        Scene->Manager.DeleteDrawables(true, false);
    }
}

TEST_F(PropertyFormTest, ATextThatIsNotANumberAppliesNothing) {
    TDrawableLine* hole = AddHole(3, -4, 12);
    hole->SetName(QStringLiteral("Old"));
    Bind(hole);
    const TWorldGeometry before = World(*hole);
    // One field is spoilt per round. The valid new name and X extent typed beside it must not
    // reach the drawable either, so conversion has to finish before the first write.
    for (QLineEdit* bad : {Form->XOEdit, Form->YDEdit, Form->DeviationEdit}) {
        ui::TScopedAnswerer answers([](const ui::TMessageRequest&) { return ui::mrOk; });
        Form->NameEdit->setText(QStringLiteral("New"));
        Form->XDEdit->setText(QStringLiteral("7"));
        Form->DeviationEdit->setText(QStringLiteral("10"));
        // Set last, because in the third round bad is DeviationEdit, which has just been given a
        // valid 10.
        bad->setText(QStringLiteral("1,2,3"));
        EXPECT_FALSE(Form->ApplyButtonClick());
        ASSERT_EQ(answers.Messages().size(), 1u);
        EXPECT_TRUE(answers.Messages()[0].Text.contains(QStringLiteral("1,2,3")));
        EXPECT_EQ(answers.Messages()[0].Caption, GetStringTableText(219));
        EXPECT_EQ(hole->GetName(), QStringLiteral("Old"));
        EXPECT_EQ(World(*hole), before);
        // The arrows do not leave a drawable whose fields do not convert.
        Form->NextButtonClick(true);
        EXPECT_EQ(Form->GetDrawable(), hole);
        // Loads the controls from the drawable again and so throws the spoilt text away before the
        // next round.
        Form->BindDrawable(hole, &Scene->Manager);
    }
    ui::TScopedAnswerer answers([](const ui::TMessageRequest&) { return ui::mrOk; });
    Form->XOEdit->setText(QStringLiteral("abc"));
    Form->ApplyButtonClick();
    EXPECT_TRUE(answers.Messages()[0].Text.contains(GetStringTableText(1906) + QStringLiteral(" X")));
}

TEST_F(PropertyFormTest, AHiddenGeneralPageIsStillApplied) {
    auto* box = Scene->Add<TDrawableTextBox>(60, 60, 80, 40);
    // Without ppGeneral the tab is hidden, but Apply still writes its edits, so the name and
    // origin typed below reach the box.
    box->SetPropertyPages(ppFormat | ppText);
    Bind(box);
    EXPECT_FALSE(Form->PropertyPage->isTabVisible(Form->PropertyPage->indexOf(Form->generalTab)));
    EXPECT_TRUE(Form->TextEdit->isEnabled());
    Form->NameEdit->setText(QStringLiteral("Note"));
    Form->XOEdit->setText(QStringLiteral("12.5"));
    Form->TextEdit->setText(QStringLiteral("Gas drainage"));
    ASSERT_TRUE(Form->ApplyButtonClick());
    float x = 0, y = 0;
    box->GetRelativeOrigin(x, y);
    EXPECT_FLOAT_EQ(x, 12.5f);
    EXPECT_EQ(box->GetName(), QStringLiteral("Note"));
    EXPECT_EQ(box->GetText(), QStringLiteral("Gas drainage"));
}

TEST_F(PropertyFormTest, OtherColourAndOtherFontHoldValuesOutsideTheLists) {
    auto* box = Scene->Add<TDrawableTextBox>(60, 60, 80, 40);
    box->SetPropertyPages(ppGeneral | ppFormat | ppText);
    // Neither this colour nor the font set next is in its list, so both combos fall to their last
    // entry, which holds the value itself; clRed is listed and shows under its own text.
    box->SetColour(0x123456);
    box->SetFontName(QStringLiteral("DejaVu Serif"));
    box->SetFontColour(clRed);
    Bind(box);
    EXPECT_EQ(Form->ColourCombo->currentIndex(), Form->ColourCombo->count() - 1);
    EXPECT_EQ(Form->ColourCombo->currentText(), GetStringTableText(6031));
    EXPECT_EQ(Form->FontCombo->currentIndex(), Form->FontCombo->count() - 1);
    EXPECT_EQ(Form->FontColourCombo->currentText(), GetStringTableText(6019));
    ASSERT_TRUE(Form->ApplyButtonClick());
    EXPECT_EQ(box->GetColour(), 0x123456);
    EXPECT_EQ(box->GetFontName(), QStringLiteral("DejaVu Serif"));
    // Still one "other" entry after the reload.
    EXPECT_EQ(Form->ColourCombo->findText(GetStringTableText(6031)), Form->ColourCombo->count() - 1);

    // Choosing another colour: a cancelled chooser keeps the earlier one; a confirmed one replaces it.
    Form->BackColourCombo->setCurrentIndex(Form->BackColourCombo->count() - 1);
    {
        ui::TScopedAnswerer cancel({}, [](QDialog&) { return ui::mrCancel; });
        Form->ColourComboChange(Form->BackColourCombo);
    }
    {
        ui::TScopedAnswerer choose({}, [](QDialog& d) {
            // The cast relies on the form opening a QColorDialog here. Colours are kept with red
            // in the low byte, so 0x11, 0x22, 0x33 come out as 0x332211 after Apply.
            static_cast<QColorDialog&>(d).setCurrentColor(QColor(0x11, 0x22, 0x33));
            return ui::mrOk;
        });
        Form->ColourComboChange(Form->BackColourCombo);
        EXPECT_EQ(choose.Dialogs(), 1);
    }
    Form->FontCombo->setCurrentIndex(Form->FontCombo->count() - 1);
    {
        ui::TScopedAnswerer choose({}, [](QDialog& d) {
            auto& chooser = static_cast<QFontDialog&>(d);
            QFont f = chooser.currentFont();
            f.setFamily(QStringLiteral("Liberation Mono"));
            f.setPointSize(30);
            chooser.setCurrentFont(f);
            return ui::mrOk;
        });
        Form->FontComboChange();
    }
    // Read before Apply, to show that the chooser's 30 points are not taken over with the family.
    const int size = box->GetFontSize();
    ASSERT_TRUE(Form->ApplyButtonClick());
    EXPECT_EQ(box->GetBackColour(), 0x332211);
    EXPECT_EQ(box->GetFontName(), QStringLiteral("Liberation Mono"));
    EXPECT_EQ(box->GetFontSize(), size); // only the name comes from the chooser
}

TEST_F(PropertyFormTest, CodesAndWidthsOutsideTheControlsAreLeftAsTheyAre) {
    TDrawableLine* hole = AddHole(3, -4, 12);
    hole->SetStyle(gfx::TPenStyle::Dash);
    Bind(hole);
    hole->SetStyle(gfx::TPenStyle::DashDotDot); // not offered by the list
    hole->SetWidth(8);                          // beyond the spin range 1..5
    // Style and width were changed on the drawable after the first binding, so it is bound again
    // to load them into the controls.
    Form->BindDrawable(hole, &Scene->Manager);
    EXPECT_EQ(Form->LineCombo->currentIndex(), -1);
    // The spin box cuts 8 down to its maximum of 5. Apply must not take that 5 for a change by the
    // user, so the width stays 8 below.
    EXPECT_EQ(Form->WidthEdt->value(), 5);
    ASSERT_TRUE(Form->ApplyButtonClick());
    EXPECT_EQ(hole->GetStyle(), gfx::TPenStyle::DashDotDot);
    EXPECT_EQ(hole->GetWidth(), 8);
    // What the user picks is applied.
    Form->LineCombo->setCurrentIndex(Form->LineCombo->findText(GetStringTableText(6061)));
    Form->WidthEdt->setValue(2);
    ASSERT_TRUE(Form->ApplyButtonClick());
    EXPECT_EQ(hole->GetStyle(), gfx::TPenStyle::Dot);
    EXPECT_EQ(hole->GetWidth(), 2);
}

TEST_F(PropertyFormTest, ArrowsVisitEveryDrawableAndWrapAround) {
    Scene->Manager.SetView(vwVertical);
    TDrawableLine* a = AddHole(3, -4, 12);
    TDrawableLine* b = AddHole(1, 1, 1);
    b->SetViews(vwHorizontal); // not shown by this section, still visited
    auto* box = Scene->Add<TDrawableTextBox>(60, 60, 80, 40);
    box->SetPropertyPages(ppGeneral | ppFormat | ppText);
    // Set before binding, so that the dialog stands on a page the two lines have and the text box
    // does not.
    Form->PropertyPage->setCurrentWidget(Form->extendedTab);
    Bind(a);
    // The round follows the order of adding: a, b, box. From a, four steps forward give b, box, a,
    // b; one back gives a, and another wraps round to box.
    std::vector<TDynamicDrawable*> seen;
    for (int i = 0; i < 4; ++i) {
        Form->NextButtonClick(true);
        seen.push_back(Form->GetDrawable());
    }
    EXPECT_EQ(seen, (std::vector<TDynamicDrawable*>{b, box, a, b}));
    Form->NextButtonClick(false);
    EXPECT_EQ(Form->GetDrawable(), a);
    Form->NextButtonClick(false);
    EXPECT_EQ(Form->GetDrawable(), box);
    // The Details tab is hidden for the text box: the General page is shown instead.
    EXPECT_EQ(Form->PropertyPage->currentWidget(), Form->generalTab);
    EXPECT_EQ(Scene->Manager.GetSelected(), box);
}

TEST_F(PropertyFormTest, ArrowsStopWhenNoDrawableHasProperties) {
    // With the map excluded in SetUp, nothing in the manager can be shown, so a search that waited
    // for a hit would go round for ever.
    Scene->Add<TDrawableLine>(40, 40, 20, 20)->SetHasProperties(false);
    Form->SetManager(&Scene->Manager);
    Form->NextButtonClick(true); // must come back
    EXPECT_EQ(Form->GetDrawable(), nullptr);
}

TEST_F(PropertyFormTest, ADeletedDrawableIsNeverTouched) {
    TDrawableLine* hole = AddHole(3, -4, 12);
    Bind(hole);
    Scene->Manager.DeleteDrawables(true, true); // hole is freed
    // hole dangles from here on. The dialog must have dropped its pointer when the manager deleted
    // the drawable, or Apply would reach freed memory.
    EXPECT_EQ(Form->GetDrawable(), nullptr);
    EXPECT_TRUE(Form->ApplyButtonClick());
    EXPECT_EQ(Form->NameEdit->text(), QStringLiteral("-- -- --"));
    Bind(AddHole(1, 1, 1));
    Scene->Manager.DeleteDrawables(true, true);
    Form->NextButtonClick(true);
    Form->RefreshSelected();
    Form->SetView(vwHorizontal);
    EXPECT_EQ(Form->GetDrawable(), nullptr);
    EXPECT_FALSE(Form->ApplyButton->isEnabled());
}

TEST_F(PropertyFormTest, AClosedWindowLeavesTheDialogUnbound) {
    TDrawableLine* hole = AddHole(3, -4, 12);
    Bind(hole);
    Form->show();
    // What the project window does when it closes: unbind, then free the manager and its drawables.
    Form->UnbindManager(&Scene->Manager);
    // Frees the manager and the hole; the calls below would reach freed memory if the form still
    // held either pointer.
    Scene.reset();
    EXPECT_EQ(Form->GetManager(), nullptr);
    EXPECT_EQ(Form->GetDrawable(), nullptr);
    EXPECT_TRUE(Form->ApplyButtonClick());
    Form->NextButtonClick(true);
    Form->NextButtonClick(false);
    Form->RefreshSelected();
    Form->SetView(vwVertical);
    EXPECT_EQ(Form->NameEdit->text(), QStringLiteral("-- -- --"));
    // Another window's manager unbinding does not unbind this one.
    TScene other;
    auto* line = other.Add<TDrawableLine>(40, 40, 20, 20);
    Form->BindDrawable(line, &other.Manager);
    // The form was never bound to this scene, so unbinding its manager has to be ignored.
    TScene third;
    Form->UnbindManager(&third.Manager);
    EXPECT_EQ(Form->GetDrawable(), line);
    // The form is a fixture member and outlives the local scenes, so it has to let go of this one
    // before the test returns.
    Form->UnbindManager(&other.Manager);
}

TEST_F(PropertyFormTest, ADrawableOfAnotherManagerIsRefused) {
    TScene other;
    auto* line = other.Add<TDrawableLine>(40, 40, 20, 20);
    // The line was added to the other scene's manager, not to the one passed here, so the binding
    // is turned down and the form stays empty.
    Form->BindDrawable(line, &Scene->Manager);
    EXPECT_EQ(Form->GetDrawable(), nullptr);
}

} // namespace

} // namespace ostrel

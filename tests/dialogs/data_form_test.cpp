#include "data/child_data.h"
#include "dialogs/data_form/data_form.h"
#include "dialogs/data_form/grid_clipboard.h"
#include "dialogs/data_form/row_shading.h"
#include "platform/db/errors.h"
#include "platform/ui/dialog_runner.h"
#include "tests/dialogs/data_form_fixture.h"
#include "tests/dialogs/seed_text_lookup.h"
#include "tests/support/demo_database.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLocale>

#include <gtest/gtest.h>

#include <memory>

namespace ostrel {

using namespace ui;

namespace {

// The demo project open in a data module, with the data dialog bound to it.
class DataFormTest : public TDataFormFixture {
protected:
    // Every stored row of a table of the project, as text, read through a connection of its own.
    QStringList FileRows(const char* table) const {
        TConnection c;
        c.Open(Db.File());
        TStatement st(c, QStringLiteral("SELECT * FROM [%1] ORDER BY rowid").arg(QLatin1String(table)));
        QStringList rows;
        while (st.Step()) {
            QStringList values;
            for (int i = 0; i < st.ColumnCount(); ++i)
                values << st.Column(i).toString();
            rows << values.join(QLatin1Char('|'));
        }
        return rows;
    }
    void FillSeams(int count) {
        TDataSet& s = *Child->SEAMTbl;
        for (int i = 0; i < count; ++i) {
            s.Append();
            s.FieldByName(QStringLiteral("Depth From"))->SetAsFloat(300.25 + 10 * i);
            s.FieldByName(QStringLiteral("Depth To"))->SetAsFloat(301.5 + 10 * i);
            s.FieldByName(QStringLiteral("Seam Name"))->SetAsString(QStringLiteral("Seam %1").arg(i));
            s.FieldByName(QStringLiteral("Mined"))->SetAsBoolean(i % 2 == 1);
            s.FieldByName(QStringLiteral("Gas Content"))->SetAsFloat(5 + i);
            s.FieldByName(QStringLiteral("Correction"))->SetAsFloat(0.5);
            s.Post();
        }
    }
    void Clear(TDataSet& d) {
        while (d.RecordCount() > 0)
            d.Delete();
    }
};

} // namespace

TEST(RowShading, RowsAgainstAWorkingSeamAt200mThreeMetresThick) {
    struct Case {
        double from, to;
        bool bold, shaded;
    };
    const Case cases[] = {
        {199, 201, true, false},
        {203, 210, false, true},
        {190, 210, false, true},
        {195, 200, false, false},
        {200, 203, true, false},
        {202.999, 205, false, true}, // 203.00 after rounding: at the bottom, not in the seam
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + "-" + std::to_string(c.to));
        const TRowLook look = LookOfRow(200, 3, c.from, c.to);
        EXPECT_EQ(look.Bold, c.bold);
        EXPECT_EQ(look.Shaded, c.shaded);
    }
}

TEST_F(DataFormTest, GridCellsAreBoldAndShadedByTheWorkingSeam) {
    TDataSet& ws = *Child->WORKING_SEAMTbl;
    ws.Edit();
    ws.FieldByName(QStringLiteral("Seam Depth"))->SetAsFloat(200);
    ws.FieldByName(QStringLiteral("Seam Thickness"))->SetAsFloat(3);
    ws.Post();
    TDataSet& l = *Child->LITHOLOGYTbl;
    Clear(l);
    for (auto [from, to] : {std::pair{199.0, 201.0}, {203.0, 210.0}, {190.0, 210.0}, {195.0, 200.0}}) {
        l.Append();
        l.FieldByName(QStringLiteral("Depth From"))->SetAsFloat(from);
        l.FieldByName(QStringLiteral("Depth To"))->SetAsFloat(to);
        l.Post();
    }
    Form->Bind(*Child);
    const QColor face = Form->LithologyGrid->palette().color(QPalette::Button);
    const QColor window = Form->LithologyGrid->palette().color(QPalette::Base);
    // Rows in the grid's order: 190-210, 195-200, 199-201, 203-210.
    const struct {
        bool bold;
        QColor background;
    } expected[] = {{false, face}, {false, window}, {true, window}, {false, face}};
    for (int row = 0; row < 4; ++row) {
        const QModelIndex index = Form->LithologyGrid->model()->index(row, 0);
        const TCellStyle style = Form->LithologyGrid->Delegate()->StyleOf(index, false, false);
        EXPECT_EQ(style.Bold, expected[row].bold) << row;
        ASSERT_TRUE(style.Background) << row;
        EXPECT_EQ(*style.Background, expected[row].background) << row;
    }
    // The focused cell is never bold and keeps the standard colours.
    const TCellStyle focused =
        Form->LithologyGrid->Delegate()->StyleOf(Form->LithologyGrid->model()->index(2, 0), true, true);
    EXPECT_FALSE(focused.Bold);
    EXPECT_FALSE(focused.Background);
    Form->Unbind();
}

TEST_F(DataFormTest, CopyOfThreeSeamsAndPasteBackGivesTheSameRows) {
    SetOption("Units", 1);
    TDataSet& s = *Child->SEAMTbl;
    Clear(s);
    FillSeams(3);
    Form->Bind(*Child);
    Form->CoalSeamsGrid->selectAll();
    Form->CoalSeamsGrid->setFocus();
    Form->EditCopy1Execute(); // no current grid yet: nothing happens
    QApplication::clipboard()->clear();
    Form->CoalSeamsGrid->Entered();
    Form->EditCopy1Execute();
    const QString text = QApplication::clipboard()->text();
    const QStringList lines = text.split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 5);
    EXPECT_EQ(lines[4], QString());
    EXPECT_EQ(lines[0], QStringLiteral("Depth From (m)\tDepth To (m)\tSeam Name\tMined"));
    EXPECT_EQ(lines[1], QStringLiteral("300.25\t301.5\tSeam 0\tNo")) << "the shown columns only";
    EXPECT_EQ(lines[2].split(QLatin1Char('\t'))[3], QStringLiteral("Yes"));

    // Pasting the titles and two of those lines appends two rows with the project's ID.
    Clear(s);
    QApplication::clipboard()->setText(lines.mid(0, 3).join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
    Form->EditPaste1Execute();
    ASSERT_EQ(s.RecordCount(), 2);
    EXPECT_EQ(s.GetState(), TDataSetState::Browse);
    const int gas = s.FieldByName(QStringLiteral("Gas Content"))->Index();
    const int project = s.FieldByName(QStringLiteral("Project ID"))->Index();
    EXPECT_EQ(s.RowEditText(1, s.FieldByName(QStringLiteral("Seam Name"))->Index()),
              QStringLiteral("Seam 1"));
    EXPECT_TRUE(s.RowEditText(1, s.FieldByName(QStringLiteral("Mined"))->Index()) == QStringLiteral("Yes"));
    EXPECT_TRUE(s.RowValue(0, gas).isNull()) << "hidden columns are not pasted";
    EXPECT_EQ(s.RowValue(0, project).toInt(), 1);
    Form->Unbind();
}

TEST_F(DataFormTest, CopyAndPasteBackInAnImperialProjectGivesTheSameRows) {
    SetOption("Units", 2);
    SetOption("Show SV", false); // a hidden column is neither copied nor pasted
    TDataSet& l = *Child->LITHOLOGYTbl;
    Form->Bind(*Child);
    ASSERT_GT(l.RecordCount(), 2);
    EXPECT_TRUE(Form->LithologyGrid->isColumnHidden(3));
    std::vector<int> rows;
    for (int r = 0; r < l.RecordCount(); ++r)
        rows.push_back(r);
    const std::vector<TGridColumn> columns = TDataForm::ClipboardColumns(*Form->LithologyGrid);
    const QString text = CopyRows(l, columns, rows);
    EXPECT_FALSE(text.contains(GetStringTableText(1342)));
    QStringList before;
    const auto snapshot = [&] {
        QStringList out;
        for (int r = 0; r < l.RecordCount(); ++r) {
            QStringList v;
            for (const char* f : {"Depth From", "Depth To", "UCS"})
                v << QString::number(l.RowValue(r, l.FieldByName(QLatin1String(f))->Index()).toFloat(), 'g',
                                     9);
            out << v.join(QLatin1Char(' '));
        }
        return out;
    };
    before = snapshot();
    Clear(l);
    const TPasteResult result = PasteRows(l, text, columns);
    EXPECT_FALSE(result.Refused) << result.Message.toStdString();
    EXPECT_EQ(snapshot(), before);
    Form->Unbind();
}

TEST_F(DataFormTest, SpreadsheetPasteWithDecimalCommaUnderAGermanLocale) {
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    SetOption("Units", 1);
    TDataSet& l = *Child->LITHOLOGYTbl;
    Clear(l);
    Form->Bind(*Child);
    const QString sheet = QStringLiteral("612,5\t615,25\t3100\t60\n\n615,25\t620\t2800\t40\n");
    const TPasteResult result = PasteRows(l, sheet, TDataForm::ClipboardColumns(*Form->LithologyGrid));
    EXPECT_EQ(result.Posted, 2);
    ASSERT_EQ(l.RecordCount(), 2);
    EXPECT_DOUBLE_EQ(l.RowValue(0, l.FieldByName(QStringLiteral("Depth From"))->Index()).toDouble(), 612.5);
    EXPECT_DOUBLE_EQ(l.RowValue(1, l.FieldByName(QStringLiteral("Depth To"))->Index()).toDouble(), 620.0);
    EXPECT_EQ(l.RowDisplayText(0, l.FieldByName(QStringLiteral("Depth Ind"))->Index()),
              QStringLiteral("2,75"));
    Form->Unbind();
}

TEST_F(DataFormTest, LinesEndingInACarriageReturnAlonePasteAsRows) {
    SetOption("Units", 1);
    TDataSet& s = *Child->SEAMTbl;
    Clear(s);
    Form->Bind(*Child);
    std::vector<TGridColumn> columns = TDataForm::ClipboardColumns(*Form->CoalSeamsGrid);
    for (TGridColumn& c : columns)
        c.Shown = true;
    const TPasteResult result =
        PasteRows(s, QStringLiteral("900\t901\tA\tNo\t5\t0.5\r910\t911\tB\tYes\t6\t1\r"), columns);
    EXPECT_FALSE(result.Refused) << result.Message.toStdString();
    ASSERT_EQ(s.RecordCount(), 2);
    const int name = s.FieldByName(QStringLiteral("Seam Name"))->Index();
    EXPECT_EQ(s.RowValue(0, name).toString(), QStringLiteral("A"));
    EXPECT_EQ(s.RowValue(1, name).toString(), QStringLiteral("B"));
    EXPECT_DOUBLE_EQ(s.RowValue(0, s.FieldByName(QStringLiteral("Correction"))->Index()).toDouble(), 0.5);
    Form->Unbind();
}

// The block is read whole before any row is stored: one refused value stores none of it.
TEST_F(DataFormTest, PasteOfABlockWithARefusedValueStoresNothing) {
    SetOption("Units", 1);
    TDataSet& l = *Child->LITHOLOGYTbl;
    Clear(l);
    Form->Bind(*Child);
    Form->LithologyGrid->Entered();
    TScopedAnswerer answers([](const TMessageRequest&) { return mrOk; });
    for (const char* bad : {"0.0004", "inf", "nan", "abc"}) {
        SCOPED_TRACE(bad);
        Clear(l);
        QApplication::clipboard()->setText(
            QStringLiteral("610\t612\t3000\t50\r\n%1\t615\t3000\t50\r\n615\t620\t3000\t50\r\n")
                .arg(QLatin1String(bad)));
        const size_t asked = answers.Messages().size();
        Form->EditPaste1Execute();
        EXPECT_EQ(l.RecordCount(), 0);
        EXPECT_EQ(l.GetState(), TDataSetState::Browse);
        ASSERT_EQ(answers.Messages().size(), asked + 1);
        EXPECT_EQ(answers.Messages().back().Caption, GetStringTableText(219));
        EXPECT_TRUE(answers.Messages().back().Text.contains(QStringLiteral("line 2"))) << "the line is named";
    }
    // An empty value is null, not a refusal.
    Clear(l);
    EXPECT_EQ(
        PasteRows(l, QStringLiteral("610\t612\t\t50\r\n"), TDataForm::ClipboardColumns(*Form->LithologyGrid))
            .Posted,
        1);
    EXPECT_TRUE(l.RowValue(0, l.FieldByName(QStringLiteral("Sonic Velocity"))->Index()).isNull());
    Form->Unbind();
}

TEST_F(DataFormTest, CancelLeavesEveryTableAsItWas) {
    const char* tables[] = {"PROJECT", "WORKING_SEAM", "LONGWALL", "FLOOR", "LITHOLOGY", "SEAM"};
    std::vector<QStringList> before;
    for (const char* t : tables)
        before.push_back(FileRows(t));
    const int lithologyRows = Child->LITHOLOGYTbl->RecordCount();

    TScopedAnswerer answers([](const TMessageRequest&) { return mrOk; },
                            [&](QDialog&) {
                                // Rows committed by moving between rows, pasted rows, a navigator deletion
                                // and a pending edit.
                                TDataSet& l = *Child->LITHOLOGYTbl;
                                l.First();
                                l.Edit();
                                l.FieldByName(QStringLiteral("UCS"))->SetText(QStringLiteral("77"));
                                l.Next();
                                Form->LithologyNavigator->BtnClick(TNavigateBtn::Delete);
                                PasteRows(*Child->SEAMTbl, QStringLiteral("900\t901\tNew\tNo\r\n"),
                                          TDataForm::ClipboardColumns(*Form->CoalSeamsGrid));
                                Form->SeamDepthEdt->setText(QStringLiteral("555"));
                                Form->SeamDepthEdt->setModified(true);
                                Form->SeamDepthEdt->UpdateRecord();
                                return mrCancel;
                            });
    EXPECT_FALSE(Form->ShowForProject(*Child));
    for (size_t i = 0; i < std::size(tables); ++i)
        EXPECT_EQ(FileRows(tables[i]), before[i]) << tables[i];
    EXPECT_EQ(Child->LITHOLOGYTbl->RecordCount(), lithologyRows) << "the rows in memory are read again";
    EXPECT_NE(Child->WORKING_SEAMTbl->FieldByName(QStringLiteral("Seam Depth"))->AsFloat(), 555.0);
    EXPECT_EQ(Form->LithologyGrid->DataSet(), nullptr) << "unbound after the showing";
}

TEST_F(DataFormTest, OkStoresEverythingAndAFailedPostKeepsTheDialogOpenWithTheEdits) {
    int shown = 0;
    Child->FLOORTbl->BeforePost = [&](TDataSet&) {
        if (shown == 1) throw EDatabaseError(QStringLiteral("database is locked"));
    };
    TScopedAnswerer answers(
        [](const TMessageRequest&) { return mrOk; },
        [&](QDialog&) {
            ++shown;
            if (shown == 1) {
                Form->StressRatioEdt->setText(QStringLiteral("1.5"));
                Form->StressRatioEdt->setModified(true);
                EXPECT_TRUE(Form->StressRatioEdt->UpdateRecord());
                Form->SeamDepthEdt->setText(QStringLiteral("444"));
                Form->SeamDepthEdt->setModified(true);
                EXPECT_TRUE(Form->SeamDepthEdt->UpdateRecord());
            } else {
                EXPECT_EQ(Child->FLOORTbl->GetState(), TDataSetState::Edit) << "the edit is still there";
                EXPECT_DOUBLE_EQ(Child->FLOORTbl->FieldByName(QStringLiteral("Stress Ratio"))->AsFloat(),
                                 1.5);
            }
            return mrOk;
        });
    EXPECT_TRUE(Form->ShowForProject(*Child));
    EXPECT_EQ(shown, 2);
    ASSERT_EQ(answers.Messages().size(), 1u);
    EXPECT_TRUE(answers.Messages()[0].Text.contains(QStringLiteral("database is locked")));
    EXPECT_TRUE(FileRows("WORKING_SEAM").join(QString()).contains(QStringLiteral("444")));
    EXPECT_TRUE(FileRows("FLOOR").join(QString()).contains(QStringLiteral("1.5")));
}

TEST_F(DataFormTest, ANewRowLeftEmptyIsDroppedOnOk) {
    const QStringList before = FileRows("SEAM");
    TScopedAnswerer answers([](const TMessageRequest&) { return mrOk; },
                            [&](QDialog&) {
                                Child->SEAMTbl->Append(); // Tab past the last row, then OK
                                return mrOk;
                            });
    EXPECT_TRUE(Form->ShowForProject(*Child));
    EXPECT_EQ(answers.Messages().size(), 0u);
    EXPECT_EQ(FileRows("SEAM"), before);
}

TEST_F(DataFormTest, GeologyClickFillsTheCurrentLithologyRow) {
    SetOption("Units", 1);
    Form->Bind(*Child);
    TDataSet& l = *Child->LITHOLOGYTbl;
    TDataSet& rocks = *Child->GEOLOGYTbl;
    ASSERT_GT(rocks.RowCount(), 1);
    l.Append();
    l.FieldByName(QStringLiteral("Depth From"))->SetAsFloat(950);
    Form->GeologyGridCellClick(1);
    EXPECT_EQ(l.GetState(), TDataSetState::Insert);
    EXPECT_EQ(l.FieldByName(QStringLiteral("Sonic Velocity"))->Value(),
              rocks.RowValue(1, rocks.FieldByName(QStringLiteral("Sonic Velocity"))->Index()));
    EXPECT_EQ(l.FieldByName(QStringLiteral("UCS"))->Value(),
              rocks.RowValue(1, rocks.FieldByName(QStringLiteral("UCS"))->Index()));
    EXPECT_DOUBLE_EQ(l.FieldByName(QStringLiteral("Depth From"))->AsFloat(), 950.0);
    l.Cancel();
    // Clicking outside the rocks (an empty grid) changes nothing.
    Form->GeologyGridCellClick(-1);
    Form->GeologyGridCellClick(rocks.RowCount());
    EXPECT_EQ(l.GetState(), TDataSetState::Browse);
    Form->Unbind();
}

TEST_F(DataFormTest, GasColumnsAppearOnRequestAndTheChoiceIsKeptWithTheProjectOnOk) {
    const auto gasShown = [&] {
        const bool content = !Form->CoalSeamsGrid->isColumnHidden(4);
        EXPECT_EQ(content, !Form->CoalSeamsGrid->isColumnHidden(5)) << "both columns go together";
        return content;
    };
    const auto stored = [&] { return FileRows("OPTIONS").join(QString()); };
    EXPECT_FALSE(gasShown());
    EXPECT_EQ(Form->CoalSeamsGrid->DataModel()->Columns()[4].FieldName, QStringLiteral("Gas Content"));

    // Shown, then the dialog is cancelled: the project keeps its choice.
    TScopedAnswerer cancel([](const TMessageRequest&) { return mrOk; },
                           [&](QDialog&) {
                               EXPECT_FALSE(gasShown());
                               EXPECT_TRUE(Form->ShowGasContentCheck->isEnabled());
                               Form->ShowGasContentCheck->click();
                               EXPECT_TRUE(gasShown());
                               return mrCancel;
                           });
    const QString before = stored();
    EXPECT_FALSE(Form->ShowForProject(*Child));
    EXPECT_EQ(stored(), before);
    EXPECT_FALSE(gasShown());
}

TEST_F(DataFormTest, GasColumnsChoiceStoredOnOkShowsThemNextTime) {
    const auto gasShown = [&] {
        return !Form->CoalSeamsGrid->isColumnHidden(4) && !Form->CoalSeamsGrid->isColumnHidden(5);
    };
    {
        TScopedAnswerer ok([](const TMessageRequest&) { return mrOk; },
                           [&](QDialog&) {
                               Form->ShowGasContentCheck->click();
                               return mrOk;
                           });
        EXPECT_TRUE(Form->ShowForProject(*Child));
    }
    EXPECT_TRUE(Child->OPTIONSTbl->FieldByName(QStringLiteral("Show Gas Content"))->AsBoolean());
    bool shownNextTime = false;
    TScopedAnswerer again([](const TMessageRequest&) { return mrOk; },
                          [&](QDialog&) {
                              shownNextTime = gasShown() && Form->ShowGasContentCheck->isChecked();
                              // The columns' own rules: a gas content above 20 m3/t is refused.
                              TDataSet& seams = *Child->SEAMTbl;
                              seams.First();
                              seams.Edit();
                              EXPECT_THROW(seams.FieldByName(QStringLiteral("Gas Content"))->SetAsFloat(25),
                                           EWideException);
                              seams.Cancel();
                              return mrCancel;
                          });
    EXPECT_FALSE(Form->ShowForProject(*Child));
    EXPECT_TRUE(shownNextTime);
}

// The rocks offered are those the file holds when the dialog is shown; a project whose set another
// program deleted is told so, with no rocks of another set offered in its place.
TEST_F(DataFormTest, TheRocksAreReadAgainAndAGeologySetThatIsGoneIsSaid) {
    TConnection other;
    other.Open(Db.File());
    other.ExecuteScript(QStringLiteral(
        "INSERT INTO GEOLOGY ([Geology Set ID], Description, [Sonic Velocity], UCS) VALUES (1, 'Tuff', 3100, "
        "40);"
        "INSERT INTO GEOLOGY_SET ([Geology Set ID], [Geology Set Name]) VALUES (7, 'Other set');"
        "INSERT INTO GEOLOGY ([Geology Set ID], Description, [Sonic Velocity], UCS) VALUES (7, 'Chalk', "
        "2000, 5);"));
    Form->Bind(*Child);
    const QAbstractItemModel& rocks = *Form->GeologyGrid->model();
    ASSERT_GT(rocks.rowCount(), 0);
    EXPECT_EQ(rocks.index(rocks.rowCount() - 1, 0).data().toString(), QStringLiteral("Tuff"));
    EXPECT_TRUE(Form->GeologySetMissingLbl->isHidden());
    Form->Unbind();

    other.ExecuteScript(QStringLiteral("DELETE FROM GEOLOGY_SET WHERE [Geology Set ID] = 1"));
    Form->Bind(*Child);
    EXPECT_FALSE(Form->GeologySetMissingLbl->isHidden());
    EXPECT_EQ(Form->GeologySetMissingLbl->text(), GetStringTableText(6163));
    EXPECT_TRUE(Form->GeologyGrid->isHidden());
    EXPECT_EQ(Form->GeologyGrid->model()->rowCount(), 0) << "no rock of another set is offered";
    Form->Unbind();
}

} // namespace ostrel

namespace ostrel {

// OK with a log that holds values no rock has: one warning lists them all; Cancel goes back to the
// dialog with the values as typed, OK stores them.
TEST_F(DataFormTest, UnusualValuesOnOkAreListedInOneWarningAndCancelGoesBack) {
    int shown = 0;
    int answer = mrCancel;
    std::vector<TMessageRequest> warnings;
    TScopedAnswerer answers(
        [&](const TMessageRequest& r) {
            warnings.push_back(r);
            return answer;
        },
        [&](QDialog&) {
            ++shown;
            TDataSet& log = *Child->LITHOLOGYTbl;
            if (shown == 1) {
                log.First();
                log.Edit();
                log.FieldByName(QStringLiteral("Sonic Velocity"))->SetText(QStringLiteral("40"));
                log.Next(); // leaving the row stores it
                log.Edit();
                log.FieldByName(QStringLiteral("UCS"))->SetText(QStringLiteral("4000"));
            } else {
                log.First();
                EXPECT_EQ(log.FieldByName(QStringLiteral("Sonic Velocity"))->AsInteger(), 40)
                    << "still as typed";
                answer = mrOk;
            }
            return mrOk;
        });
    EXPECT_TRUE(Form->ShowForProject(*Child));
    EXPECT_EQ(shown, 2) << "Cancel in the warning goes back to the dialog";
    ASSERT_EQ(warnings.size(), 2u);
    for (const char* listed : {"Sonic Velocity 40 m/s", "UCS 4000 MPa"})
        EXPECT_TRUE(warnings[0].Text.contains(QLatin1String(listed))) << warnings[0].Text.toStdString();
    EXPECT_EQ(warnings[0].Buttons, TMessageButtons::OkCancel);
    EXPECT_TRUE(FileRows("LITHOLOGY").join(QLatin1Char('\n')).contains(QStringLiteral("|40|")));
}

// A row whose "Depth To" lies above its "Depth From" is refused when the grid leaves it: the message
// names the field, the row stays open and nothing of it is stored.
TEST_F(DataFormTest, ANegativeThicknessIsRefusedOnLeavingTheRow) {
    const QStringList before = FileRows("LITHOLOGY");
    TScopedAnswerer answers([](const TMessageRequest&) { return mrOk; });
    Form->Bind(*Child);
    Form->show();
    TDBGrid& grid = *Form->LithologyGrid;
    TDataSet& log = *Child->LITHOLOGYTbl;
    grid.setCurrentIndex(grid.model()->index(0, 1));
    log.Edit();
    log.FieldByName(QStringLiteral("Depth To"))
        ->SetValue(log.FieldByName(QStringLiteral("Depth From"))->AsFloat() - 5);
    grid.setCurrentIndex(grid.model()->index(1, 1));
    ASSERT_EQ(answers.Messages().size(), 1u);
    EXPECT_TRUE(
        answers.Messages()[0].Text.startsWith(QStringLiteral("Depth To must not be less than Depth From")))
        << answers.Messages()[0].Text.toStdString();
    EXPECT_EQ(log.GetState(), TDataSetState::Edit) << "the row is not posted";
    log.Cancel();
    Form->hide();
    Form->Unbind();
    EXPECT_EQ(FileRows("LITHOLOGY"), before);
}

} // namespace ostrel

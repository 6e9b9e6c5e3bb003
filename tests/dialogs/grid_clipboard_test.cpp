// Copy, paste and deletion of rows in the data dialog's grids, by the columns the user sees.

#include "data/child_data.h"
#include "dialogs/data_form/data_form.h"
#include "dialogs/data_form/grid_clipboard.h"
#include "platform/ui/dialog_runner.h"
#include "tests/dialogs/data_form_fixture.h"
#include "tests/dialogs/seed_text_lookup.h"
#include "tests/support/demo_database.h"

#include <QApplication>
#include <QClipboard>
#include <QLocale>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace ostrel {

using namespace ui;

namespace {

class GridClipboardTest : public TDataFormFixture {
protected:
    static void Clear(TDataSet& d) {
        if (d.GetState() != TDataSetState::Browse) d.Cancel();
        while (d.RecordCount() > 0)
            d.Delete();
    }
    // The stored rows of the grid's dataset, a few fields each: numbers to 6 digits, "-" for none.
    static QStringList Rows(const TDataSet& d, std::initializer_list<const char*> fields) {
        QStringList rows;
        for (int r = 0; r < d.RecordCount(); ++r) {
            QStringList values;
            for (const char* name : fields) {
                const QVariant v = d.RowValue(r, d.FieldByName(QLatin1String(name))->Index());
                values << (v.isNull()                         ? QStringLiteral("-")
                           : v.typeId() == QMetaType::QString ? v.toString()
                           : v.typeId() == QMetaType::Bool    ? QString::number(v.toBool())
                                                              : QString::number(v.toDouble(), 'g', 6));
            }
            rows << values.join(QLatin1Char('|'));
        }
        return rows;
    }
    void Select(TDBGrid& grid, int firstRow, int lastRow, int firstColumn, int lastColumn) {
        grid.selectionModel()->select(QItemSelection(grid.model()->index(firstRow, firstColumn),
                                                     grid.model()->index(lastRow, lastColumn)),
                                      QItemSelectionModel::ClearAndSelect);
    }
};

QString Text(int id) {
    return GetStringTableText(id, false);
}

} // namespace

// Each case pastes into an emptied grid and checks the rows stored, or that nothing was stored with
// the one message that says why.
TEST_F(GridClipboardTest, PasteMapsOntoTheColumnsAsTheGridShowsThem) {
    struct Case {
        const char* what;
        bool seams;
        int units;
        bool showSV;
        bool comma;
        const char* text;
        int refusal; // text identifier of the message, 0 when the block is stored
        QStringList rows;
    };
    const QStringList stored = {QStringLiteral("610|612.5|3100|45")};
    const Case cases[] = {
        {"the grid's titles", false, 1, true, false,
         "Depth From (m)\tDepth To (m)\tThickness (m)\tSonic Velocity (m/s)\tUCS "
         "(MPa)\n610\t612.5\t2.5\t3100\t45\n",
         0, stored},
        {"usual names in any order and case", false, 1, true, false,
         "UCS\tsv\tBOTTOM\ttop\n45\t3100\t612.5\t610\n", 0, stored},
        {"titles with units in brackets", false, 1, true, false,
         "from [m]\tto [m]\tvelocity [m/s]\tucs [MPa]\n610\t612.5\t3100\t45", 0, stored},
        {"the shown order with the thickness", false, 1, true, false, "610\t612.5\t2.5\t3100\t45\n", 0,
         stored},
        {"the shown order without the thickness", false, 1, true, false, "610\t612.5\t3100\t45\n", 0, stored},
        {"a thickness the depths do not give",
         false,
         1,
         true,
         false,
         "600\t610\t10\t3000\t30\n610\t612.5\t3\t3100\t45\n",
         6204,
         {}},
        {"more values than columns: the first ones", false, 1, true, false,
         "610\t612.5\t2.5\t3100\t45\tx\t9\n", 0, stored},
        {"fewer values: nothing of the block",
         false,
         1,
         true,
         false,
         "600\t610\t10\t3000\t30\n610\t612.5\t2.5\n",
         6202,
         {}},
        {"a slowness curve", false, 1, true, false, "From\tTo\tDT\n610\t612.5\t98\n", 6206, {}},
        {"a slowness unit",
         false,
         1,
         true,
         false,
         "From\tTo\tSonic Velocity (us/ft)\n610\t612.5\t98\n",
         6206,
         {}},
        {"another unit", false, 1, true, false, "From (ft)\tTo (ft)\tUCS\n2000\t2010\t45\n", 6207, {}},
        {"a column the grid does not have",
         false,
         1,
         true,
         false,
         "From\tTo\tPorosity\n610\t612.5\t0.2\n",
         6208,
         {}},
        {"the rock column is ignored", false, 1, true, false,
         "From\tTo\tSV\tUCS\tRock\n610\t612.5\t3100\t45\tTuff\n", 0, stored},
        {"a column named twice", false, 1, true, false, "From\tTop\tTo\n610\t611\t612.5\n", 6209, {}},
        {"a refused value stores nothing",
         false,
         1,
         true,
         false,
         "600\t610\t10\t3000\t30\n0.0004\t612.5\t3100\t45\n",
         6205,
         {}},
        {"hidden velocity: the columns typed in",
         false,
         1,
         false,
         false,
         "610\t612.5\t45\n",
         0,
         {"610|612.5|-|45"}},
        {"hidden velocity: the columns shown",
         false,
         1,
         false,
         false,
         "610\t612.5\t2.5\t45\n",
         0,
         {"610|612.5|-|45"}},
        {"hidden velocity named by title", false, 1, false, false,
         "From\tTo\tSV\tUCS\n610\t612.5\t3100\t45\n", 0, stored},
        {"imperial titles",
         false,
         2,
         true,
         false,
         "Depth From (ft)\tDepth To (ft)\tThickness (ft)\tSonic Velocity (µs/ft)\tUCS "
         "(psi)\n2000\t2010\t10\t100\t7252\n",
         0,
         {"609.607|612.655|3048|50"}},
        {"imperial: a curve is still a slowness log",
         false,
         2,
         true,
         false,
         "From\tTo\tDTC\n2000\t2010\t100\n",
         6206,
         {}},
        {"decimal comma", false, 1, true, true, "610\t612,5\t2,5\t3100\t45\n", 0, stored},
        {"seam titles",
         true,
         1,
         true,
         false,
         "Name\tFrom\tTo\tMined\nSeam A\t300\t301.5\tYes\n",
         0,
         {"300|301.5|Seam A|1|-"}},
        {"seams of an older copy: the shown four",
         true,
         1,
         true,
         false,
         "300.25\t301.5\tSeam 0\tNo\t5\t0.5\n",
         0,
         {"300.25|301.5|Seam 0|0|-"}},
        {"seams: too few", true, 1, true, false, "300.25\t301.5\tSeam 0\n", 6203, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetOption("Units", c.units);
        SetOption("Show SV", c.showSV);
        QLocale::setDefault(c.comma ? QLocale(QLocale::German, QLocale::Germany) : QLocale::c());
        TDataSet& d = c.seams ? static_cast<TDataSet&>(*Child->SEAMTbl) : *Child->LITHOLOGYTbl;
        Clear(d);
        Form->Bind(*Child);
        TDBGrid& grid = c.seams ? *Form->CoalSeamsGrid : *Form->LithologyGrid;
        emit grid.Entered();
        TScopedAnswerer answers([](const TMessageRequest&) { return mrOk; });
        QApplication::clipboard()->setText(QString::fromUtf8(c.text));
        Form->EditPaste1Execute();
        const QStringList rows =
            c.seams ? Rows(d, {"Depth From", "Depth To", "Seam Name", "Mined", "Gas Content"})
                    : Rows(d, {"Depth From", "Depth To", "Sonic Velocity", "UCS"});
        EXPECT_EQ(rows, c.rows);
        EXPECT_EQ(d.GetState(), TDataSetState::Browse) << "no row is left open";
        if (c.refusal == 0) {
            EXPECT_TRUE(answers.Messages().empty())
                << (answers.Messages().empty() ? std::string() : answers.Messages()[0].Text.toStdString());
        } else {
            EXPECT_EQ(answers.Messages().size(), 1u) << "one message";
            const QString message = answers.Messages().empty() ? QString() : answers.Messages()[0].Text;
            EXPECT_TRUE(message.startsWith(Text(c.refusal).section(QLatin1Char('%'), 0, 0)))
                << message.toStdString();
        }
        Form->Unbind();
    }
}

TEST_F(GridClipboardTest, RefusalsSayWhatTheGridTakes) {
    SetOption("Units", 1);
    Clear(*Child->LITHOLOGYTbl);
    Form->Bind(*Child);
    const std::vector<TGridColumn> columns = TDataForm::ClipboardColumns(*Form->LithologyGrid);
    const auto refusal = [&](const char* text) {
        return PasteRows(*Child->LITHOLOGYTbl, QString::fromUtf8(text), columns).Message;
    };
    EXPECT_EQ(
        refusal("610\t612.5\n"),
        QStringLiteral("Nothing was pasted: line 1 holds 2 values. The grid takes one value for each of its "
                       "columns (Depth From (m), Depth To (m), Thickness (m), Sonic Velocity (m/s), UCS "
                       "(MPa)), or for each of the columns typed in (Depth From (m), Depth To (m), Sonic "
                       "Velocity (m/s), UCS (MPa))."));
    EXPECT_TRUE(refusal("From\tTo\tDT (us/ft)\n").contains(QStringLiteral("Sonic Velocity (m/s)")));
    EXPECT_TRUE(refusal("From\tTo\tDT (us/ft)\n").contains(Text(7427).remove(QStringLiteral("..."))));
    EXPECT_TRUE(refusal("From\tTo\tUCS (psi)\n").endsWith(QStringLiteral("The grid takes UCS (MPa).")));
    EXPECT_EQ(
        refusal("\n\n610\t612.5\t3\t3100\t45\n"),
        QStringLiteral("Nothing was pasted: on line 3, \"Thickness (m)\" is 3, but the depths of that line "
                       "give 2.50."));
    EXPECT_EQ(Child->LITHOLOGYTbl->RecordCount(), 0);
    Form->Unbind();
}

// Copy takes the rows that a selection of cells touches, with the titles, in the shown units and
// decimal separator; pasted back into the emptied grid they are the same rows.
TEST_F(GridClipboardTest, CopyOfTheSelectedCellsAndPasteBackGiveTheSameRows) {
    for (int units : {1, 2}) {
        for (bool comma : {false, true}) {
            SCOPED_TRACE((units == 2 ? "imperial" : "metric") + std::string(comma ? ", comma" : ", dot"));
            QLocale::setDefault(comma ? QLocale(QLocale::German, QLocale::Germany) : QLocale::c());
            SetOption("Units", units);
            SetOption("Show SV", true);
            TDataSet& l = *Child->LITHOLOGYTbl;
            l.Refresh();
            // Depths that no float holds exactly, and a thickness the grid rounds.
            l.First();
            l.Edit();
            l.FieldByName(QStringLiteral("Depth From"))->SetAsFloat(180.123);
            l.Post();
            Form->Bind(*Child);
            ASSERT_GE(l.RecordCount(), 12);
            TDBGrid& grid = *Form->LithologyGrid;
            emit grid.Entered();

            // Three rows over three columns.
            Select(grid, 2, 4, 1, 3);
            Form->EditCopy1Execute();
            QStringList lines = QApplication::clipboard()->text().split(QStringLiteral("\r\n"));
            ASSERT_EQ(lines.size(), 5);
            const QString length = Text(units == 2 ? 951 : 950);
            EXPECT_EQ(lines[0],
                      QStringList({Text(1339) + ' ' + length, Text(1340) + ' ' + length,
                                   Text(1341) + ' ' + length, Text(1342) + ' ' + Text(units == 2 ? 956 : 955),
                                   Text(1343) + ' ' + Text(units == 2 ? 958 : 957)})
                          .join('\t'))
                << "titles with units, the rock left out";
            EXPECT_EQ(lines[1].split('\t')[0],
                      l.RowEditText(2, l.FieldByName(QStringLiteral("Depth From"))->Index()));

            // Every row, pasted back.
            grid.selectAll();
            Form->EditCopy1Execute();
            const QString all = QApplication::clipboard()->text();
            const std::initializer_list<const char*> fields = {"Depth From", "Depth To", "Sonic Velocity",
                                                               "UCS"};
            const QStringList before = Rows(l, fields);
            QStringList shownBefore;
            for (int r = 0; r < l.RecordCount(); ++r)
                for (int f = 0; f < 5; ++f)
                    shownBefore << l.RowDisplayText(r, f + 2);
            Clear(l);
            TScopedAnswerer answers([](const TMessageRequest&) { return mrOk; });
            Form->EditPaste1Execute();
            EXPECT_TRUE(answers.Messages().empty())
                << (answers.Messages().empty() ? std::string() : answers.Messages()[0].Text.toStdString());
            EXPECT_EQ(Rows(l, fields), before);
            QStringList shownAfter;
            for (int r = 0; r < l.RecordCount(); ++r)
                for (int f = 0; f < 5; ++f)
                    shownAfter << l.RowDisplayText(r, f + 2);
            EXPECT_EQ(shownAfter, shownBefore);
            Form->Unbind();
        }
    }
}

TEST_F(GridClipboardTest, DeletingSeveralSelectedRowsAsksOnce) {
    TDataSet& l = *Child->LITHOLOGYTbl;
    Form->Bind(*Child);
    const int count = l.RecordCount();
    ASSERT_GE(count, 12);
    TDBGrid& grid = *Form->LithologyGrid;
    {
        TScopedAnswerer no([](const TMessageRequest&) { return mrCancel; });
        Select(grid, 0, 11, 0, 1);
        EXPECT_FALSE(Form->LithologyNavigator->BtnClick(TNavigateBtn::Delete));
        ASSERT_EQ(no.Messages().size(), 1u);
        EXPECT_EQ(no.Messages()[0].Text, QStringLiteral("Delete the 12 selected rows?"));
    }
    EXPECT_EQ(l.RecordCount(), count);
    TScopedAnswerer yes([](const TMessageRequest&) { return mrOk; });
    Select(grid, 0, 11, 0, 1);
    EXPECT_TRUE(Form->LithologyNavigator->BtnClick(TNavigateBtn::Delete));
    EXPECT_EQ(yes.Messages().size(), 1u);
    EXPECT_EQ(l.RecordCount(), count - 12);
    // Ctrl+Delete in the grid asks the same once.
    Select(grid, 0, 1, 2, 3);
    QTest::keyClick(&grid, Qt::Key_Delete, Qt::ControlModifier);
    ASSERT_EQ(yes.Messages().size(), 2u);
    EXPECT_EQ(yes.Messages()[1].Text, QStringLiteral("Delete the 2 selected rows?"));
    EXPECT_EQ(l.RecordCount(), count - 14);
    Form->Unbind();
}

// Beside each log row the rock of the project's set nearest in velocity, read-only and not stored.
TEST_F(GridClipboardTest, TheRockColumnNamesTheNearestRockOfTheProjectsSet) {
    SetOption("Units", 1);
    TDataSet& l = *Child->LITHOLOGYTbl;
    Clear(l);
    for (int sv : {4010, 2190, 3290, 0}) {
        l.Append();
        l.FieldByName(QStringLiteral("Depth From"))->SetAsFloat(200 + l.RecordCount());
        l.FieldByName(QStringLiteral("Sonic Velocity"))->SetAsInteger(sv);
        l.Post();
    }
    Form->Bind(*Child);
    const QAbstractItemModel& grid = *Form->LithologyGrid->model();
    ASSERT_EQ(grid.columnCount(), 6);
    EXPECT_EQ(grid.headerData(5, Qt::Horizontal).toString(), Text(6200));
    QStringList rocks;
    for (int r = 0; r < 4; ++r)
        rocks << grid.index(r, 5).data().toString();
    EXPECT_EQ(rocks, QStringList({"Sandstone, coarse grained", "Coal", "Tuff", ""}));
    EXPECT_FALSE(grid.flags(grid.index(0, 5)) & Qt::ItemIsEditable);
    Form->Unbind();
}

} // namespace ostrel

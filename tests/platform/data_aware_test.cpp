#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "platform/db/errors.h"
#include "platform/ui/data_aware/bound_controls.h"
#include "platform/ui/data_aware/db_grid.h"
#include "platform/ui/data_aware/db_navigator.h"
#include "platform/ui/data_aware/field_entry.h"
#include "platform/ui/dialog_runner.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <utility>

namespace ostrel {

using namespace ui;

namespace {

TFieldDef Def(const char* name, TFieldType type, const char* format = "") {
    TFieldDef d;
    d.Name = QString::fromUtf8(name);
    d.Type = type;
    d.DisplayFormat = QString::fromUtf8(format);
    return d;
}

// An ordered table of depths, as a lithology log is, with a validator that refuses negative depths.
class DataAware : public ::testing::Test {
protected:
    void SetUp() override {
        Conn.Open(Dir.filePath(QStringLiteral("d.mdb")), TConnection::TOpenMode::CreateNew);
        Conn.ExecuteScript(QStringLiteral("CREATE TABLE [LOG] ([Log ID] INTEGER PRIMARY KEY AUTOINCREMENT, "
                                          "[Depth] REAL, [Name] TEXT, [Flag] INTEGER) STRICT;"));
        LogDef = {QStringLiteral("LOG"),
                  {Def("Log ID", TFieldType::Counter), Def("Depth", TFieldType::Float, "0.00"),
                   Def("Name", TFieldType::Text), Def("Flag", TFieldType::Bool)},
                  {},
                  {},
                  {}};
        Log = std::make_unique<TDataSet>(&Conn, &LogDef);
        Log->SetOrderBy({QStringLiteral("[Depth]")});
        Log->Open();
        Log->FieldByName(QStringLiteral("Depth"))->OnValidate = [](TField& f) {
            if (!f.IsNull() && f.AsFloat() < 0)
                throw EWideException(QStringLiteral("Depth must not be negative."));
        };
        TDataAwareTexts texts;
        texts.RefusalCaption = QStringLiteral("Invalid Value");
        texts.ConfirmDelete = QStringLiteral("Delete record?");
        SetDataAwareTexts(texts);
    }
    void Add(double depth, const char* name = "") {
        Log->Append();
        Log->FieldByName(QStringLiteral("Depth"))->SetAsFloat(depth);
        Log->FieldByName(QStringLiteral("Name"))->SetAsString(QString::fromUtf8(name));
        Log->Post();
    }
    double DepthAt(int row) const {
        return Log->RowValue(row, Log->FieldByName(QStringLiteral("Depth"))->Index()).toDouble();
    }

    QTemporaryDir Dir;
    TConnection Conn;
    TTableDef LogDef;
    std::unique_ptr<TDataSet> Log;
};

// Types as a person does: each key goes to whatever has the focus (the first one opens the editor).
void Type(const QString& text) {
    for (const QChar c : text)
        QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
}

std::vector<TDataColumn> Columns() {
    TDataColumn depth;
    depth.FieldName = QStringLiteral("Depth");
    depth.Title = QStringLiteral("Depth");
    TDataColumn name;
    name.FieldName = QStringLiteral("Name");
    TDataColumn flag;
    flag.FieldName = QStringLiteral("Flag");
    flag.PickList = {QStringLiteral("True"), QStringLiteral("False")};
    return {depth, name, flag};
}

} // namespace

TEST_F(DataAware, ModelFollowsEveryChangeOfTheDataSetWithTheRightRowSignals) {
    Add(10);
    Add(30);
    TDataSetModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.SetDataSet(Log.get());
    model.SetColumns(Columns());
    ASSERT_EQ(model.rowCount(), 2);

    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    QSignalSpy moved(&model, &QAbstractItemModel::rowsMoved);

    // A row being appended is shown at the end at once, and moves to where the order puts it.
    Log->Append();
    ASSERT_EQ(inserted.count(), 1);
    EXPECT_EQ(inserted.at(0).at(1).toInt(), 2);
    EXPECT_EQ(model.rowCount(), 3);
    EXPECT_TRUE(model.IsPendingRow(2));
    Log->FieldByName(QStringLiteral("Depth"))->SetAsFloat(20);
    EXPECT_EQ(model.data(model.index(2, 0)).toString(), QStringLiteral("20.00"));
    Log->Post();
    EXPECT_EQ(model.rowCount(), 3);
    ASSERT_EQ(moved.count(), 1);
    EXPECT_EQ(model.data(model.index(1, 0)).toString(), QStringLiteral("20.00"));
    EXPECT_EQ(model.CurrentModelRow(), 1);

    // A cancelled append takes its row away again.
    Log->Append();
    Log->Cancel();
    EXPECT_EQ(removed.count(), 1);
    EXPECT_EQ(model.rowCount(), 3);

    // An edit that re-sorts is a removal and an insertion.
    Log->First();
    Log->Edit();
    Log->FieldByName(QStringLiteral("Depth"))->SetAsFloat(40);
    EXPECT_EQ(model.data(model.index(0, 0)).toString(), QStringLiteral("40.00"))
        << "the edit shows while it is typed";
    Log->Post();
    EXPECT_EQ(model.data(model.index(2, 0)).toString(), QStringLiteral("40.00"));
    EXPECT_EQ(removed.count(), 2);
    EXPECT_EQ(inserted.count(), 3);
    EXPECT_EQ(inserted.last().at(1).toInt(), 2);

    // Deleting, refreshing and reopening.
    Log->MoveTo(0);
    Log->Delete();
    EXPECT_EQ(model.rowCount(), 2);
    EXPECT_EQ(removed.last().at(1).toInt(), 0);
    Conn.ExecuteScript(QStringLiteral("INSERT INTO LOG (Depth) VALUES (5);"));
    Log->Refresh();
    EXPECT_EQ(model.rowCount(), 3);
    Log->Close();
    EXPECT_EQ(model.rowCount(), 0);
    Log->Open();
    EXPECT_EQ(model.rowCount(), 3);
    // Suspended notifications end in one reset.
    Log->DisableControls();
    Add(50);
    Add(60);
    Log->EnableControls();
    EXPECT_EQ(model.rowCount(), 5);
    model.SetDataSet(nullptr);
    EXPECT_EQ(model.rowCount(), 0);
}

TEST_F(DataAware, GridEntersARowByKeyboardAndRefusesABadValue) {
    Add(10, "a");
    TDBGrid grid;
    grid.SetDataSet(Log.get());
    grid.SetColumns(Columns());
    grid.resize(400, 300);
    grid.show();
    grid.setFocus();
    QApplication::setActiveWindow(&grid);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&grid));
    TScopedAnswerer answers([](const TMessageRequest&) { return mrOk; });

    // Down on the last row appends one; typing fills its cells; Tab moves along; Enter stores it.
    QTest::keyClick(&grid, Qt::Key_Down);
    ASSERT_EQ(Log->GetState(), TDataSetState::Insert);
    Type(QStringLiteral("25"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    Type(QStringLiteral("b"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QApplication::processEvents(); // the editor commits through a queued call
    QTest::keyClick(&grid, Qt::Key_Return);
    EXPECT_EQ(Log->GetState(), TDataSetState::Browse);
    ASSERT_EQ(Log->RecordCount(), 2);
    EXPECT_DOUBLE_EQ(DepthAt(1), 25.0);
    EXPECT_EQ(answers.Messages().size(), 0u);

    // A refused value is reported and the cell keeps its value.
    grid.setCurrentIndex(grid.model()->index(0, 0));
    Type(QStringLiteral("-3"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QApplication::processEvents(); // the editor commits through a queued call
    ASSERT_EQ(answers.Messages().size(), 1u);
    EXPECT_EQ(answers.Messages()[0].Text, QStringLiteral("Depth must not be negative."));
    EXPECT_EQ(answers.Messages()[0].Caption, QStringLiteral("Invalid Value"));
    EXPECT_EQ(answers.Messages()[0].Icon, TMessageIcon::Warning);
    EXPECT_DOUBLE_EQ(DepthAt(0), 10.0);

    // Text that is no number is reported too.
    grid.setCurrentIndex(grid.model()->index(0, 0));
    Type(QStringLiteral("abc"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QApplication::processEvents(); // the editor commits through a queued call
    EXPECT_EQ(answers.Messages().size(), 2u);
    EXPECT_DOUBLE_EQ(DepthAt(0), 10.0);

    // Tab past the last cell of the last row appends a row; Escape drops it.
    grid.setCurrentIndex(grid.model()->index(1, 2));
    QTest::keyClick(&grid, Qt::Key_Tab);
    EXPECT_EQ(Log->GetState(), TDataSetState::Insert);
    QTest::keyClick(&grid, Qt::Key_Escape);
    EXPECT_EQ(Log->GetState(), TDataSetState::Browse);
    EXPECT_EQ(grid.model()->rowCount(), 2);

    // Tab past the last cell of a filled new row stores it and starts the next one.
    QTest::keyClick(&grid, Qt::Key_Insert);
    Type(QStringLiteral("7"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_EQ(Log->RecordCount(), 3);
    EXPECT_EQ(Log->GetState(), TDataSetState::Insert);
    EXPECT_TRUE(IsBlankInsert(*Log));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QTest::keyClick(&grid, Qt::Key_Escape);
    Log->Cancel();
    Log->First();
    Log->Delete(); // the 7 m row
    ASSERT_EQ(Log->RecordCount(), 2);

    // Ctrl+Delete asks first.
    grid.setCurrentIndex(grid.model()->index(0, 0));
    {
        TScopedAnswerer no([](const TMessageRequest&) { return mrCancel; });
        QTest::keyClick(&grid, Qt::Key_Delete, Qt::ControlModifier);
    }
    EXPECT_EQ(Log->RecordCount(), 2);
    QTest::keyClick(&grid, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(Log->RecordCount(), 1);
    grid.SetDataSet(nullptr);
}

TEST_F(DataAware, GridSelectionAndMovingPostsTheRowBeingTyped) {
    Add(10);
    Add(20);
    Add(30);
    TDBGrid grid;
    grid.SetDataSet(Log.get());
    grid.SetColumns(Columns());
    grid.SetMultiSelect(true);
    grid.show();
    grid.selectionModel()->select(QItemSelection(grid.model()->index(2, 0), grid.model()->index(2, 2)),
                                  QItemSelectionModel::Select | QItemSelectionModel::Rows);
    grid.selectionModel()->select(QItemSelection(grid.model()->index(0, 0), grid.model()->index(0, 2)),
                                  QItemSelectionModel::Select | QItemSelectionModel::Rows);
    EXPECT_EQ(grid.SelectedRows(), (std::vector<int>{0, 2}));

    // Clicking another row (here: making it current) posts the edit; the grid follows the dataset.
    Log->MoveTo(0);
    Log->Edit();
    Log->FieldByName(QStringLiteral("Depth"))->SetAsFloat(25);
    grid.setCurrentIndex(grid.model()->index(2, 0));
    EXPECT_EQ(Log->GetState(), TDataSetState::Browse);
    EXPECT_DOUBLE_EQ(DepthAt(1), 25.0);
    EXPECT_DOUBLE_EQ(Log->FieldByName(QStringLiteral("Depth"))->AsFloat(), 30.0);
    Log->First();
    EXPECT_EQ(grid.currentIndex().row(), 0);
    // A hidden field is not shown.
    Log->FieldByName(QStringLiteral("Name"))->Visible = false;
    grid.SetColumns(Columns());
    EXPECT_TRUE(grid.isColumnHidden(1));
    grid.SetDataSet(nullptr);
}

TEST_F(DataAware, BoundControlsShowAndAssignThroughTheFieldRules) {
    Add(10, "a");
    TScopedAnswerer answers([](const TMessageRequest&) { return mrOk; });
    TDBEdit edit;
    edit.SetField(Log.get(), QStringLiteral("Depth"));
    EXPECT_EQ(edit.text(), QStringLiteral("10.00"));
    edit.setText(QStringLiteral("12.5"));
    edit.setModified(true);
    EXPECT_TRUE(edit.UpdateRecord());
    EXPECT_EQ(Log->GetState(), TDataSetState::Edit);
    EXPECT_DOUBLE_EQ(Log->FieldByName(QStringLiteral("Depth"))->AsFloat(), 12.5);
    edit.setText(QStringLiteral("-1"));
    edit.setModified(true);
    EXPECT_FALSE(edit.UpdateRecord());
    EXPECT_EQ(answers.Messages().size(), 1u);
    EXPECT_EQ(edit.text(), QStringLiteral("12.50")) << "the old value is shown again";
    Log->Cancel();
    EXPECT_EQ(edit.text(), QStringLiteral("10.00"));

    TDBCheckBox check;
    check.SetField(Log.get(), QStringLiteral("Flag"));
    EXPECT_FALSE(check.isChecked());
    check.click();
    EXPECT_TRUE(Log->FieldByName(QStringLiteral("Flag"))->AsBoolean());

    TDBRadioGroup radio;
    radio.SetField(Log.get(), QStringLiteral("Name"));
    radio.Values = {QStringLiteral("a"), QStringLiteral("b")};
    radio.SetItems({QStringLiteral("First"), QStringLiteral("Second")});
    EXPECT_EQ(radio.ItemIndex(), 0);
    radio.Button(1)->click();
    EXPECT_EQ(Log->FieldByName(QStringLiteral("Name"))->AsString(), QStringLiteral("b"));
    EXPECT_EQ(radio.ItemIndex(), 1);

    TDBText text;
    text.SetField(Log.get(), QStringLiteral("Depth"));
    EXPECT_EQ(text.text(), QStringLiteral("10.00"));
    Log->Post();
    edit.SetField(nullptr, QString());
    check.SetField(nullptr, QString());
    radio.SetField(nullptr, QString());
    text.SetField(nullptr, QString());
}

TEST_F(DataAware, AnEditWithALabelNamesItsFieldAndEnterOnARefusalLeavesTheDialogOpen) {
    Add(10, "a");
    QDialog dialog;
    auto* edit = new TDBEdit(&dialog);
    // The warning box takes the focus from the edit, as a real one does (once: the edit has lost it).
    bool focused = true;
    TScopedAnswerer answers([&](const TMessageRequest&) {
        QFocusEvent out(QEvent::FocusOut);
        if (std::exchange(focused, false)) QApplication::sendEvent(edit, &out);
        return mrOk;
    });
    auto* ok = new QPushButton(QStringLiteral("OK"), &dialog);
    ok->setDefault(true);
    QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(edit);
    layout->addWidget(ok);
    edit->SetField(Log.get(), QStringLiteral("Depth"));
    edit->FieldLabel = QStringLiteral("&Top depth (%):"); // read as the label says it
    dialog.show();
    const auto enter = [&](const char* text) {
        edit->selectAll();
        QTest::keyClicks(edit, QLatin1String(text));
        QTest::keyClick(edit, Qt::Key_Return);
    };
    enter("-1");
    ASSERT_EQ(answers.Messages().size(), 1u) << "one warning, not a second one for leaving the edit";
    EXPECT_EQ(answers.Messages()[0].Text, QStringLiteral("Top depth (%): Depth must not be negative."));
    EXPECT_TRUE(dialog.isVisible()) << "Enter on a refused value does not press OK";
    // A reason that names the field already is not prefixed a second time.
    edit->FieldLabel = QStringLiteral("&Depth (%):");
    enter("-2");
    ASSERT_EQ(answers.Messages().size(), 2u);
    EXPECT_EQ(answers.Messages()[1].Text, QStringLiteral("Depth must not be negative."));
    enter("12.5");
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_DOUBLE_EQ(Log->FieldByName(QStringLiteral("Depth"))->AsFloat(), 12.5);
    Log->Cancel();
    edit->SetField(nullptr, QString());
}

TEST_F(DataAware, NavigatorActsOnItsDataSet) {
    Add(10);
    Add(20);
    TDBNavigator nav;
    nav.SetDataSet(Log.get());
    Log->First();
    EXPECT_FALSE(nav.Button(TNavigateBtn::First)->isEnabled());
    EXPECT_TRUE(nav.Button(TNavigateBtn::Next)->isEnabled());
    EXPECT_FALSE(nav.Button(TNavigateBtn::Post)->isEnabled());
    EXPECT_TRUE(nav.BtnClick(TNavigateBtn::Last));
    EXPECT_EQ(Log->RecNo(), 1);
    // Refresh stores the row being typed before reading the rows again.
    EXPECT_TRUE(nav.BtnClick(TNavigateBtn::Insert));
    EXPECT_TRUE(nav.Button(TNavigateBtn::Post)->isEnabled());
    Log->FieldByName(QStringLiteral("Depth"))->SetAsFloat(15);
    EXPECT_TRUE(nav.BtnClick(TNavigateBtn::Refresh));
    EXPECT_EQ(Log->RecordCount(), 3);
    // Delete asks first; BeforeAction may stop an action silently.
    {
        TScopedAnswerer no([](const TMessageRequest&) { return mrCancel; });
        EXPECT_FALSE(nav.BtnClick(TNavigateBtn::Delete));
    }
    EXPECT_EQ(Log->RecordCount(), 3);
    TScopedAnswerer yes([](const TMessageRequest&) { return mrOk; });
    nav.BeforeAction = [](TNavigateBtn b) {
        if (b == TNavigateBtn::Delete) Abort();
    };
    EXPECT_FALSE(nav.BtnClick(TNavigateBtn::Delete));
    EXPECT_EQ(Log->RecordCount(), 3);
    nav.BeforeAction = {};
    EXPECT_TRUE(nav.BtnClick(TNavigateBtn::Delete));
    EXPECT_EQ(Log->RecordCount(), 2);
    nav.SetDataSet(nullptr);
}

} // namespace ostrel

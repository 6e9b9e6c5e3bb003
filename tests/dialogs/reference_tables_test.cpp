#include "data/schema.h"
#include "data/seed.h"
#include "dialogs/conversion_formula_form.h"
#include "dialogs/geology_sets_form.h"
#include "platform/db/connection.h"
#include "platform/ui/dialog_runner.h"
#include "tests/dialogs/seed_text_lookup.h"
#include "tests/support/demo_database.h"

#include <QLineEdit>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <memory>

namespace ostrel {

using namespace ui;

namespace {

// The shared tables as the application's data module holds them.
class ReferenceTables : public ::testing::Test {
protected:
    void SetUp() override {
        Conn.Open(Db.File());
        Sets = schema::Table(Conn, "GEOLOGY_SET");
        Rocks = schema::Table(Conn, "GEOLOGY");
        Formulas = schema::Table(Conn, "CONVERSION_FORMULA");
        SV = schema::Table(Conn, "SV_CONVERSION");
        UCS = schema::Table(Conn, "UCS_CONVERSION");
        schema::Link(*Rocks, *Sets, "Geology Set ID");
        schema::Link(*SV, *Formulas, "Conversion Formula ID");
        schema::Link(*UCS, *Formulas, "Conversion Formula ID");
        for (TDataSet* d : {Sets.get(), Rocks.get(), Formulas.get(), SV.get(), UCS.get()})
            d->Open();
    }
    void TearDown() override {
        UCS.reset();
        SV.reset();
        Formulas.reset();
        Rocks.reset();
        Sets.reset();
    }
    int Field(TDataSet& d, const char* name) { return d.FieldByName(QLatin1String(name))->Index(); }
    // Types text into a cell of the grid's first row, as a person does, and leaves it in the editor.
    static void TypeIntoCell(TDBGrid& grid, int column, const QString& text) {
        const QModelIndex cell = grid.model()->index(0, column);
        grid.setCurrentIndex(cell);
        grid.edit(cell);
        auto* editor = qobject_cast<QLineEdit*>(grid.indexWidget(cell));
        ASSERT_NE(editor, nullptr);
        editor->setText(text);
    }
    QString StoredText(const QString& sql) const {
        TStatement st(Conn, sql);
        return st.Step() ? st.Column(0).toString() : QString();
    }

    TSeedTextLookup Texts;
    TDemoDatabase Db;
    TConnection Conn;
    std::unique_ptr<TDataSet> Sets, Rocks, Formulas, SV, UCS;
};

} // namespace

TEST_F(ReferenceTables, GeologyValuesInTheWindowsOwnUnits) {
    TGeoTblForm form(Sets.get(), Rocks.get());
    form.show();
    Rocks->Append();
    Rocks->FieldByName(QStringLiteral("Description"))->SetAsString(QStringLiteral("Test rock"));
    Rocks->FieldByName(QStringLiteral("Sonic Velocity"))->SetAsInteger(3000);
    Rocks->FieldByName(QStringLiteral("UCS"))->SetAsInteger(50);
    Rocks->Post();
    const int row = Rocks->RecNo();
    const int sv = Field(*Rocks, "Sonic Velocity");
    const int ucs = Field(*Rocks, "UCS");
    EXPECT_EQ(Rocks->RowDisplayText(row, sv), QStringLiteral("3000"));
    const QString metricTitle = form.GeologyGrid->model()->headerData(1, Qt::Horizontal).toString();

    form.ImperialBtn->click();
    EXPECT_EQ(Rocks->RowDisplayText(row, sv), QStringLiteral("102"));
    EXPECT_EQ(Rocks->RowDisplayText(row, ucs), QStringLiteral("7252"));
    EXPECT_NE(form.GeologyGrid->model()->headerData(1, Qt::Horizontal).toString(), metricTitle);
    EXPECT_EQ(Rocks->RowValue(row, sv).toInt(), 3000) << "switching units changes no stored value";
    // Typed values are read in the window's units.
    Rocks->Edit();
    Rocks->FieldByName(QStringLiteral("Sonic Velocity"))->SetText(QStringLiteral("100"));
    EXPECT_EQ(Rocks->FieldByName(QStringLiteral("Sonic Velocity"))->AsInteger(), 3048);
    Rocks->FieldByName(QStringLiteral("Sonic Velocity"))->SetText(QStringLiteral("0"));
    EXPECT_EQ(Rocks->FieldByName(QStringLiteral("Sonic Velocity"))->AsInteger(), 0);
    EXPECT_EQ(Rocks->FieldByName(QStringLiteral("Sonic Velocity"))->DisplayText(), QStringLiteral("0"));
    Rocks->FieldByName(QStringLiteral("UCS"))->Clear();
    EXPECT_EQ(Rocks->FieldByName(QStringLiteral("UCS"))->DisplayText(), QString());
    Rocks->Cancel();
    // Hidden, the window shows nothing through its rule.
    form.hide();
    EXPECT_EQ(Rocks->RowDisplayText(row, sv), QString());
}

TEST_F(ReferenceTables, ANewSetIsStoredBeforeItsRocksAndAUsedSetIsNotDeleted) {
    TGeoTblForm form(Sets.get(), Rocks.get());
    form.show();
    Sets->Append();
    Sets->FieldByName(QStringLiteral("Geology Set Name"))->SetAsString(QStringLiteral("New set"));
    form.GeologyGrid->Entered();
    EXPECT_EQ(Sets->GetState(), TDataSetState::Browse);
    EXPECT_FALSE(Sets->FieldByName(QStringLiteral("Geology Set ID"))->IsNull());
    EXPECT_EQ(form.Navigator->DataSet(), Rocks.get()) << "the navigator follows the grid worked in";

    // The demo project uses the first set.
    TScopedAnswerer answers([](const TMessageRequest&) { return mrOk; });
    const int sets = Sets->RecordCount();
    Sets->First();
    form.GeologySetGrid->Entered();
    EXPECT_FALSE(form.Navigator->BtnClick(TNavigateBtn::Delete));
    EXPECT_EQ(Sets->RecordCount(), sets);
    ASSERT_EQ(answers.Messages().size(), 2u); // the confirmation, then the refusal
    EXPECT_TRUE(answers.Messages()[1].Text.contains(DemoProjectName()))
        << answers.Messages()[1].Text.toStdString();
    // The unused new set goes.
    Sets->Last();
    EXPECT_TRUE(form.Navigator->BtnClick(TNavigateBtn::Delete));
    EXPECT_EQ(Sets->RecordCount(), sets - 1);
}

TEST_F(ReferenceTables, ANewFormulaIsStoredWhenTheFormulaListIsLeft) {
    TConvTblForm form(Formulas.get(), SV.get(), UCS.get());
    form.show();
    Formulas->First();
    Formulas->Insert(); // shown before the first formula
    Formulas->FieldByName(QStringLiteral("Conversion Formula Name"))
        ->SetAsString(QStringLiteral("AAA first by name"));
    form.SVConversionGrid->Entered();
    EXPECT_EQ(Formulas->GetState(), TDataSetState::Browse);
    EXPECT_EQ(Formulas->FieldByName(QStringLiteral("Conversion Formula Name"))->AsString(),
              QStringLiteral("AAA first by name"))
        << "the new formula is found by its ID";
    const int id = Formulas->FieldByName(QStringLiteral("Conversion Formula ID"))->AsInteger();
    SV->Append();
    SV->FieldByName(QStringLiteral("Coefficient"))->SetAsFloat(2);
    SV->FieldByName(QStringLiteral("Power"))->SetAsFloat(1);
    SV->Post();
    EXPECT_EQ(SV->FieldByName(QStringLiteral("Conversion Formula ID"))->AsInteger(), id);

    // A formula that the demo project uses is not deleted.
    TScopedAnswerer answers([](const TMessageRequest&) { return mrOk; });
    TStatement st(Conn, QStringLiteral("SELECT [Conversion Formula ID] FROM OPTIONS"));
    ASSERT_TRUE(st.Step());
    ASSERT_TRUE(Formulas->Locate(QStringLiteral("Conversion Formula ID"), st.Column(0)));
    const int formulas = Formulas->RecordCount();
    form.ConversionFormulaGrid->Entered();
    EXPECT_FALSE(form.Navigator->BtnClick(TNavigateBtn::Delete));
    EXPECT_EQ(Formulas->RecordCount(), formulas);
    EXPECT_TRUE(answers.Messages().back().Text.contains(DemoProjectName()));
}

// Closing a reference window stores the value still in a cell editor; a row that cannot be stored
// asks: No keeps the window open with what was typed, Yes drops it and closes.
TEST_F(ReferenceTables, ClosingAReferenceWindowStoresTheValueTypedOrAsks) {
    const QString description = QStringLiteral("SELECT Description FROM GEOLOGY WHERE [Geology ID] = %1");
    {
        TGeoTblForm form(Sets.get(), Rocks.get());
        form.show();
        Sets->First();
        Rocks->First();
        const QString rock = description.arg(Rocks->FieldByName(QStringLiteral("Geology ID"))->AsInteger());
        TypeIntoCell(*form.GeologyGrid, 0, QStringLiteral("Banded siltstone"));
        EXPECT_TRUE(form.close());
        EXPECT_EQ(Rocks->GetState(), TDataSetState::Browse);
        EXPECT_EQ(StoredText(rock), QStringLiteral("Banded siltstone"));

        // Another program deletes the rock while it is being typed: the post is refused.
        form.show();
        Rocks->First();
        const int id = Rocks->FieldByName(QStringLiteral("Geology ID"))->AsInteger();
        TypeIntoCell(*form.GeologyGrid, 0, QStringLiteral("Grey mudstone"));
        TConnection other;
        other.Open(Db.File());
        other.ExecuteScript(QStringLiteral("DELETE FROM GEOLOGY WHERE [Geology ID] = %1").arg(id));
        int answer = mrNo;
        TScopedAnswerer answers([&](const TMessageRequest&) { return answer; });
        EXPECT_FALSE(form.close());
        EXPECT_TRUE(form.isVisible());
        ASSERT_EQ(answers.Messages().size(), 1u);
        EXPECT_TRUE(answers.Messages()[0].Text.startsWith(QStringLiteral("The row could not be stored")))
            << answers.Messages()[0].Text.toStdString();
        EXPECT_EQ(Rocks->FieldByName(QStringLiteral("Description"))->AsString(),
                  QStringLiteral("Grey mudstone"))
            << "the typed value is kept";
        answer = mrYes;
        EXPECT_TRUE(form.close());
        EXPECT_EQ(Rocks->GetState(), TDataSetState::Browse);
        EXPECT_EQ(answers.Messages().size(), 2u);

        // A value its field refuses is asked about once; No types it back into its cell.
        form.show();
        Rocks->First();
        TypeIntoCell(*form.GeologyGrid, 1, QStringLiteral("abc"));
        answer = mrNo;
        EXPECT_FALSE(form.close());
        EXPECT_EQ(answers.Messages().size(), 3u);
        const QModelIndex cell = form.GeologyGrid->model()->index(0, 1);
        auto* editor = qobject_cast<QLineEdit*>(form.GeologyGrid->indexWidget(cell));
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->text(), QStringLiteral("abc"));
        answer = mrYes;
        EXPECT_TRUE(form.close());
        EXPECT_EQ(answers.Messages().size(), 4u);
    }
    TConvTblForm form(Formulas.get(), SV.get(), UCS.get());
    form.show();
    Formulas->First();
    SV->First();
    TypeIntoCell(*form.SVConversionGrid, 1, QStringLiteral("2.5"));
    EXPECT_TRUE(form.close());
    EXPECT_EQ(StoredText(QStringLiteral("SELECT Power FROM SV_CONVERSION WHERE [SV Conversion ID] = %1")
                             .arg(SV->FieldByName(QStringLiteral("SV Conversion ID"))->AsInteger())),
              QStringLiteral("2.5"));
}

} // namespace ostrel

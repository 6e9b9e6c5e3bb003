/*
 * Checks how the data module wires its datasets together: detail tables follow the current row of
 * their master, and the open intent decides whether tables can be written. Both tests work on a
 * demo database and walk a list of datasets, so a new link or table is covered by adding an entry.
 * Expected row counts come from separate SQL on the module's connection.
 */
#include "app/main_data.h"
#include "platform/db/connection.h"
#include "tests/support/demo_database.h"

#include <gtest/gtest.h>

namespace ostrel {

namespace {

using TMember = std::unique_ptr<TDataSet> TMainData::*;

// Binds the value only if one is given, and returns -1 when there is no row, which no real count
// can equal.
int Count(TMainData& data, const QString& sql, const QVariant& value = {}) {
    TStatement st(data.ADOConnection1, sql);
    if (value.isValid()) st.Bind(1, value);
    return st.Step() ? st.Column(0).toInt() : -1;
}

TEST(MainData, EveryDetailHoldsTheRowsOfItsMastersCurrentRow) {
    TDemoDatabase db;
    {
        // A second master row for each link, so that a detail left unlinked would show too many rows.
        TConnection c;
        // The rows are added and this connection closed before the module opens the file. Each
        // last_insert_rowid() refers to the master inserted just before it, so the new detail
        // belongs to the second master.
        c.Open(db.File());
        c.ExecuteScript(QStringLiteral(
            "INSERT INTO GEOLOGY_SET ([Geology Set Name]) VALUES ('Second');"
            "INSERT INTO GEOLOGY ([Geology Set ID], Description) VALUES (last_insert_rowid(), 'Rock');"
            "INSERT INTO PROJECT ([Project Name]) VALUES ('Second');"
            "INSERT INTO CUSTOM_LANGUAGE ([Custom Language]) VALUES ('Second');"
            "INSERT INTO STRINGTABLE ([Custom Language ID], Text, Identifier, [Can Modify])"
            " VALUES (last_insert_rowid(), 'Text', 1, 1);"));
    }
    TMainData data(db.File());
    const struct {
        TDataSet* Detail;
        const char* Table;
        TDataSet* Master;
        const char* Column;
    } links[] = {
        {data.GEOLOGYTbl.get(), "GEOLOGY", data.GEOLOGY_SETTbl.get(), "Geology Set ID"},
        {data.SV_CONVERSIONTbl.get(), "SV_CONVERSION", data.CONVERSION_FORMULATbl.get(),
         "Conversion Formula ID"},
        {data.UCS_CONVERSIONTbl.get(), "UCS_CONVERSION", data.CONVERSION_FORMULATbl.get(),
         "Conversion Formula ID"},
        {data.OPTIONSTbl.get(), "OPTIONS", data.PROJECTTbl.get(), "Project ID"},
        {data.STRINGTABLETbl.get(), "STRINGTABLE", data.CUSTOM_LANGUAGETbl.get(), "Custom Language ID"},
    };
    for (const auto& l : links) {
        SCOPED_TRACE(l.Table);
        ASSERT_TRUE(l.Detail->Active());
        ASSERT_TRUE(l.Master->Active());
        ASSERT_GT(l.Master->RecordCount(), 0);
        const QString column = QLatin1String(l.Column);
        const QString sql =
            QStringLiteral("SELECT count(*) FROM [%1] WHERE [%2] = ?1").arg(QLatin1String(l.Table), column);
        // Moving the master must refilter the detail by itself; nothing here refreshes it. A
        // master without details is checked too, with an expected count of 0.
        for (int row = 0; row < l.Master->RecordCount(); ++row) {
            l.Master->MoveTo(row);
            EXPECT_EQ(l.Detail->RecordCount(), Count(data, sql, l.Master->FieldByName(column)->Value()));
        }
    }
}

TEST(MainData, ReadOnlyIntentMakesEveryReferenceTableReadOnly) {
    TDemoDatabase db;
    // Running both intents shows that the flag follows the intent: a table fixed in either state
    // would fail one of the two passes.
    for (const auto intent : {schema::TOpenIntent::ReadWrite, schema::TOpenIntent::Read}) {
        TMainData data(db.File(), intent);
        const bool readOnly = intent == schema::TOpenIntent::Read;
        for (TMember table :
             {&TMainData::GEOLOGY_SETTbl, &TMainData::GEOLOGYTbl, &TMainData::CONVERSION_FORMULATbl,
              &TMainData::SV_CONVERSIONTbl, &TMainData::UCS_CONVERSIONTbl, &TMainData::PROJECTTbl,
              &TMainData::OPTIONSTbl, &TMainData::CUSTOM_LANGUAGETbl}) {
            EXPECT_TRUE((data.*table)->Active());
            EXPECT_EQ((data.*table)->ReadOnly(), readOnly);
        }
    }
}

} // namespace

} // namespace ostrel

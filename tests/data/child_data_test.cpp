#include "data/child_data.h"
#include "platform/db/errors.h"

#include "tests/support/demo_database.h"

#include <gtest/gtest.h>

namespace ostrel {

TEST(ChildData, GeologyFollowsItsSetAndIsReadOnly) {
    const TDemoDatabase db(false);
    const QString& file = db.File();
    TConnection c;
    c.Open(file);
    c.ExecuteScript(
        QStringLiteral("INSERT INTO GEOLOGY_SET ([Geology Set Name]) VALUES ('Second');"
                       "INSERT INTO GEOLOGY ([Geology Set ID], Description, [Sonic Velocity], UCS)"
                       " VALUES (last_insert_rowid(), 'Granite', 5500, 150);"));
    TChildData child(file);
    TDataSet& sets = *child.GEOLOGY_SETTbl;
    TDataSet& rocks = *child.GEOLOGYTbl;
    ASSERT_EQ(sets.RecordCount(), 2);
    ASSERT_TRUE(child.LocateGeologySet(sets.BookmarkAt(1)));
    ASSERT_EQ(rocks.RecordCount(), 1);
    EXPECT_EQ(rocks.FieldByName(QStringLiteral("Description"))->AsString(), QStringLiteral("Granite"));
    ASSERT_TRUE(child.LocateGeologySet(sets.BookmarkAt(0)));
    EXPECT_GT(rocks.RecordCount(), 1);
    for (int r = 0; r < rocks.RowCount(); ++r)
        EXPECT_NE(rocks.RowDisplayText(r, rocks.FieldByName(QStringLiteral("Description"))->Index()),
                  QStringLiteral("Granite"));
    EXPECT_THROW(rocks.Edit(), EDatabaseError);
    EXPECT_THROW(sets.Append(), EDatabaseError);
    EXPECT_FALSE(child.LocateGeologySet(999));
}

} // namespace ostrel

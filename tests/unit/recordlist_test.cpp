#include "fixturedb.h"
#include "recordlist.h"

#include <gtest/gtest.h>

class RecordListTest : public ::testing::Test {
protected:
    FixtureDb fx{"schema.sql", "browse.sql"};
    Database db;
    RecordList list{&db};
    QStringList refills; // MJcode of the current row at each notification
    void SetUp() override
    {
        db.open(fx.path());
        list.afterScroll = [this] { refills << list.value(QStringLiteral("MJcode")); };
        list.setSql(QStringLiteral("select * from mj order by ucsnum, ivs "));
        list.open();
    }
};

TEST_F(RecordListTest, OpeningNotifiesOnceForTheFirstRowInOrder)
{
    EXPECT_EQ(list.count(), 10);
    EXPECT_EQ(refills, QStringList{"MJ000010"});
    EXPECT_EQ(list.row(list.count() - 1).mjcode, QStringLiteral("MJ057000"));
}

TEST_F(RecordListTest, LocateFindsFirstRowInCurrentOrderAndAlwaysNotifies)
{
    refills.clear();
    EXPECT_TRUE(list.Locate(QStringLiteral("ucs"), QStringLiteral("U+9089")));
    EXPECT_EQ(list.value(QStringLiteral("mjcode")), QStringLiteral("MJ028000")); // E010F sorts first
    EXPECT_TRUE(list.Locate(QStringLiteral("MJcode"), QStringLiteral("MJ028000"))); // already current
    EXPECT_EQ(refills, (QStringList{"MJ028000", "MJ028000"}));

    refills.clear();
    EXPECT_FALSE(list.Locate(QStringLiteral("ucs"), QStringLiteral("U+9089 ")));
    EXPECT_FALSE(list.Locate(QStringLiteral("ucs"), QStringLiteral("u+9089"))); // case counts
    EXPECT_FALSE(list.Locate(QStringLiteral("MJcode"), QStringLiteral("mj028000")));
    EXPECT_TRUE(refills.isEmpty());
    EXPECT_EQ(list.value(QStringLiteral("MJcode")), QStringLiteral("MJ028000"));
}

TEST_F(RecordListTest, ReorderingChangesWhichRowLocateFinds)
{
    list.setSql(QStringLiteral("select * from mj order by kakusu, busyuNo "));
    list.open();
    EXPECT_TRUE(list.Locate(QStringLiteral("ucs"), QStringLiteral("U+5B66")));
    EXPECT_EQ(list.current(), 3); // after 一, 乙 and 𠮟
}

TEST_F(RecordListTest, UserMoveNotifiesOnlyOnChangeAndSuspendKeepsNotifying)
{
    int follows = 0;
    list.currentRowChanged = [&](int) { ++follows; };
    refills.clear();
    list.setCurrent(0);
    EXPECT_TRUE(refills.isEmpty());
    list.setCurrent(3);
    EXPECT_EQ(refills.size(), 1);
    list.suspendDisplay();
    EXPECT_TRUE(list.Locate(QStringLiteral("ucs"), QStringLiteral("U+4E59")));
    EXPECT_EQ(follows, 0);
    EXPECT_EQ(refills.size(), 2);
    list.resumeDisplay();
    EXPECT_EQ(follows, 1);
}

TEST(RecordListEmpty, NoRowsNoNotification)
{
    FixtureDb fx{"schema.sql"};
    Database db;
    db.open(fx.path());
    RecordList list(&db);
    int n = 0;
    list.afterScroll = [&] { ++n; };
    list.setSql(QStringLiteral("select * from mj order by ucsnum, ivs "));
    list.open();
    EXPECT_EQ(n, 0);
    EXPECT_EQ(list.value(QStringLiteral("MJcode")), QString());
    EXPECT_FALSE(list.Locate(QStringLiteral("ucs"), QStringLiteral("U+4E00")));
}

TEST_F(RecordListTest, RowsLoadedBeforehandBehaveLikeAnOpen)
{
    RecordList::Snapshot loaded = RecordList::Load(fx.path(), QStringLiteral("select * from mj order by ucsnum, ivs "));
    RecordList other(&db);
    QStringList seen;
    other.afterScroll = [&] { seen << other.value(QStringLiteral("MJcode")); };
    other.open(std::move(loaded));
    ASSERT_EQ(other.count(), list.count());
    for (int i = 0; i < list.count(); ++i)
        EXPECT_EQ(other.row(i).mjcode, list.row(i).mjcode);
    EXPECT_EQ(seen, QStringList{"MJ000010"});
    EXPECT_TRUE(other.Locate(QStringLiteral("ucs"), QStringLiteral("U+9089")));
    EXPECT_EQ(other.value(QStringLiteral("MJcode")), QStringLiteral("MJ028000"));
    EXPECT_THROW(RecordList::Load(fx.folder() + QStringLiteral("/none.db3"), other.sql()), DbError);
}

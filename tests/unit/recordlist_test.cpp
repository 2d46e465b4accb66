#include "fixturedb.h"
#include "recordlist.h"

#include <gtest/gtest.h>

using Column = RecordList::Column;

class RecordListTest : public ::testing::Test {
protected:
    FixtureDb fx{"schema.sql", "browse.sql"};
    Database db;
    RecordList list{&db};
    QStringList refills; // MJcode of the current row at each notification
    void SetUp() override
    {
        db.open(fx.path());
        QObject::connect(&list, &RecordList::moved, [this] { refills << list.value(Column::MJcode); });
        list.open(RecordOrder::CodePoint);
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
    EXPECT_TRUE(list.locate(Column::Ucs, QStringLiteral("U+9089")));
    EXPECT_EQ(list.value(Column::MJcode), QStringLiteral("MJ028000")); // E010F sorts first
    EXPECT_TRUE(list.locate(Column::MJcode, QStringLiteral("MJ028000"))); // already current
    EXPECT_EQ(refills, (QStringList{"MJ028000", "MJ028000"}));

    refills.clear();
    EXPECT_FALSE(list.locate(Column::Ucs, QStringLiteral("U+9089 ")));
    EXPECT_FALSE(list.locate(Column::Ucs, QStringLiteral("u+9089"))); // case counts
    EXPECT_FALSE(list.locate(Column::MJcode, QStringLiteral("mj028000")));
    EXPECT_TRUE(refills.isEmpty());
    EXPECT_EQ(list.value(Column::MJcode), QStringLiteral("MJ028000"));
}

TEST_F(RecordListTest, FindLooksWithoutMoving)
{
    refills.clear();
    EXPECT_EQ(list.find(Column::Ucs, QStringLiteral("U+9089")), list.find(Column::MJcode, QStringLiteral("MJ028000")));
    EXPECT_EQ(list.find(Column::Ucs, QStringLiteral("U+0000")), -1);
    EXPECT_EQ(list.current(), 0);
    EXPECT_TRUE(refills.isEmpty());
}

TEST_F(RecordListTest, ReorderingChangesWhichRowLocateFinds)
{
    list.open(RecordOrder::StrokesAndRadical);
    EXPECT_EQ(list.order(), RecordOrder::StrokesAndRadical);
    EXPECT_TRUE(list.locate(Column::Ucs, QStringLiteral("U+5B66")));
    EXPECT_EQ(list.current(), 3); // after 一, 乙 and 𠮟
}

TEST_F(RecordListTest, UserMoveNotifiesOnlyOnChange)
{
    int resets = 0;
    QObject::connect(&list, &RecordList::rowsReplaced, [&] { ++resets; });
    refills.clear();
    list.setCurrent(0);
    EXPECT_TRUE(refills.isEmpty());
    list.setCurrent(3);
    EXPECT_EQ(refills.size(), 1);
    EXPECT_TRUE(list.locate(Column::Ucs, QStringLiteral("U+4E59")));
    EXPECT_EQ(refills.size(), 2);
    EXPECT_EQ(resets, 0);
    list.open(RecordOrder::CodePoint);
    EXPECT_EQ(resets, 1); // one reset per open, with the rows in place
}

TEST(RecordListEmpty, NoRowsNoNotification)
{
    FixtureDb fx{"schema.sql"};
    Database db;
    db.open(fx.path());
    RecordList list(&db);
    int n = 0;
    QObject::connect(&list, &RecordList::moved, [&] { ++n; });
    list.open(RecordOrder::CodePoint);
    EXPECT_EQ(n, 0);
    EXPECT_EQ(list.value(Column::MJcode), QString());
    EXPECT_FALSE(list.locate(Column::Ucs, QStringLiteral("U+4E00")));
}

TEST_F(RecordListTest, RowsLoadedBeforehandBehaveLikeAnOpen)
{
    RecordList::Snapshot loaded = RecordList::load(fx.path(), RecordOrder::CodePoint);
    RecordList other(&db);
    QStringList seen;
    QObject::connect(&other, &RecordList::moved, [&] { seen << other.value(Column::MJcode); });
    other.open(std::move(loaded));
    ASSERT_EQ(other.count(), list.count());
    for (int i = 0; i < list.count(); ++i)
        EXPECT_EQ(other.row(i).mjcode, list.row(i).mjcode);
    EXPECT_EQ(seen, QStringList{"MJ000010"});
    EXPECT_TRUE(other.locate(Column::Ucs, QStringLiteral("U+9089")));
    EXPECT_EQ(other.value(Column::MJcode), QStringLiteral("MJ028000"));
    EXPECT_THROW(RecordList::load(fx.folder() + QStringLiteral("/none.db3"), other.order()), DbError);
}

TEST_F(RecordListTest, FailedOpenClosesTheList)
{
    db.close();
    EXPECT_THROW(list.open(RecordOrder::StrokesAndRadical), DbError);
    EXPECT_FALSE(list.isOpen());
    EXPECT_EQ(list.count(), 0);
}

#include "fixturedb.h"
#include "recordlist.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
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

// ---- a screen full of records first, the rest when needed ----

namespace {
QCoreApplication &eventLoop()
{
    static int argc = 1;
    static char name[] = "unit_data";
    static char *argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    return app;
}
}

class FirstRecords : public ::testing::Test {
protected:
    void SetUp() override
    {
        eventLoop();
        if (FullDatabasePath().isEmpty())
            GTEST_SKIP() << "default database not built";
        db.open(FullDatabasePath());
        whole.open(RecordOrder::CodePoint);
        QObject::connect(&list, &RecordList::rowsReplaced, [this] { ++resets; });
        QObject::connect(&list, &RecordList::restFailed, [this](const QString &m) { failures << m; });
    }
    void openFirst(int rows)
    {
        auto first = RecordList::loadFirst(db, RecordOrder::CodePoint, rows);
        ASSERT_TRUE(first.has_value());
        list.open(std::move(*first));
        resets = 0;
    }
    Database db;
    RecordList whole{&db}, list{&db};
    int resets = 0;
    QStringList failures;
};

TEST_F(FirstRecords, CountAndFirstRowsAtOnceTheRestWhenAsked)
{
    openFirst(16);
    EXPECT_FALSE(list.isComplete());
    ASSERT_EQ(list.count(), whole.count());
    EXPECT_GT(list.count(), 50000);
    for (int i = 0; i < 16; ++i)
        ASSERT_EQ(list.row(i).mjcode, whole.row(i).mjcode) << i;
    EXPECT_EQ(list.value(Column::MJcode), whole.value(Column::MJcode));
    EXPECT_FALSE(list.isComplete()) << "the first rows need nothing more";

    // A row past them, and a find, read the rest: the same rows.
    EXPECT_EQ(list.font(30000), whole.font(30000));
    EXPECT_TRUE(list.isComplete());
    EXPECT_EQ(list.find(Column::Ucs, QStringLiteral("U+9089")), whole.find(Column::Ucs, QStringLiteral("U+9089")));
    EXPECT_EQ(list.row(list.count() - 1).mjcode, whole.row(whole.count() - 1).mjcode);
    QCoreApplication::processEvents();
    EXPECT_EQ(resets, 0) << "the views were told the right count from the start";
    EXPECT_TRUE(failures.isEmpty());
}

TEST_F(FirstRecords, FindBeforeTheBackgroundReadIsDoneWaitsForIt)
{
    openFirst(8);
    list.loadRest(db.path());
    EXPECT_TRUE(list.locate(Column::MJcode, QStringLiteral("MJ028000")));
    EXPECT_EQ(list.current(), whole.find(Column::MJcode, QStringLiteral("MJ028000")));
    ASSERT_TRUE(whole.locate(Column::MJcode, QStringLiteral("MJ028000")));
    EXPECT_EQ(list.value(Column::Ucs), whole.value(Column::Ucs));
    for (int i : {0, 1000, 40000, list.count() - 1})
        EXPECT_EQ(list.row(i).font, whole.row(i).font) << i;
    QCoreApplication::processEvents();
    EXPECT_EQ(resets, 0);
}

TEST_F(FirstRecords, MoreThanThereAreIsAllOfThem)
{
    FixtureDb small{"schema.sql", "browse.sql"};
    Database plain;
    plain.open(small.path());
    EXPECT_FALSE(RecordList::loadFirst(plain, RecordOrder::CodePoint, 16)) << "a database without the pack";
    EXPECT_FALSE(RecordList::loadFirst(db, RecordOrder::StrokesAndRadical, 16)) << "only the start-up order is packed";
    auto none = RecordList::loadFirst(db, RecordOrder::CodePoint, 0);
    ASSERT_TRUE(none);
    EXPECT_EQ(none->total(), size_t(whole.count()));
}

TEST_F(FirstRecords, ARestThatCannotBeReadLeavesAConsistentListAndSaysSo)
{
    QTemporaryDir dir;
    const QString copy = dir.filePath(QStringLiteral("IPAmj.db3"));
    ASSERT_TRUE(QFile::copy(FullDatabasePath(), copy));
    Database cut;
    cut.open(copy);
    RecordList broken(&cut);
    int brokenResets = 0;
    QStringList said;
    QObject::connect(&broken, &RecordList::rowsReplaced, [&] { ++brokenResets; });
    QObject::connect(&broken, &RecordList::restFailed, [&](const QString &m) { said << m; });
    auto first = RecordList::loadFirst(cut, RecordOrder::CodePoint, 16);
    ASSERT_TRUE(first);
    broken.open(std::move(*first));
    brokenResets = 0;
    QFile(copy).resize(QFileInfo(copy).size() / 8);

    // A view asking for a row past the first gets nothing, not a crash...
    EXPECT_EQ(broken.font(30000), QString());
    EXPECT_EQ(broken.row(5).mjcode, whole.row(5).mjcode);
    // ...and, after the call that asked, starts over with what there is.
    QCoreApplication::processEvents();
    EXPECT_EQ(brokenResets, 1);
    EXPECT_EQ(broken.count(), 16);
    ASSERT_EQ(said.size(), 1);
    EXPECT_FALSE(said.front().isEmpty());
    EXPECT_EQ(broken.find(Column::Ucs, QStringLiteral("U+9089")), -1);
    EXPECT_EQ(broken.current(), 0);
}

// ---- the builder's pack: used when it adds up, else the table is read ----

namespace {
struct PackedRow {
    const char *mjcode, *ucs, *font;
};
QByteArray Pack(uint32_t count, std::initializer_list<PackedRow> rows, const QByteArray &tail = {})
{
    QByteArray b;
    for (int i = 0; i < 4; ++i)
        b.append(char((count >> (8 * i)) & 0xFF));
    for (const PackedRow &r : rows) {
        for (const char *t : {r.mjcode, r.ucs, r.font})
            b.append(char(qstrlen(t)));
        b.append(r.mjcode).append(r.ucs).append(r.font);
    }
    return b + tail;
}
// The browse fixture (10 records) with a pack beside its table.
QString WithPack(const QByteArray &pack)
{
    return FixtureText("schema.sql") + FixtureText("browse.sql")
           + QStringLiteral("create table recordpack (ord integer primary key, rows blob not null);"
                            "insert into recordpack values (0, X'%1'); pragma user_version=3;")
                 .arg(QString::fromLatin1(pack.toHex()));
}
const PackedRow kFirst{"MJ000010", "U+4E00", "一"}, kSecond{"MJ000020", "U+4E59", "乙"};
}

struct PackCase {
    const char *name;
    QByteArray pack;
    int count; // 2 from the pack, 10 from the table
};
void PrintTo(const PackCase &c, std::ostream *os) { *os << c.name; }
class PackedRecords : public ::testing::TestWithParam<PackCase> {};
TEST_P(PackedRecords, UsedOnlyWhenItAddsUp)
{
    eventLoop();
    const PackCase &c = GetParam();
    FixtureDb fx{WithPack(c.pack)};
    Database db;
    db.open(fx.path());
    ASSERT_TRUE(db.hasRecordPack());
    RecordList list(&db);
    list.open(RecordOrder::CodePoint);
    EXPECT_EQ(list.count(), c.count);
    EXPECT_EQ(list.row(0).mjcode, QStringLiteral("MJ000010"));

    // Opened with its first row, the list ends as a full open does; views
    // that were told another count start over.
    RecordList first(&db);
    int resets = 0;
    QObject::connect(&first, &RecordList::rowsReplaced, [&] { ++resets; });
    auto one = RecordList::loadFirst(db, RecordOrder::CodePoint, 1);
    ASSERT_TRUE(one);
    first.open(std::move(*one));
    resets = 0;
    EXPECT_EQ(first.row(0).font, QStringLiteral("一"));
    first.find(Column::MJcode, QStringLiteral("MJ000020"));
    QCoreApplication::processEvents();
    EXPECT_EQ(first.count(), c.count);
    EXPECT_EQ(resets, c.count == 2 ? 0 : 1);
}
INSTANTIATE_TEST_SUITE_P(Cases, PackedRecords, ::testing::Values(
    PackCase{"Whole", Pack(2, {kFirst, kSecond}), 2},
    PackCase{"CountBeyondItsRows", Pack(3, {kFirst, kSecond}), 10},
    PackCase{"FewerRowsThanItsCount", Pack(1, {kFirst, kSecond}), 10},
    PackCase{"LengthPastTheEnd", Pack(2, {kFirst, kSecond}).chopped(1), 10},
    PackCase{"BytesAfterTheLastRow", Pack(2, {kFirst, kSecond}, "x"), 10}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(RecordListFromTheTable, ATextLongerThanARecordCanHoldIsRefusedWithAMessage)
{
    FixtureDb fx{FixtureText("schema.sql") + FixtureText("browse.sql")
                 + QStringLiteral("update mj set font = hex(zeroblob(150)) where rowid = 2;")};
    Database db;
    db.open(fx.path());
    RecordList list(&db);
    try {
        list.open(RecordOrder::CodePoint);
        ADD_FAILURE() << "opened";
    } catch (const DbError &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("長すぎます"))) << e.message().toStdString();
    }
    EXPECT_FALSE(list.isOpen());
}

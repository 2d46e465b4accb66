/*
 * Checks on SQLite databases which rows a RecordList holds, which one is current and which signals
 * it sends. The first tests use a ten-record fixture that is opened in full. Later ones open only
 * the first rows of the full database, let the rest follow, and compare the result with a second
 * list read whole. The last part builds packs byte by byte, stores them beside the table and
 * checks whether the list takes its rows from the pack or from the table. Signals that come late
 * need an application object and a processEvents() call before they are counted, so those tests
 * create one through eventLoop().
 */
#include "fixturedb.h"
#include "recordlist.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

using Column = RecordList::Column;

// Gives each test a fresh ten-record database and a list already open in code-point order. The
// list holds a pointer to db, so db is declared first and destroyed after it.
class RecordListTest : public ::testing::Test {
protected:
    FixtureDb fx{"schema.sql", "browse.sql"};
    Database db;
    RecordList list{&db};
    QStringList refills; // MJcode of the current row at each notification
    void SetUp() override
    {
        db.open(fx.path());
        // Connected before the open, so the notification for the first row is recorded too; tests
        // interested only in later moves clear refills first.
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

// A hit notifies even when the row is already current, which is why the second locate adds a
// second MJ028000. A miss neither moves the list nor notifies.
TEST_F(RecordListTest, LocateFindsFirstRowInCurrentOrderAndAlwaysNotifies)
{
    refills.clear();
    EXPECT_TRUE(list.locate(Column::Ucs, QStringLiteral("U+9089")));
    EXPECT_EQ(list.value(Column::MJcode), QStringLiteral("MJ028000")); // E010F sorts first
    EXPECT_TRUE(list.locate(Column::MJcode, QStringLiteral("MJ028000"))); // already current
    EXPECT_EQ(refills, (QStringList{"MJ028000", "MJ028000"}));

    refills.clear();
    // The trailing space is enough to miss: the text is compared as given, without trimming.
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
    // Row 0 is where the open in SetUp left the list; neither the hits nor the miss above may
    // change it.
    EXPECT_EQ(list.current(), 0);
    EXPECT_TRUE(refills.isEmpty());
}

TEST_F(RecordListTest, ReorderingChangesWhichRowLocateFinds)
{
    // Opening again on the same list replaces the order, and the index that locate leaves in
    // current() counts in the new one.
    list.open(RecordOrder::StrokesAndRadical);
    EXPECT_EQ(list.order(), RecordOrder::StrokesAndRadical);
    EXPECT_TRUE(list.locate(Column::Ucs, QStringLiteral("U+5B66")));
    EXPECT_EQ(list.current(), 3); // after 一, 乙 and 𠮟
}

TEST_F(RecordListTest, UserMoveNotifiesOnlyOnChange)
{
    // Connected after SetUp has opened the list, so that first open is not counted and the only
    // reset expected is the one from the open at the end.
    int resets = 0;
    QObject::connect(&list, &RecordList::rowsReplaced, [&] { ++resets; });
    refills.clear();
    // Row 0 is already current, so setCurrent stays silent, unlike locate, which would notify
    // here. Moving to row 3 and then locating U+4E59 gives one notification each, hence the sizes
    // 1 and 2.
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
    // Only the schema is loaded, so the table exists without rows. With no current row, value()
    // gives an empty string and locate() fails instead of reading out of range.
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
    // load() takes a path rather than a Database and needs no list, so the rows can be read before
    // there is one to show them. The snapshot is then moved into open(), which has to announce the
    // first row just as an ordinary open does.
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
    // A file that cannot be opened is reported by an exception, not by an empty snapshot.
    EXPECT_THROW(RecordList::load(fx.folder() + QStringLiteral("/none.db3"), other.order()), DbError);
}

TEST_F(RecordListTest, FailedOpenClosesTheList)
{
    // SetUp has left the list open with ten rows. The failed open must drop those as well, or the
    // list would go on showing rows from a database that is closed.
    db.close();
    EXPECT_THROW(list.open(RecordOrder::StrokesAndRadical), DbError);
    EXPECT_FALSE(list.isOpen());
    EXPECT_EQ(list.count(), 0);
}

// ---- a screen full of records first, the rest when needed ----

namespace {
// Creates the application on the first call and returns the same one afterwards, since Qt allows
// only one per process. Tests that wait for queued signals call this before processEvents().
QCoreApplication &eventLoop()
{
    // QCoreApplication keeps a reference to argc and uses argv for as long as it lives, so these
    // have to be static like the application itself.
    static int argc = 1;
    static char name[] = "unit_data";
    static char *argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    return app;
}
}

// Holds two lists on the full database: whole, read completely, supplies the expected values,
// while list starts with a few rows. Where the full database has not been built, SetUp skips the
// test before anything is opened.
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
    // Opens list with the given number of rows from the pack. The open itself sends a reset, so
    // the counter goes back to zero and later checks see only the resets that follow.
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
    // The count is that of the whole table although only 16 rows have been read; a view can size
    // itself once and need not be reset when the rest arrives.
    ASSERT_EQ(list.count(), whole.count());
    // Makes sure that row 30000, asked for below, exists and lies far beyond the first 16.
    EXPECT_GT(list.count(), 50000);
    for (int i = 0; i < 16; ++i)
        ASSERT_EQ(list.row(i).mjcode, whole.row(i).mjcode) << i;
    EXPECT_EQ(list.value(Column::MJcode), whole.value(Column::MJcode));
    EXPECT_FALSE(list.isComplete()) << "the first rows need nothing more";

    // A row past them, and a find, read the rest: the same rows.
    EXPECT_EQ(list.font(30000), whole.font(30000));
    // No loadRest() was called: asking for row 30000 was enough to read everything on the spot.
    EXPECT_TRUE(list.isComplete());
    EXPECT_EQ(list.find(Column::Ucs, QStringLiteral("U+9089")), whole.find(Column::Ucs, QStringLiteral("U+9089")));
    EXPECT_EQ(list.row(list.count() - 1).mjcode, whole.row(whole.count() - 1).mjcode);
    // Lets a queued reset or failure arrive before the checks; without this they could pass merely
    // because nothing had been delivered yet.
    QCoreApplication::processEvents();
    EXPECT_EQ(resets, 0) << "the views were told the right count from the start";
    EXPECT_TRUE(failures.isEmpty());
}

TEST_F(FirstRecords, FindBeforeTheBackgroundReadIsDoneWaitsForIt)
{
    openFirst(8);
    // The locate comes straight after the start of the read, with no event processing between, so
    // it must wait for the rows itself. A search of the first 8 alone would miss MJ028000.
    list.loadRest(db.path());
    EXPECT_TRUE(list.locate(Column::MJcode, QStringLiteral("MJ028000")));
    EXPECT_EQ(list.current(), whole.find(Column::MJcode, QStringLiteral("MJ028000")));
    // Moves whole to the same record, so that the two value() calls compare the same row.
    ASSERT_TRUE(whole.locate(Column::MJcode, QStringLiteral("MJ028000")));
    EXPECT_EQ(list.value(Column::Ucs), whole.value(Column::Ucs));
    // Takes one row from the first 8, two from the middle and the last one, so both the early rows
    // and the joined rest are checked.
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
    // Asking for no rows still gives a snapshot, and its total is the table's count. A missing
    // optional means that the pack cannot serve, not that there are no rows.
    auto none = RecordList::loadFirst(db, RecordOrder::CodePoint, 0);
    ASSERT_TRUE(none);
    EXPECT_EQ(none->total(), size_t(whole.count()));
}

TEST_F(FirstRecords, ARestThatCannotBeReadLeavesAConsistentListAndSaysSo)
{
    // Declared before the connection and the list, so the directory is removed only after both are
    // gone and the copy is no longer open.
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
    // The pages read for the first rows stay with that connection; the
    // rest is read on one of its own, from the file as it is now.
    QFile(copy).resize(QFileInfo(copy).size() / 8);
    // The order matters: the first 16 rows are read from the intact file, then it is cut to an
    // eighth, and only then does the rest start to load, so that this second read fails.
    broken.loadRest(copy);

    // A view asking for a row past the first gets nothing, not a crash...
    EXPECT_EQ(broken.font(30000), QString());
    EXPECT_EQ(broken.row(5).mjcode, whole.row(5).mjcode);
    // ...and, after the call that asked, starts over with what there is.
    QCoreApplication::processEvents();
    // The view was told a count of over 50000, so this one reset is needed to bring it down to the
    // 16 rows that remain.
    EXPECT_EQ(brokenResets, 1);
    EXPECT_EQ(broken.count(), 16);
    ASSERT_EQ(said.size(), 1);
    EXPECT_FALSE(said.front().isEmpty());
    // The search now covers only those 16 rows and ends with a plain miss; it neither tries the
    // file again nor adds a second message.
    EXPECT_EQ(broken.find(Column::Ucs, QStringLiteral("U+9089")), -1);
    EXPECT_EQ(broken.current(), 0);
}

// ---- the builder's pack: used when it is the table's, else the table is read ----

namespace {
struct PackedRow {
    QByteArray mjcode, ucs, font;
};
// Writes the count as four bytes, lowest first, then for each row three length bytes followed by
// the three texts without separators. MJ000010, U+4E00, 一 becomes 8, 6, 3 and 17 bytes of text, 20
// in all. One byte per length limits a text to 255 bytes. The count is passed separately from the
// rows, and tail adds bytes after them, so that a test can build a pack that contradicts itself.
QByteArray Pack(uint32_t count, const QList<PackedRow> &rows, const QByteArray &tail = {})
{
    QByteArray b;
    // A count of 10 gives 0A 00 00 00, whatever the byte order of the machine.
    for (int i = 0; i < 4; ++i)
        b.append(char((count >> (8 * i)) & 0xFF));
    for (const PackedRow &r : rows) {
        for (const QByteArray &t : {r.mjcode, r.ucs, r.font})
            b.append(char(t.size()));
        b.append(r.mjcode).append(r.ucs).append(r.font);
    }
    return b + tail;
}
// The rows of a database's table in code-point order, as the builder packs them.
QList<PackedRow> TableRows(Database &db)
{
    // The order has to match that of RecordOrder::CodePoint, because the tests compare these rows
    // with the list index by index.
    Statement st(db, "select MJcode, ucs, font from mj order by ucsnum, ivs");
    QList<PackedRow> rows;
    while (st.next())
        rows.push_back({QByteArray(st.utf8(0).data(), qsizetype(st.utf8(0).size())),
                        QByteArray(st.utf8(1).data(), qsizetype(st.utf8(1).size())),
                        QByteArray(st.utf8(2).data(), qsizetype(st.utf8(2).size()))});
    return rows;
}
// Those of the browse fixture.
QList<PackedRow> TableRows()
{
    // The fixture database is built once, on the first call; later calls reuse the rows, and the
    // temporary database is gone by then.
    static const QList<PackedRow> rows = [] {
        FixtureDb fx{"schema.sql", "browse.sql"};
        Database db;
        db.open(fx.path());
        return TableRows(db);
    }();
    return rows;
}
// The change is applied to a copy, so the cached rows stay as they are for the next case. The
// count is taken after the change and so agrees with the rows even when some were added or
// removed.
QByteArray TablePack(const std::function<void(QList<PackedRow> &)> &change = {})
{
    QList<PackedRow> rows = TableRows();
    if (change)
        change(rows);
    return Pack(uint32_t(rows.size()), rows);
}
// The browse fixture (10 records) with a pack beside its table, and what
// else is done to it.
QString WithPack(const QByteArray &pack, const char *then = "")
{
    // The extra SQL runs last, after the pack is stored. It can therefore change the table under a
    // pack that matched it, or alter the pack's own row or table.
    return FixtureText("schema.sql") + FixtureText("browse.sql")
           + QStringLiteral("create table recordpack (ord integer primary key, rows blob not null);"
                            "insert into recordpack values (0, X'%1'); pragma user_version=3; %2")
                 .arg(QString::fromLatin1(pack.toHex()), QString::fromUtf8(then));
}
// Overwrites only the four count bytes and leaves the rows alone: with 11, the pack starts 0B 00
// 00 00 but still holds ten rows. The pack must be at least four bytes long.
QByteArray WithCount(QByteArray pack, uint32_t count)
{
    for (int i = 0; i < 4; ++i)
        pack[i] = char((count >> (8 * i)) & 0xFF);
    return pack;
}

// The log lines that say the pack is not used.
struct PackLog {
    // Has to exist before the database is used, or an early line would be missed. The list of
    // lines is static because a message handler is a plain function pointer and cannot capture the
    // object; it is cleared here so that each case starts from none. Other messages are dropped
    // while the handler is installed.
    PackLog()
    {
        lines().clear();
        previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &m) {
            if (m.contains(QLatin1String("packed record list")))
                lines() << m;
        });
    }
    // Puts the earlier handler back even when an ASSERT leaves the test early.
    ~PackLog() { qInstallMessageHandler(previous); }
    static QStringList &lines()
    {
        static QStringList l;
        return l;
    }
    QtMessageHandler previous;
};
}

// How much of the pack stands for the table: the first screen is checked
// row by row against the table before it is shown, the whole pack before any
// row past it is; a pack wrong only further on gives the first screen.
enum class PackUse { Whole, FirstRowsOnly, Not };
struct PackCase {
    const char *name;
    QByteArray pack;
    const char *then; // more SQL on the fixture
    PackUse use;
};
// Makes the test framework print the case's name instead of the bytes of the structure.
void PrintTo(const PackCase &c, std::ostream *os) { *os << c.name; }
class PackedRecords : public ::testing::TestWithParam<PackCase> {};
TEST_P(PackedRecords, UsedOnlyWhenItIsTheTablesOwnElseTheTableWithOneLogLine)
{
    eventLoop();
    const PackCase &c = GetParam();
    FixtureDb fx{WithPack(c.pack, c.then)};
    const PackLog log;
    Database db;
    db.open(fx.path());
    // Read after the case's extra SQL has run, so the expected rows are those of the table as it
    // is now, not those that were packed.
    const QList<PackedRow> table = TableRows(db);

    // Never a count the file gives that the table does not bear out, never
    // a row shown that is not the table's.
    const bool used = c.use == PackUse::Whole;
    // Only four rows are asked for, so an error at index 0 to 3 must be noticed here, and one
    // further on when a later row is read.
    auto first = RecordList::loadFirst(db, RecordOrder::CodePoint, 4);
    EXPECT_EQ(first.has_value(), c.use != PackUse::Not);
    RecordList list(&db);
    int resets = 0;
    QObject::connect(&list, &RecordList::rowsReplaced, [&] { ++resets; });
    if (first)
        list.open(std::move(*first));
    else
        list.open(RecordOrder::CodePoint);
    resets = 0;
    // Stops the test on a mismatch, since the loops below use the same index in both lists.
    ASSERT_EQ(list.count(), table.size());
    // Every row is the table's, and found again where it is.
    for (int i = 0; i < table.size(); ++i) {
        EXPECT_EQ(list.row(i).mjcode.toUtf8(), table[i].mjcode) << i;
        EXPECT_EQ(list.row(i).font.toUtf8(), table[i].font) << i;
    }
    for (int i = 0; i < table.size(); ++i)
        EXPECT_EQ(list.find(Column::MJcode, QString::fromUtf8(table[i].mjcode)), i) << i;
    QCoreApplication::processEvents();
    EXPECT_EQ(resets, 0) << "the views were told the right count from the start";
    // A pack in full use logs nothing. One that is refused logs a single line, whether that
    // happens at the first screen or later, even though the loops above read many rows after it.
    EXPECT_EQ(PackLog::lines().size(), used ? 0 : 1) << PackLog::lines().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(db.hasRecordPack(), used) << "a pack found wanting is not tried again";
}
// The index of the fault decides the result, since the first screen is rows 0 to 3. A wrong font
// at index 1 gives Not, while swapping rows 7 and 8 gives FirstRowsOnly. A wrong count, such as 11
// or 9 for ten rows, gives Not even though the first four rows are right, because the count is
// shown along with them. Cutting off the last byte leaves the count and the first screen intact
// and is noticed only when the last row is reached.
INSTANTIATE_TEST_SUITE_P(Cases, PackedRecords, ::testing::Values(
    PackCase{"TheTablesOwnRows", TablePack(), "", PackUse::Whole},
    PackCase{"DecodesButIsNotTheTable", Pack(2, {{"MJ000010", "U+4E00", "一"}, {"MJ000020", "U+4E59", "乙"}}), "", PackUse::Not},
    PackCase{"CountBeyondItsRows", WithCount(TablePack(), 11), "", PackUse::Not},
    PackCase{"FewerRowsThanItsCount", WithCount(TablePack(), 9), "", PackUse::Not},
    PackCase{"CountOfTwoBillion", WithCount(TablePack(), 0x7FFFFFFF), "", PackUse::Not},
    PackCase{"CountOfAllBits", WithCount(TablePack(), 0xFFFFFFFF), "", PackUse::Not},
    PackCase{"CountOf577Million", WithCount(TablePack(), 577090037), "", PackUse::Not},
    PackCase{"LengthPastTheEnd", TablePack().chopped(1), "", PackUse::FirstRowsOnly},
    PackCase{"BytesAfterTheLastRow", TablePack() + "x", "", PackUse::FirstRowsOnly},
    PackCase{"ShorterThanItsCount", QByteArray("\x0a\x00", 2), "", PackUse::Not},
    PackCase{"Empty", QByteArray(), "", PackUse::Not},
    PackCase{"TwoRowsSwapped", TablePack([](QList<PackedRow> &r) { r.swapItemsAt(7, 8); }), "", PackUse::FirstRowsOnly},
    PackCase{"BrokenFurtherInSameCount",
             TablePack([](QList<PackedRow> &r) { r[9].font = "\xF0\xA0\xAE"; r[9].ucs = "U+20B9F"; }), "", PackUse::FirstRowsOnly},
    PackCase{"ACodeInLowerCase", TablePack([](QList<PackedRow> &r) { r[6].ucs = "u+9089"; }), "", PackUse::FirstRowsOnly},
    PackCase{"AGlyphNotOfItsCode", TablePack([](QList<PackedRow> &r) { r[1].font = "一"; }), "", PackUse::Not},
    PackCase{"ARowOfTheTableChangedSince", TablePack(), "update mj set font='乙' where MJcode='MJ000010';", PackUse::Not},
    PackCase{"ARowOfTheTableMore", TablePack(),
             "insert into mj values ('MJ000012','U+4E5A',20058,'','乚',1,5,'・','・','');", PackUse::Not},
    PackCase{"AGlyphOfTheTableChangedPastTheFirstScreen", TablePack(),
             "update mj set font='乙' where rowid=(select rowid from mj order by ucsnum, ivs limit 1 offset 5);",
             PackUse::FirstRowsOnly},
    PackCase{"PackRowMoved", TablePack(), "update recordpack set ord=1;", PackUse::Not},
    PackCase{"PackRowDeleted", TablePack(), "delete from recordpack;", PackUse::Not},
    PackCase{"PackTableDropped", TablePack(), "drop table recordpack;", PackUse::Not},
    PackCase{"PackNotABlob", TablePack(), "update recordpack set rows='text';", PackUse::Not}),
    [](const auto &info) { return std::string(info.param.name); });

// The log line names the row and the column where the pack and the table part.
TEST(PackedRecordsLog, NamesTheColumnThatDiffers)
{
    eventLoop();
    // Each statement changes one column of MJ000010, which stays the first row because the order
    // depends on ucsnum and ivs, and neither is touched. The difference is therefore found within
    // the first four rows.
    const struct {
        const char *then;
        const char *said;
    } cases[] = {
        {"update mj set font='乙' where MJcode='MJ000010';", "its font is 一, the table's 乙"},
        {"update mj set ucs='U+4E01' where MJcode='MJ000010';", "its ucs is U+4E00, the table's U+4E01"},
        {"update mj set MJcode='MJ000011' where MJcode='MJ000010';", "its MJcode is MJ000010, the table's MJ000011"},
    };
    for (const auto &c : cases) {
        FixtureDb fx{WithPack(TablePack(), c.then)};
        // Created anew for each case, so the single line expected below belongs to this case
        // alone.
        const PackLog log;
        Database db;
        db.open(fx.path());
        EXPECT_FALSE(RecordList::loadFirst(db, RecordOrder::CodePoint, 4).has_value()) << c.then;
        ASSERT_EQ(PackLog::lines().size(), 1) << c.then;
        EXPECT_TRUE(PackLog::lines().front().contains(QString::fromUtf8(c.said))) << PackLog::lines().front().toStdString();
    }
}

TEST(RecordListFromTheTable, ARowTooLongToHoldIsLeftOutAndNamedTheOthersRead)
{
    eventLoop();
    // hex() writes two characters per byte, so the 150 zero bytes become a font text of 300
    // characters, too long for the list to hold.
    FixtureDb fx{FixtureText("schema.sql") + FixtureText("browse.sql")
                 + QStringLiteral("update mj set font = hex(zeroblob(150)) where rowid = 2;")};
    Database db;
    db.open(fx.path());
    RecordList list(&db);
    QStringList said;
    QObject::connect(&list, &RecordList::restFailed, [&](const QString &m) { said << m; });
    list.open(RecordOrder::CodePoint);
    EXPECT_TRUE(list.isOpen());
    // One long row costs only itself: the list is open with nine of the ten records, and MJ028001
    // can still be found.
    EXPECT_EQ(list.count(), 9);
    EXPECT_EQ(list.find(Column::MJcode, QStringLiteral("MJ028000")), -1);
    EXPECT_GE(list.find(Column::MJcode, QStringLiteral("MJ028001")), 0);
    EXPECT_TRUE(said.isEmpty()) << "said once the call that opened is over";
    // The message was held back during open(), so a receiver is not called while the list is still
    // being filled; it arrives here, naming the record left out.
    QCoreApplication::processEvents();
    ASSERT_EQ(said.size(), 1);
    EXPECT_TRUE(said.front().contains(QStringLiteral("長すぎる"))) << said.front().toStdString();
    EXPECT_TRUE(said.front().contains(QStringLiteral("MJ028000"))) << said.front().toStdString();
}

// The count is the number of rows expected in the list, fewer than ten where the change makes a
// row too long to hold.
struct OddValueCase {
    const char *name;
    const char *change; // SQL on the browse fixture
    int count;
};
void PrintTo(const OddValueCase &c, std::ostream *os) { *os << c.name; }
class OddValuesInTheTable : public ::testing::TestWithParam<OddValueCase> {};
// Takes each text as the list shows it and searches for it again, so the form a value is shown in
// and the form it is searched by must agree, even for bytes that are not valid UTF-8, blobs,
// numbers and null.
TEST_P(OddValuesInTheTable, EveryRowShownIsFoundAgainInEitherOrder)
{
    eventLoop();
    FixtureDb fx{FixtureText("schema.sql") + FixtureText("browse.sql") + QString::fromUtf8(GetParam().change)};
    Database db;
    db.open(fx.path());
    for (const RecordOrder order : {RecordOrder::CodePoint, RecordOrder::StrokesAndRadical}) {
        RecordList list(&db);
        list.open(order);
        EXPECT_EQ(list.count(), GetParam().count);
        for (int i = 0; i < list.count(); ++i) {
            const RecordList::Row r = list.row(i);
            const int byCode = list.find(Column::MJcode, r.mjcode);
            // The hit may come before i, since find() returns the first match: when all ten
            // records share one code, each search gives row 0. It may not come after i, and the
            // row found must show the same text.
            EXPECT_TRUE(byCode >= 0 && byCode <= i && list.row(byCode).mjcode == r.mjcode) << i;
            const int byUcs = list.find(Column::Ucs, r.ucs);
            EXPECT_TRUE(byUcs >= 0 && byUcs <= i && list.row(byUcs).ucs == r.ucs) << i;
        }
    }
}
// In the last case 200 zeros are replaced in pairs by the byte FF, giving 100 invalid bytes. Made
// readable, each becomes U+FFFD, three bytes in UTF-8, so the code grows to 300 bytes and the row
// is left out: nine remain.
INSTANTIATE_TEST_SUITE_P(Cases, OddValuesInTheTable, ::testing::Values(
    OddValueCase{"NotUtf8", "update mj set MJcode = cast(x'4d4aff00fe' as text), ucs = cast(x'c0af' as text) where rowid = 1;", 10},
    OddValueCase{"EncodedSurrogate", "update mj set MJcode = cast(x'eda080' as text) where rowid = 2;", 10},
    OddValueCase{"ABlob", "update mj set font = x'00ff', MJcode = x'ff' where rowid = 3;", 10},
    OddValueCase{"AnIntegerAndNull", "update mj set MJcode = 12345, ucs = null where rowid = 4;", 10},
    OddValueCase{"AllTheSame", "update mj set MJcode = 'MJ000001', ucs = 'U+4E00';", 10},
    OddValueCase{"NotUtf8TooLongOnceReadable", "update mj set font = cast(zeroblob(100) as text) || cast(x'ff' as text) where rowid = 5;", 10},
    OddValueCase{"TooLongOnceReadable", "update mj set MJcode = cast(replace(hex(zeroblob(100)), '00', x'ff') as text) where rowid = 6;", 9}),
    [](const auto &info) { return std::string(info.param.name); });

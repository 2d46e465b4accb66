/*
 * Checks how the program reads its SQLite character database: binding and stepping statements, the
 * errors it gives, and the states of a file it accepts or refuses. A FixtureDb builds a small
 * database from SQL, a Database opens it, and Statement, SelectRows or CharacterData put the
 * questions. Where the file must stay untouched, its digest or the listing of its folder is taken
 * before the opening and compared afterwards. Writer is a second connection, made with SQLite
 * directly, that brings the file into write-ahead-log or rollback-journal states; whether it is
 * closed before the file is read or copied decides which state is tested.
 */
#include "characterdata.h"
#include "database.h"
#include "fixturedb.h"
#include "sqlrows.h"
#include "unprivileged.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {
// Hashes the contents only, so a changed timestamp does not count as a write.
QByteArray digest(const QString &path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}
}

// Each test gets a fixture and a connection of its own. The order of the members matters: db is
// declared last and so is closed before the fixture behind it goes.
class StatementTest : public ::testing::Test {
protected:
    FixtureDb fx{"schema.sql", "browse.sql"};
    Database db;
    void SetUp() override { db.open(fx.path()); }
    int count(const std::string &sql, const std::vector<std::pair<std::string, SqlValue>> &params)
    {
        return int(SelectRows(db, sql, params).size());
    }
};

// In the second query :Val1 stands in two places but is one parameter to SQLite, so a single bind
// fills both. The row is found through its old code 5B78 and gives the new one, 5B66. Parameter
// names are compared with their case, so "val1" is as unknown as "Val2".
TEST_F(StatementTest, ParametersBindByExactNameAndARepeatedNameTakesOneValue)
{
    EXPECT_EQ(count("select * from mj where (ucs=:Val1 or ucs=:Val2)  order by ivs",
                    {{"Val1", QStringLiteral("U+5B66")}, {"Val2", QStringLiteral("U+5B78")}}),
              4);
    const auto pair = SelectRows(db, "select * from \"oldnewucs\" where newucs=:Val1 or olducs=:Val1",
                                 {{"Val1", QStringLiteral("5B78")}});
    ASSERT_EQ(pair.size(), 1u);
    EXPECT_EQ(pair[0].text(QStringLiteral("NEWUCS")), QStringLiteral("5B66"));
    // A name the statement does not hold is the program's own mistake: said, not ignored.
    Statement st(db, "select * from mj where ucs=:Val1");
    for (const char *wrong : {"val1", "Val2", ""})
        EXPECT_THROW(st.bind(wrong, QStringLiteral("U+9089")), DbError) << wrong;
}

TEST_F(StatementTest, EmptyTextIsBoundAsTextNotNull)
{
    // A default QString is null. Bound as SQL NULL it would make ivs=NULL, which is true for no
    // row, and the count would be 0 instead of 5.
    EXPECT_EQ(count("select * from mj where ivs=:Val1 order by ucsnum", {{"Val1", QString()}}), 5); // 一 乙 学 學 𠮟
}

TEST_F(StatementTest, RowsInStatementOrderWithNullsAsEmpty)
{
    // The alias nul yields a NULL in each row, which reads as empty text and as 0. Columns are
    // looked up without regard to case, and one the result lacks gives -1.
    Statement st(db, "select MJcode, kakusu, null as nul from mj where ucs=:Val1 order by ivs");
    st.bind("Val1", QStringLiteral("U+9089"));
    QStringList codes;
    while (st.next()) {
        codes << st.text(st.column("mjcode"));
        EXPECT_EQ(st.integer(st.column("KAKUSU")), 18);
        EXPECT_EQ(st.text(st.column("nul")), QString(""));
        EXPECT_EQ(st.integer(st.column("nul")), 0);
    }
    EXPECT_EQ(codes, (QStringList{"MJ028000", "MJ028001", "MJ028002"}));
    EXPECT_EQ(st.column("nosuchcolumn"), -1);
}

TEST_F(StatementTest, LikeTreatsUnderscoreAsWildcard)
{
    // The underscore stands for exactly one character, so the pattern finds readings with any one
    // character between ま and ぶ. The ・ on either side must be present in the stored text as well.
    EXPECT_EQ(count("select * from mj where yomi like :Val1 order by kakusu ", {{"Val1", QStringLiteral("%・ま_ぶ・%")}}),
              4);
}

TEST_F(StatementTest, BadSqlThrowsWithMessage)
{
    // The error comes from constructing the statement, before any step. The message must carry
    // SQLite's own text, which names the missing table.
    try {
        Statement st(db, "select * from nowhere");
        FAIL() << "no error";
    } catch (const DbError &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("nowhere")));
    }
}

TEST(DatabaseOpen, ReadsWithoutEverWritingTheFile)
{
    FixtureDb fx{"schema.sql", "browse.sql"};
    const QByteArray before = digest(fx.path());
    {
        Database db;
        db.open(fx.path());
        // Preparing and stepping are both inside the check, so it does not matter at which of the
        // two the write is refused.
        EXPECT_THROW(
            {
                Statement st(db, "insert into mj (MJcode) values ('x')");
                st.next();
            },
            DbError);
    }
    EXPECT_EQ(digest(fx.path()), before);
}

// Each case must fail to open with a message that holds the given words, and must leave the
// Database closed.
TEST(DatabaseOpen, ClearMessagesForFilesThatAreNotOurDatabase)
{
    QTemporaryDir dir;
    const QString text = dir.filePath(QStringLiteral("IPAmj.db3"));
    QFile f(text);
    f.open(QIODevice::WriteOnly);
    f.write("this is not a database\n");
    f.close();
    struct Case {
        QString path;
        QString expect;
    };
    // A single QString is taken as SQL text, while a braced list names SQL files. This database is
    // sound but has only the table mj.
    FixtureDb noTable(QStringLiteral("create table mj (ucs text);"));
    // A database whose first page is damaged: what to do about it is said.
    FixtureDb damaged({"schema.sql"});
    {
        QFile d(damaged.path());
        ASSERT_TRUE(d.open(QIODevice::ReadWrite));
        // The first 100 bytes of an SQLite file are its header. Writing just after them leaves the
        // file recognisable as a database but ruins the start of the first page's tree, where the
        // schema is read from.
        d.seek(100);
        d.write(QByteArray(8, '\xff'));
    }
    // Renames one column in the schema, so that its table exists but ivucs cannot be found in it.
    FixtureDb noColumn(FixtureText("schema.sql").replace(QStringLiteral("ivucs text"), QStringLiteral("other text")));
    // The damaged file appears twice because its message must both name the damage and tell how to
    // mend it. A folder exists as a path but is no file, and is reported like a missing one.
    const Case cases[] = {
        {text, QStringLiteral("読めません")},
        {noTable.path(), QStringLiteral("テーブル")},
        {damaged.path(), QStringLiteral("壊れています")},
        {damaged.path(), QStringLiteral("作り直す")},
        {noColumn.path(), QStringLiteral("ivucs")},
        {dir.filePath(QStringLiteral("missing.db3")), QStringLiteral("見つかりません")},
        {dir.path(), QStringLiteral("見つかりません")},
    };
    for (const auto &c : cases) {
        Database db;
        try {
            db.open(c.path);
            ADD_FAILURE() << "opened " << c.path.toStdString();
        } catch (const DbError &e) {
            EXPECT_TRUE(e.message().contains(c.expect)) << e.message().toStdString();
        }
        EXPECT_FALSE(db.isOpen());
    }
}

// A statement is kept for reuse by its SQL text, so what one scope leaves behind could reach the
// next. Leaving the scope must both rewind the statement and drop its bindings.
TEST_F(StatementTest, ScopeLeavesTheStatementCleanForItsNextRun)
{
    const std::string_view sql = "select * from mj where ucs=:Val1 order by ivs";
    {
        Statement st(db, sql);
        st.bind("Val1", QStringLiteral("U+9089"));
        ASSERT_TRUE(st.next()); // left after the first of three rows
        EXPECT_EQ(st.text(st.column("mjcode")), QStringLiteral("MJ028000"));
    }
    {
        Statement st(db, sql); // the same prepared statement, from its start, unbound
        // With no value bound the parameter is NULL and matches nothing. A row here would mean
        // that U+9089 was still bound from the scope before.
        EXPECT_FALSE(st.next());
    }
    Statement st(db, sql);
    st.bind("Val1", QStringLiteral("U+9089"));
    int rows = 0;
    while (st.next())
        ++rows;
    // All three rows, not the two that were left when the first scope ended early.
    EXPECT_EQ(rows, 3);
}

TEST(DatabaseClosed, EveryQuestionSaysSo)
{
    // Never opened, so the question must end in the program's own message and not reach SQLite.
    CharacterData data;
    try {
        data.recordsWithGlyph(QStringLiteral("一"));
        FAIL() << "no error";
    } catch (const DbError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("データベースが開かれていません．"));
    }
}

// ---- a file changed under the program, unfinished writes beside it ----

namespace {
// Sorted by name so that two listings can be compared directly, and with hidden files so that
// nothing left in the folder escapes notice.
QStringList listing(const QString &folder) { return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name); }

// Opens a connection of its own and closes it on return, so a test can look at the folder right
// after the call. The table name is pasted into the SQL, so it must be a plain identifier.
int countRows(const QString &path, const char *table = "mj")
{
    Database db;
    db.open(path);
    return SelectText(db, std::string("select count(*) from ") + table).toInt();
}

// A writing connection of SQLite itself, as another program would have.
struct Writer {
    explicit Writer(const QString &path) { sqlite3_open(path.toUtf8().constData(), &h); }
    ~Writer() { sqlite3_close(h); }
    // A failed assertion leaves only this method; the calling test is marked failed but carries
    // on.
    void exec(const char *sql) { ASSERT_EQ(sqlite3_exec(h, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql; }
    sqlite3 *h = nullptr;
};

// 19969 is 4E01 in decimal, matching the code beside it. The row brings the fixture's 10 rows in
// mj to 11.
const char kAddRow[] = "insert into mj values ('MJ099998','U+4E01',19969,'','丁',2,1,'','','')";
}

TEST(DatabaseChanged, FileTruncatedUnderAnOpenConnectionGivesAnErrorNotACrash)
{
    FixtureDb fx{"schema.sql", "browse.sql"};
    Database db;
    db.open(fx.path());
    SelectRows(db, "select * from busyu"); // reading has begun: a memory map would now cover the whole file
    // Touching a mapped page beyond the end of a file raises SIGBUS and would end the process,
    // where an ordinary read gives an error that can be thrown as DbError.
    QFile(fx.path()).resize(0);          // the pages of table mj were never read
    EXPECT_THROW(SelectRows(db, "select * from mj order by ucsnum"), DbError);
}

TEST(DatabaseOpen, WalDatabaseWithoutLogIsReadWholeAndNothingIsCreated)
{
    FixtureDb fx{"schema.sql", "browse.sql"};
    {
        Writer w(fx.path());
        // This mode is recorded in the file and outlasts the connection. A usual SQLite reader of
        // such a file would create -wal and -shm files beside it, which the listing below rules
        // out.
        w.exec("pragma journal_mode=wal");
        w.exec(kAddRow);
    } // closed: the log is written back into the file and removed
    const QStringList before = listing(fx.folder());
    ASSERT_EQ(before, QStringList{"IPAmj.db3"});
    const QByteArray sum = digest(fx.path());
    // The fixture's 10 rows and the added one, so the row written through the log is now in the
    // database file itself.
    EXPECT_EQ(countRows(fx.path()), 11);
    EXPECT_EQ(listing(fx.folder()), before);
    EXPECT_EQ(digest(fx.path()), sum);
}

TEST(DatabaseOpen, ReadOnlyFolderIsFine)
{
    FixtureDb fx{"schema.sql", "browse.sql"};
    {
        Writer w(fx.path());
        w.exec("pragma journal_mode=wal"); // the hardest case: a log would be wanted beside it
    }
    const QString folder = fx.folder(), path = fx.path();
    // Permissions do not hold back a privileged user, so the check runs without privileges. The
    // lambda returns its failures as text and the test reports them afterwards.
    const QStringList failures = RunUnprivileged(folder, [&] {
        // Without write permission no file can be created in the folder; the execute permission
        // stays because the database is reached through it.
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        QStringList out;
        try {
            if (countRows(path) != 10)
                out << QStringLiteral("not every row read");
        } catch (const DbError &e) {
            out << e.message();
        }
        // Reached after a DbError too, as that is caught above. Files in the folder cannot be
        // deleted until its write permission is back.
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        return out;
    });
    EXPECT_TRUE(failures.isEmpty()) << failures.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(listing(folder), QStringList{"IPAmj.db3"});
}

struct UnfinishedCase {
    const char *name;
    const char *writer;   // how the writer works: wal, journal, persisted
    const char *sideFile; // what it leaves beside the database
    // Whether opening must fail. A side file alone is no reason: the persisted journal is there
    // too, but its zeroed header says that no change is pending.
    bool refused;
};
void PrintTo(const UnfinishedCase &c, std::ostream *os) { *os << c.name; }
class UnfinishedWrite : public ::testing::TestWithParam<UnfinishedCase> {
protected:
    // The database and what a writer leaves beside it, copied while the
    // writer is in the middle of its work: a copy no process holds.
    void leaveBeside(const QString &path, const QString &kind)
    {
        // Declared before the writer, so the writer's connection closes before the source goes.
        FixtureDb source{"schema.sql", "browse.sql"};
        Writer w(source.path());
        if (kind == QLatin1String("wal")) {
            w.exec("pragma journal_mode=wal");
            // Without this SQLite could move the log into the database at a commit, and the copy
            // would not depend on its log.
            w.exec("pragma wal_autocheckpoint=0");
            w.exec(kAddRow); // committed, in the log only
        } else {
            w.exec(kind == QLatin1String("persisted") ? "pragma journal_mode=persist" : "pragma journal_mode=delete");
            // enough pages that the change spills into the file mid-way
            w.exec("create table filler (x); with recursive n(i) as (select 1 union all select i + 1 from n where i < 200) "
                   "insert into filler select randomblob(500) from n");
            // With a cache of one page, the updates below cannot be held in memory until the
            // commit. The 200 rows of 500 bytes push changed pages into the file while the journal
            // still holds the old ones, which makes the journal hot.
            w.exec("pragma cache_size=1");
            w.exec("begin");
            w.exec("update filler set x=randomblob(500)");
            w.exec("update mj set yomi=yomi||'・' where 1");
            if (kind == QLatin1String("persisted"))
                w.exec("commit"); // the journal stays, its header zeroed
        }
        // Copied while the writer is still open: closing it would fold the log into the database,
        // or roll the change back, and remove the side file the test needs.
        for (const QString &suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-journal")}) {
            if (QFileInfo::exists(source.path() + suffix)) {
                ASSERT_TRUE(QFile::copy(source.path() + suffix, path + suffix)) << suffix.toStdString();
            }
        }
    }
    QTemporaryDir dir;
};
TEST_P(UnfinishedWrite, IsRefusedPlainlyWithoutTouchingAnything)
{
    const UnfinishedCase &c = GetParam();
    const QString path = dir.filePath(QStringLiteral("IPAmj.db3"));
    leaveBeside(path, QLatin1String(c.writer));
    // Guards the case itself: without the side file the test would open an ordinary database and
    // prove nothing.
    ASSERT_TRUE(QFileInfo::exists(path + QLatin1String(c.sideFile)));
    const QStringList before = listing(dir.path());
    QList<QByteArray> sums;
    for (const QString &f : before)
        sums << digest(dir.filePath(f));
    Database db;
    try {
        db.open(path);
        // Reached only when the opening succeeded, so a case marked as refused fails here; one
        // marked as accepted fails in the handler below instead.
        EXPECT_FALSE(c.refused) << "opened";
    } catch (const DbError &e) {
        EXPECT_TRUE(c.refused) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(QStringLiteral("書き込みの途中"))) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(QLatin1String(c.sideFile))) << e.message().toStdString();
    }
    // Closed before the comparison, so that anything closing does to the files is caught as well.
    db.close();
    EXPECT_EQ(listing(dir.path()), before);
    for (int i = 0; i < before.size(); ++i)
        EXPECT_EQ(digest(dir.filePath(before[i])), sums[i]) << before[i].toStdString();
}
INSTANTIATE_TEST_SUITE_P(Cases, UnfinishedWrite, ::testing::Values(
    UnfinishedCase{"WalWithCommittedRows", "wal", "-wal", true},
    UnfinishedCase{"HotJournal", "journal", "-journal", true},
    UnfinishedCase{"PersistedJournal", "persisted", "-journal", false}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(DatabaseOpen, PathWithUriCharactersOpensThatFile)
{
    QTemporaryDir dir;
    FixtureDb other(FixtureText("schema.sql")); // no rows
    FixtureDb fx{"schema.sql", "browse.sql"};
    // In a URI, # would start a fragment, ? a query, and %41 would be read as A, so a path passed
    // on without escaping would lead to another file or to none.
    for (const char *name : {"a#b", "c%41d", "e?f=g", "h%2F..%2Fi", "空 白"}) {
        const QString folder = dir.filePath(QString::fromUtf8(name));
        ASSERT_TRUE(QDir().mkpath(folder));
        ASSERT_TRUE(QFile::copy(fx.path(), folder + QStringLiteral("/IPAmj.db3")));
        EXPECT_EQ(countRows(folder + QStringLiteral("/IPAmj.db3")), 10) << name;
    }
}

// The records of a list of MJ codes, as a component search lists them.
TEST(RecordsWithCodes, InTheListsOrderRepeatsKeptUnknownCodesLeftOut)
{
    FixtureDb fx{"schema.sql", "browse.sql"};
    CharacterData data;
    data.open(fx.path());
    auto codes = [&data](const QStringList &list) {
        QStringList out;
        for (const GlyphRecord &r : data.recordsWithCodes(list))
            out << r.mjcode;
        return out;
    };
    // The order asked for is not the order of the codes, so a result sorted by code would fail.
    EXPECT_EQ(codes({"MJ057000", "MJ000010", "MJ028001"}), (QStringList{"MJ057000", "MJ000010", "MJ028001"}));
    // The repeated code comes twice and the unknown MJ999999 leaves no gap. The lower-case
    // mj006930 is not matched, and the quote and bracket are just one more unknown code that must
    // not disturb those after it.
    EXPECT_EQ(codes({"MJ006931", "MJ999999", "MJ006931", "mj006930", "\"]", "MJ006930"}),
              (QStringList{"MJ006931", "MJ006931", "MJ006930"}));
    EXPECT_TRUE(codes({}).isEmpty());
    const std::vector<GlyphRecord> one = data.recordsWithCodes({QStringLiteral("MJ028000")});
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one.front().ucs, QStringLiteral("U+9089"));
}

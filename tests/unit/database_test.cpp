#include "characterdata.h"
#include "database.h"
#include "fixturedb.h"

#include <QCryptographicHash>
#include <QFile>
#include <gtest/gtest.h>

namespace {
QByteArray digest(const QString &path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}
}

class QueryTest : public ::testing::Test {
protected:
    FixtureDb fx{"schema.sql", "browse.sql"};
    Database db;
    Query q{&db};
    void SetUp() override { db.open(fx.path()); }
};

TEST_F(QueryTest, ParameterNamesIgnoreCaseAndRepeatedNameTakesOneValue)
{
    q.setSql(QStringLiteral("select * from mj where (ucs=:Val1 or ucs=:val2)  order by ivs"));
    q.bindText(QStringLiteral("Val1"), QStringLiteral("U+5B66"));
    q.bindText(QStringLiteral("Val2"), QStringLiteral("U+5B78"));
    q.open();
    EXPECT_EQ(q.recordCount(), 4);

    q.setSql(QStringLiteral("select * from \"oldnewucs\" where newucs=:Value or olducs=:Value"));
    q.bindText(QStringLiteral("VALUE"), QStringLiteral("5B78"));
    q.open();
    ASSERT_EQ(q.recordCount(), 1);
    EXPECT_EQ(q.text(QStringLiteral("NEWUCS")), QStringLiteral("5B66"));
}

TEST_F(QueryTest, EmptyTextIsBoundAsTextNotNull)
{
    q.setSql(QStringLiteral("select * from mj where ivs=:v order by ucsnum"));
    q.bindText(QStringLiteral("v"), QString());
    q.open();
    EXPECT_EQ(q.recordCount(), 5); // 一 乙 学 學 𠮟
}

TEST_F(QueryTest, RowsInStatementOrderWithWholeCountAndNullsAsEmpty)
{
    q.setSql(QStringLiteral("select *, null as nul from mj where ucs=:v order by ivs"));
    q.bindText(QStringLiteral("v"), QStringLiteral("U+9089"));
    q.open();
    ASSERT_TRUE(q.isOpen());
    EXPECT_EQ(q.recordCount(), 3);
    QStringList codes;
    for (q.first(); !q.eof(); q.next())
        codes << q.text(QStringLiteral("mjcode"));
    EXPECT_EQ(codes, (QStringList{"MJ028000", "MJ028001", "MJ028002"}));
    q.first();
    EXPECT_EQ(q.integer(QStringLiteral("KAKUSU")), 18);
    EXPECT_EQ(q.text(QStringLiteral("nul")), QString(""));
    EXPECT_EQ(q.integer(QStringLiteral("nul")), 0);
    EXPECT_THROW(q.text(QStringLiteral("nosuchcolumn")), DbError);
    q.close();
    EXPECT_FALSE(q.isOpen());
    EXPECT_EQ(q.recordCount(), 0);
}

TEST_F(QueryTest, LikeTreatsUnderscoreAsWildcard)
{
    q.setSql(QStringLiteral("select * from mj where yomi like :Val1 order by kakusu "));
    q.bindText(QStringLiteral("Val1"), QStringLiteral("%・ま_ぶ・%"));
    q.open();
    EXPECT_EQ(q.recordCount(), 4);
}

TEST_F(QueryTest, SetSqlClosesAndBadSqlThrowsWithMessage)
{
    q.setSql(QStringLiteral("select * from mj"));
    q.open();
    q.setSql(QStringLiteral("select * from nowhere"));
    EXPECT_FALSE(q.isOpen());
    try {
        q.open();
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
        Query q(&db);
        q.setSql(QStringLiteral("insert into mj (MJcode) values ('x')"));
        EXPECT_THROW(q.open(), DbError);
    }
    EXPECT_EQ(digest(fx.path()), before);
}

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
    FixtureDb noTable(QStringLiteral("create table mj (ucs text);"));
    FixtureDb noColumn(FixtureText("schema.sql").replace(QStringLiteral("ivucs text"), QStringLiteral("other text")));
    const Case cases[] = {
        {text, QStringLiteral("読めません")},
        {noTable.path(), QStringLiteral("テーブル")},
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

TEST_F(QueryTest, StatementScopeLeavesTheStatementCleanForItsNextRun)
{
    const std::string_view sql = "select * from mj where ucs=:v order by ivs";
    {
        Statement st(db, sql);
        st.bind("V", QStringLiteral("U+9089"));
        ASSERT_TRUE(st.next()); // left after the first of three rows
        EXPECT_EQ(st.text(st.column("mjcode")), QStringLiteral("MJ028000"));
    }
    {
        Statement st(db, sql); // the same prepared statement, from its start, unbound
        EXPECT_FALSE(st.next());
    }
    Statement st(db, sql);
    st.bind("v", QStringLiteral("U+9089"));
    int rows = 0;
    while (st.next())
        ++rows;
    EXPECT_EQ(rows, 3);
}

TEST(DatabaseClosed, EveryQuestionSaysSo)
{
    CharacterData data;
    try {
        data.recordsWithGlyph(QStringLiteral("一"));
        FAIL() << "no error";
    } catch (const DbError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("データベースが開かれていません．"));
    }
}

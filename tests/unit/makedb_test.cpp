#include "database.h"
#include "fixturedb.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>

namespace {
struct MakeDbRun {
    int exitCode;
    QString err;
};
MakeDbRun makedb(const QStringList &args)
{
    QProcess p;
    p.start(QStringLiteral(GLYVANT_MAKEDB), args);
    p.waitForFinished(120000);
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardError())};
}

QStringList rows(Database &db, const QString &sql, const QStringList &cols)
{
    Query q(&db);
    q.setSql(sql);
    q.open();
    QStringList out;
    for (q.first(); !q.eof(); q.next()) {
        QStringList r;
        for (const auto &c : cols)
            r << q.text(c);
        out << r.join(QLatin1Char('|'));
    }
    return out;
}
}

class MakeDbTest : public ::testing::Test {
protected:
    FixtureDb source{"fake-mojidata.sql"};
    QTemporaryDir out;
    QString output() const { return out.filePath(QStringLiteral("IPAmj.db3")); }
};

TEST_F(MakeDbTest, MapsEachRuleIntoTheProgramsForms)
{
    const MakeDbRun r = makedb({"--mojidata", source.path(), "--output", output()});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    Database db;
    db.open(output());
    const QStringList mjCols{"MJcode", "ucs", "ucsnum", "ivs", "font", "kakusu", "busyuNo", "yomi", "sesaku"};
    EXPECT_EQ(rows(db, "select * from mj order by ucsnum, ivs", mjCols),
              (QStringList{"MJ006930|U+5B66|23398||学|8|39||常用漢字",
                           "MJ028000|U+9089|37001|9089_E010F|邉󠄏|18|162|・ヘン・あたり・|",
                           "MJ057000|U+20B9F|134047|20B9F_E0100|𠮟󠄀|5|30||人名用漢字"}));
    EXPECT_EQ(rows(db, "select * from mj where MJcode='MJ028000'", {"buname_public"}),
              QStringList{"・しんにょう・しんにゅう・"});
    EXPECT_EQ(rows(db, "select * from busyu where busyuNo=85", {"code", "kakusu", "ucs", "name", "name_public"}),
              (QStringList{"6C34|4|水|水部(みず・さんずい・したみず)|・みず・さんずい・したみず・",
                           "6C35|3|氵|水部(みず・さんずい・したみず)|・さんずい・",
                           "6C3A|5|氺|水部(みず・さんずい・したみず)|・したみず・"}));
    EXPECT_EQ(rows(db, "select * from busyu where code='961D'", {"busyuNo"}), (QStringList{"163", "170"}));
    EXPECT_EQ(rows(db, "select * from hentaikana", {"ucs", "font", "MJcode", "yomi", "ucsparent"}),
              QStringList{"U+1B005|𛀅|MJ090002|・あ・を・|U+3042"});
    EXPECT_EQ(rows(db, "select * from itaiji order by ucs, ivucs", {"ucs", "ivucs"}),
              (QStringList{"叱|𠮟", "学|學", "學|学", "邉|邊", "邊|邉", "𠮟|叱"}));
    EXPECT_EQ(rows(db, "select * from \"oldnewucs\"", {"olducs", "newucs"}), QStringList{"5B78|5B66"});
}

TEST_F(MakeDbTest, FailsClearlyAndLeavesNoFileForBadSources)
{
    FixtureDb wrong(QStringLiteral("create table something (x);"));
    struct Case {
        QStringList args;
        QString expect;
    };
    const Case cases[] = {
        {{"--mojidata", out.filePath("none.db"), "--output", output()}, "not found"},
        {{"--mojidata", wrong.path(), "--output", output()}, "table mji is missing"},
        {{"--mojidata", source.path(), "--output", output(), "--radicals", source.path()}, "radical"},
        {{"--output", output()}, "usage"},
    };
    for (const auto &c : cases) {
        const MakeDbRun r = makedb(c.args);
        EXPECT_NE(r.exitCode, 0);
        EXPECT_TRUE(r.err.contains(c.expect)) << r.err.toStdString();
        EXPECT_FALSE(QFileInfo::exists(output()));
        EXPECT_FALSE(QFileInfo::exists(output() + ".tmp"));
    }
}

TEST(FullDatabase, HoldsTheKnownFamiliesPairsAndRadicals)
{
    const QString path = FullDatabasePath();
    if (path.isEmpty())
        GTEST_SKIP() << "default database not built";
    Database db;
    db.open(path);
    const QStringList family = rows(db, "select * from mj where ucs='U+9089' order by ivs", {"ivs"});
    EXPECT_EQ(family.size(), 16);
    EXPECT_EQ(family.value(0), QStringLiteral("9089_E010F"));
    EXPECT_EQ(rows(db, "select * from \"oldnewucs\" where newucs='5B66'", {"olducs"}), QStringList{"5B78"});
    EXPECT_EQ(rows(db, "select * from busyu where busyuNo=85", {"ucs"}), (QStringList{"水", "氵", "氺"}));
    const QStringList total = rows(db, "select count(*) as n from mj", {"n"});
    EXPECT_GT(total.value(0).toInt(), 58000);
    EXPECT_EQ(rows(db, "select count(*) as n from hentaikana", {"n"}), QStringList{"286"});
}

// ---- sources that would give a bad database: refused, the old file kept ----

struct BadSourceCase {
    const char *name;
    const char *sqlAfterFixture; // what spoils the fake source
    QStringList expect;          // pieces of the message
};
void PrintTo(const BadSourceCase &c, std::ostream *os) { *os << c.name; }
class MakeDbRefuses : public ::testing::TestWithParam<BadSourceCase> {};
TEST_P(MakeDbRefuses, WithAMessageAndKeepsTheOldFile)
{
    const BadSourceCase &c = GetParam();
    FixtureDb source(FixtureText("fake-mojidata.sql") + QString::fromUtf8(c.sqlAfterFixture));
    QTemporaryDir out;
    const QString output = out.filePath(QStringLiteral("IPAmj.db3"));
    FixtureDb good{"fake-mojidata.sql"};
    ASSERT_EQ(makedb({"--mojidata", good.path(), "--output", output}).exitCode, 0);
    QFile f(output);
    f.open(QIODevice::ReadOnly);
    const QByteArray before = QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
    f.close();
    const MakeDbRun r = makedb({"--mojidata", source.path(), "--output", output});
    EXPECT_NE(r.exitCode, 0);
    for (const QString &piece : c.expect)
        EXPECT_TRUE(r.err.contains(piece)) << piece.toStdString() << " not in: " << r.err.toStdString();
    EXPECT_FALSE(r.err.contains(QStringLiteral("stoi")));
    f.open(QIODevice::ReadOnly);
    EXPECT_EQ(QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256), before);
    EXPECT_FALSE(QFileInfo::exists(output + ".tmp"));
}
INSTANTIATE_TEST_SUITE_P(Cases, MakeDbRefuses, ::testing::Values(
    BadSourceCase{"EmptyGlyphTable", "delete from mji;", {"table mji is empty"}},
    BadSourceCase{"NoGlyphColumnsFilled", "update mji set 実装したUCS=null, 実装したMoji_JohoコレクションIVS=null;",
                  {"mji", "0 of the 4"}},
    BadSourceCase{"MostRowsWithoutGlyph",
                  "insert into mji values ('MJ099990','丁',null,null,'',2),('MJ099991','丁',null,null,'',2),"
                  "('MJ099992','丁',null,null,'',2),('MJ099993','丁',null,null,'',2);",
                  {"3 of the 8"}},
    BadSourceCase{"RadicalNotANumber", "update mji_rsindex set 部首='abc' where MJ文字図形名='MJ006930';",
                  {"mji_rsindex", "MJ006930", "部首", "abc"}},
    BadSourceCase{"RadicalWithTrailingText", "update mji_rsindex set 部首='39x' where MJ文字図形名='MJ006930';",
                  {"mji_rsindex", "MJ006930", "39x"}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(MakeDbTest, SourceInAFolderWithUriCharacters)
{
    for (const char *name : {"a#b", "c%41d", "e?mode=memory", "f%2Fg"}) {
        const QString folder = out.filePath(QString::fromLatin1(name));
        ASSERT_TRUE(QDir().mkpath(folder));
        const QString copy = folder + QStringLiteral("/moji.db");
        ASSERT_TRUE(QFile::copy(source.path(), copy));
        const QString output = folder + QStringLiteral("/IPAmj.db3");
        const MakeDbRun r = makedb({"--mojidata", copy, "--output", output});
        EXPECT_EQ(r.exitCode, 0) << name << ": " << r.err.toStdString();
        Database db;
        db.open(output);
        EXPECT_EQ(rows(db, "select count(*) as n from mj", {"n"}), QStringList{"3"}) << name;
    }
}

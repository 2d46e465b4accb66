#include "addresssearch.h"
#include "characterdata.h"
#include "recordlist.h"
#include "database.h"
#include "dbformat.h"
#include "fixturedb.h"
#include "sqlrows.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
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
    QStringList out;
    for (const SqlRow &row : SelectRows(db, sql.toStdString())) {
        QStringList r;
        for (const auto &c : cols)
            r << row.text(c);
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
              (QStringList{"MJ007457|U+5207|20999||切|4|4||",
                           "MJ006930|U+5B66|23398||学|8|39||常用漢字",
                           "MJ013614|U+6751|26449||村|7|75||",
                           "MJ013700|U+6797|26519||林|8|75||",
                           "MJ014081|U+68EE|26862||森|12|75||",
                           "MJ015173|U+6CB3|27827||河|8|85||",
                           "MJ030303|U+9038|36920|9038_E0107|逸󠄇|11|162||",
                           "MJ028000|U+9089|37001|9089_E010F|邉󠄏|18|162|・ヘン・あたり・|",
                           "MJ028001|U+9089|37001|9089_E0119|邉󠄙|18|162||",
                           "MJ027724|U+96C6|38598||集|12|172||",
                           "MJ057000|U+20B9F|134047|20B9F_E0100|𠮟󠄀|5|30||人名用漢字",
                           "MJ059399|U+2B9E4|178660|2B9E4_E0100|𫧤󠄀|13|24||"}));
    EXPECT_EQ(rows(db, "select * from mj where MJcode='MJ028000'", {"buname_public"}),
              QStringList{"・しんにょう・しんにゅう・"});
    EXPECT_EQ(rows(db, "select * from busyu where busyuNo=85", {"code", "kakusu", "ucs", "name", "name_public"}),
              (QStringList{"6C34|4|水|水部(みず・さんずい・したみず)|・みず・さんずい・したみず・",
                           "6C35|3|氵|水部(みず・さんずい・したみず)|・さんずい・",
                           "6C3A|5|氺|水部(みず・さんずい・したみず)|・したみず・"}));
    EXPECT_EQ(rows(db, "select * from busyu where code='961D'", {"busyuNo"}), (QStringList{"163", "170"}));
    EXPECT_EQ(rows(db, "select * from hentaikana order by ucs", {"ucs", "font", "MJcode", "yomi", "ucsparent"}),
              (QStringList{"U+1B002|𛀂|MJ090001|・あ・|U+3042", "U+1B005|𛀅|MJ090002|・あ・を・|U+3042"}));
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

TEST_F(MakeDbTest, RadicalOfTheRecordAgreesWithUnihanWhenMjListsIt)
{
    const MakeDbRun r = makedb({"--mojidata", source.path(), "--output", output()});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    Database db;
    db.open(output());
    // 集: MJ lists 75 then 172, Unihan says 172. 邉: MJ lists 162 then 85,
    // Unihan says 162. 切: Unihan's 18 is not among MJ's, MJ's first stays.
    EXPECT_EQ(rows(db, "select * from mj where MJcode in ('MJ027724','MJ028000','MJ007457') order by MJcode",
                   {"MJcode", "busyuNo", "buname_public"}),
              (QStringList{"MJ007457|4|・の・はらいぼう・", "MJ027724|172|・ふるとり・", "MJ028000|162|・しんにょう・しんにゅう・"}));
    // every radical MJ lists, in its order, with inner strokes ("-": absent)
    EXPECT_EQ(rows(db, "select MJcode, seq, busyuNo, ifnull(naikakusu,'-') as strokes from mjradical "
                       "where MJcode in ('MJ027724','MJ028000','MJ057000') order by MJcode, seq",
                   {"MJcode", "seq", "busyuNo", "strokes"}),
              (QStringList{"MJ027724|1|75|8", "MJ027724|2|172|4", "MJ028000|1|162|15", "MJ028000|2|85|15",
                           "MJ057000|1|30|-"}));
}

TEST_F(MakeDbTest, AddressTablesHoldEveryCodeAliasComponentAndSource)
{
    const MakeDbRun r = makedb({"--mojidata", source.path(), "--output", output()});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    Database db;
    db.open(output());
    EXPECT_EQ(db.formatVersion(), kDatabaseFormatVersion);
    EXPECT_TRUE(db.hasAddressTables());
    const QStringList info{"koseki", "toki", "juki", "nyukan_seiji", "nyukan_gaiji", "x0213", "x0212", "daikanwa",
                           "nihongo_kanji_jiten", "shin_daijiten", "daijigen", "daikangorin", "version", "note"};
    EXPECT_EQ(rows(db, "select * from mjinfo where MJcode in ('MJ028000','MJ028001')", info),
              (QStringList{"445000|00445000|J+9089|0x9089||1-78-21|56-57|11606'|12705|17314||11667|1|"
                           "MJ028000・MJ028001は同一字形",
                           "||||0xE578|1-78-21||補611|||||1.1|"}));
    // absent values are NULL, never ''
    EXPECT_EQ(rows(db, "select count(*) as n from mjinfo where koseki is null and juki is null and note is null",
                   {"n"}),
              QStringList{"10"});
    EXPECT_EQ(rows(db, "select * from mjinfo where MJcode='MJ030303'", {"compat", "svs"}),
              QStringList{QString(QChar(0xFA67)) + "|逸\xEF\xB8\x81"});
    // MJ's own aliases; the standardized variant of a compatibility ideograph
    // MJ does not name leads to its ideograph's default glyph
    EXPECT_EQ(rows(db, "select * from glyphalias order by kind, MJcode, alias", {"alias", "MJcode", "kind"}),
              (QStringList{"切\xEF\xB8\x80|MJ007457|canonical", QString(QChar(0xFA00)) + "|MJ007457|canonical",
                           QString(QChar(0xFA67)) + "|MJ030303|compat", "博\U000E010A|MJ059399|ivs",
                           "逸\xEF\xB8\x81|MJ030303|svs"}));
    // default glyph: the one the font shows for the character alone, else
    // the first of the family (𠮟 has no plain glyph); the Japanese
    // description where sources differ; unencoded parts left out
    EXPECT_EQ(rows(db, "select * from basechar where ucs in ('U+9089','U+20B9F','U+68EE') order by ucsnum",
                   {"ucs", "font", "MJcode", "ids", "definition"}),
              (QStringList{"U+68EE|森|MJ014081|⿱木林|forest; luxuriant vegetation", "U+9089|邉|MJ028000|⿺辶{12}|",
                           "U+20B9F|𠮟|MJ057000||"}));
    // parts down to strokes, with multiplicity: 森 holds 木 three times
    auto parts = [&db](char32_t whole) {
        QStringList out;
        for (const ComponentCount &c : partsOfCharacter(db, whole))
            out << c.part + QStringLiteral("|%1").arg(c.count);
        return out;
    };
    EXPECT_EQ(parts(U'森'), (QStringList{"十|3", "木|3", "𠆢|3", "林|1"}));
    EXPECT_EQ(parts(U'邉'), QStringList{"辶|1"});
    // radical characters and side forms count as the radical's full form;
    // 冫 is no part here, so ⺀ is not folded
    EXPECT_EQ(rows(db, "select char(form) as f, char(part) as p from partform order by form, part", {"f", "p"}),
              (QStringList{"⺡|水", "⼝|口", "⽔|水", "氵|水"}));
    EXPECT_EQ(rows(db, "select * from kanasource order by MJcode", {"MJcode", "jibo", "koseki"}),
              (QStringList{"MJ090001|安|900010", "MJ090002|惡|"}));
    EXPECT_EQ(rows(db, "select count(*) as n from sources", {"n"}), QStringList{"8"});
    // whole readings and radical names, as the reading statements match them
    EXPECT_EQ(rows(db, "select * from readingword where kind=1 order by word", {"word"}),
              (QStringList{"あたり", "ヘン"}));
    EXPECT_EQ(rows(db, "select * from readingword where kind=2 and word like 'しん%' order by word", {"word"}),
              (QStringList{"しんにゅう", "しんにょう"}));

    // the search reads what the builder writes
    struct Case {
        const char *typed;
        AddressHit::Kind kind;
        QStringList expect;
    };
    const Case cases[] = {
        {"445000", AddressHit::Kind::ResultList, {"MJ028000"}},
        {"1-78-21", AddressHit::Kind::ResultList, {"MJ028000", "MJ028001"}},
        {"FA67", AddressHit::Kind::FamilyAt, {"MJ030303"}},
        {"木木", AddressHit::Kind::ResultList, {"MJ013700", "MJ014081"}},
        {"⺡可", AddressHit::Kind::ResultList, {"MJ015173"}},
        {"水可", AddressHit::Kind::ResultList, {"MJ015173"}},
    };
    for (const Case &c : cases) {
        const auto hit = findByOtherAddress(QString::fromUtf8(c.typed), db);
        ASSERT_TRUE(hit) << c.typed;
        EXPECT_EQ(hit->kind, c.kind) << c.typed;
        EXPECT_EQ(hit->mjCodes, c.expect) << c.typed;
    }
}

// A radical's full form, its side forms and its radical characters are one
// part; a character is found by any of its descriptions.
TEST_F(MakeDbTest, PartsCountFullAndSideFormsAsOneByEveryDescription)
{
    FixtureDb parts{"fake-mojidata.sql", "fake-mojidata-parts.sql"};
    const MakeDbRun r = makedb({"--mojidata", parts.path(), "--output", output()});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    Database db;
    db.open(output());
    auto partsOf = [&db](char32_t whole) {
        QStringList out;
        for (const ComponentCount &c : partsOfCharacter(db, whole))
            out << c.part + QStringLiteral("|%1").arg(c.count);
        return out;
    };
    // 椛 by ⿰木花 and by ⿰木⿱艹⿰亻𠤎; {46} spelled out
    EXPECT_EQ(partsOf(U'椛'), (QStringList{"亻|1", "匕|1", "化|1", "十|1", "木|1", "艹|1", "花|1", "𠆢|1", "𠤎|1"}));
    EXPECT_EQ(partsOf(U'電'), (QStringList{"乚|1", "田|1", "雨|1"}));
    EXPECT_EQ(partsOf(U'才'), (QStringList{"㇒|1", "一|1", "亅|1", "𬺰|1"}));
    // 丈 through 𬺰, which as ⿱才丶 holds 才 (and 丶), and as 才 less 𬺰: ㇒
    EXPECT_EQ(partsOf(U'丈'), (QStringList{"㇒|1", "一|1", "丶|1", "乀|1", "亅|1", "才|1", "𬺰|1"}));
    // 才 has no stroke beyond 手 but is no form of it; 钅 is a simplified form
    EXPECT_EQ(rows(db, "select char(form) as f, char(part) as p from partform order by form, part", {"f", "p"}),
              (QStringList{"⺡|水", "⺾|艸", "⼝|口", "⽔|水", "⾋|艸", "⾦|金", "氵|水", "艹|艸", "釒|金"}));
    const std::pair<const char *, QStringList> cases[] = {
        {"水可", {"MJ015173"}},           {"氵可", {"MJ015173"}},
        {"艸化", {"MJ020000", "MJ013800"}}, {"艹化", {"MJ020000", "MJ013800"}},
        {"⺾化", {"MJ020000", "MJ013800"}}, {"木艸化", {"MJ013800"}},
        {"金同", {"MJ027000"}},           {"釒同", {"MJ027000"}},
        {"雨田", {"MJ027800"}},           {"木木", {"MJ013700", "MJ014081"}},
        {"水氵", {}},                      {"手", {}},
    };
    for (const auto &[typed, expect] : cases) {
        const auto hit = findByOtherAddress(QString::fromUtf8(typed), db);
        EXPECT_EQ(hit ? hit->mjCodes : QStringList(), expect) << typed;
    }
}

// Forms that descriptions write alike, or only approximately.
TEST_F(MakeDbTest, PartsFollowTheSideOfTheirFormAndLeaveApproximationsOut)
{
    FixtureDb parts{"fake-mojidata.sql", "fake-mojidata-sides.sql"};
    const MakeDbRun r = makedb({"--mojidata", parts.path(), "--output", output()});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    Database db;
    db.open(output());
    const std::pair<const char *, QStringList> cases[] = {
        {"阝東", {"MJ030000"}}, {"阜東", {"MJ030000"}}, {"邑東", {}},           // 陳: 阝 on the left
        {"阝良", {"MJ030001"}}, {"邑良", {"MJ030001"}}, {"阜良", {}},           // 郎: 阝 on the right
        {"示合", {"MJ030002"}}, {"礻合", {"MJ030002"}}, {"衣合", {"MJ030003"}}, // 衤 is no 示
        {"卜一", {"MJ030006"}},                                                  // 下, not 工 through 丅
        {"巳共", {"MJ030005"}}, {"己共", {}},
    };
    for (const auto &[typed, expect] : cases) {
        const auto hit = findByOtherAddress(QString::fromUtf8(typed), db);
        EXPECT_EQ(hit ? hit->mjCodes : QStringList(), expect) << typed;
    }
    // the parts a palette offers without a glyph of their own carry a stroke count
    EXPECT_EQ(rows(db, "select count(*) as n from partstroke where part in (select ucsnum from mj)", {"n"}), QStringList{"0"});
}

// Forms of a radical written as characters of their own count as the
// radical where the variant tables or the characters holding them say so.
TEST_F(MakeDbTest, PartsCountTheVariantAndPositionFormsOfARadical)
{
    FixtureDb parts{"fake-mojidata.sql", "fake-mojidata-variants.sql"};
    const MakeDbRun r = makedb({"--mojidata", parts.path(), "--output", output()});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    Database db;
    db.open(output());
    EXPECT_EQ(rows(db, "select char(form) as f, char(part) as p from partform where form in "
                       "(unicode('户'),unicode('戸'),unicode('𤣩'),unicode('䒑'),unicode('𫠓'),unicode('𡰣')) "
                       "order by form, part", {"f", "p"}),
              (QStringList{"户|戶", "戸|戶", "𤣩|玉"}));
    const std::pair<const char *, QStringList> cases[] = {
        // variants: any of 户 戸 戶 finds the others
        {"戶方", {"MJ040000"}}, {"戸方", {"MJ040000"}}, {"户非", {"MJ040001"}}, {"户攵", {"MJ040002"}},
        {"户户", {}},
        // a form for one position
        {"玉見", {"MJ040003"}}, {"𤣩里", {"MJ040004"}},
        // 䒑 stays itself: 艸 finds neither 前 nor 立
        {"艸月", {}}, {"䒑月", {"MJ040005"}}, {"艸亠", {}},
        // part of a radical, or another character of its shape
        {"鳥山", {}}, {"𫠓山", {"MJ040007"}}, {"尸弓", {}}, {"𡰣弓", {"MJ040008"}},
    };
    for (const auto &[typed, expect] : cases) {
        const auto hit = findByOtherAddress(QString::fromUtf8(typed), db);
        EXPECT_EQ(hit ? hit->mjCodes : QStringList(), expect) << typed;
    }
}

TEST_F(MakeDbTest, CheckTellsAnOlderDatabaseFromACurrentOne)
{
    FixtureDb old({"schema.sql", "search.sql"});
    EXPECT_EQ(makedb({"--check", old.path()}).exitCode, 1);
    EXPECT_EQ(makedb({"--check", out.filePath("none.db3")}).exitCode, 1);
    ASSERT_EQ(makedb({"--mojidata", source.path(), "--output", output()}).exitCode, 0);
    EXPECT_EQ(makedb({"--check", output()}).exitCode, 0);
}

TEST_F(MakeDbTest, KeepsEveryShrinkMapRowOfAGlyphInTheMapsOrder)
{
    const MakeDbRun r = makedb({"--mojidata", source.path(), "--output", output()});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    Database db;
    db.open(output());
    // The source lists 邉's koseki row first: the table order puts JIS
    // inclusion first. A target with a selector and a glyph without a glyph
    // of the font are left out; codes as numbers, NULL where the table gives none.
    EXPECT_EQ(rows(db, "select mj, seq, tbl, target, x0213, ifnull(rank,'-') as rank, ifnull(hops,'-') as hops "
                       "from shrinkmap order by mj, seq",
                   {"mj", "seq", "tbl", "target", "x0213", "rank", "hops"}),
              (QStringList{"28000|1|1|37001|17821|-|-", "28000|2|4|37002|17820|-|1", "57000|1|2|21489|12824|2|-"}));
    // the variant window's pairs stay as they were
    EXPECT_EQ(rows(db, "select count(*) as n from itaiji", {"n"}), QStringList{"6"});
}

TEST_F(MakeDbTest, RejectsAnAddressValueOutOfForm)
{
    struct Case {
        const char *what, *sql, *expect;
    };
    const Case cases[] = {
        {"koseki of five digits", "update mji set 戸籍統一文字番号='44500' where MJ文字図形名='MJ028000'", "mjinfo.koseki"},
        {"juki in lower case", "update mji set 住基ネット統一文字コード='J+90a9' where MJ文字図形名='MJ028000'", "mjinfo.juki"},
        {"JIS X 0213 cell 95", "update mji set X0213='1-78-95' where MJ文字図形名='MJ028000'", "mjinfo.x0213"},
        {"大漢和 with letters", "update mji set 大漢和='12a' where MJ文字図形名='MJ028000'", "mjinfo.daikanwa"},
        {"version with letters", "update mji set MJ文字図形バージョン='1a' where MJ文字図形名='MJ028000'", "mjinfo.version"},
        {"SVS of another base", "update mji set 実装したSVS='学︀' where MJ文字図形名='MJ030303'", "mjinfo.svs"},
        {"inner strokes as text", "update mji_rsindex set 内画数='x' where MJ文字図形名='MJ006930'", "inner stroke"},
        {"shrink target code of plane 3", "update mjsm set 縮退X0213='3-78-20' where 縮退UCS='邊'", "JIS X 0213 code 3-78-20"},
        {"shrink table unknown", "update mjsm set 表='新しい表' where 縮退UCS='邊'", "unknown table 新しい表"},
    };
    for (const Case &c : cases) {
        FixtureDb bad(FixtureText("fake-mojidata.sql") + QString::fromUtf8(c.sql) + ";");
        const MakeDbRun r = makedb({"--mojidata", bad.path(), "--output", output()});
        EXPECT_NE(r.exitCode, 0) << c.what;
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.expect))) << c.what << ": " << r.err.toStdString();
        EXPECT_FALSE(QFileInfo::exists(output())) << c.what;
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

// Every word the reading index holds, looked up through it, gives the rows
// and order of the reading statements, which scan every record.
TEST(FullDatabase, ReadingIndexGivesTheRowsAndOrderOfTheReadingStatements)
{
    const QString path = FullDatabasePath();
    if (path.isEmpty())
        GTEST_SKIP() << "default database not built";
    CharacterData indexed;
    indexed.open(path);
    ASSERT_TRUE(indexed.database().hasReadingIndex());
    Database plain;
    plain.open(path);
    auto scanned = [&plain](const char *sql, const QString &word) {
        Statement st(plain, sql);
        st.bind("Val1", QStringLiteral("%・") + word + QStringLiteral("・%"));
        if (std::string_view(sql).find(":Val2") != std::string_view::npos)
            st.bind("Val2", QStringLiteral("%・") + word + QStringLiteral("・%"));
        const int mj = st.column("MJcode");
        QStringList out;
        while (st.next())
            out << st.text(mj);
        return out;
    };
    auto codes = [](const std::vector<GlyphRecord> &records) {
        QStringList out;
        for (const auto &r : records)
            out << r.mjcode;
        return out;
    };
    // '%・w・%' matches a text exactly for the w that stand between two of its
    // dots. One pass over the table in the statements' order therefore gives,
    // for every word at once, the rows and order of its statement; a sample of
    // the statements themselves checks that reasoning below.
    const QString kDot = QStringLiteral("・");
    auto wordsBetweenDots = [&kDot](const QString &text) {
        QList<qsizetype> dots;
        for (qsizetype i = text.indexOf(kDot); i >= 0; i = text.indexOf(kDot, i + 1))
            dots << i;
        QSet<QString> words;
        for (qsizetype a = 0; a < dots.size(); ++a)
            for (qsizetype b = a + 1; b < dots.size(); ++b)
                words.insert(text.mid(dots[a] + 1, dots[b] - dots[a] - 1));
        return words;
    };
    QHash<QString, QStringList> withReading, withReadingOrName;
    {
        Statement all(plain, "select MJcode, yomi, buname_public from mj order by kakusu ");
        const int mj = all.column("MJcode"), yomi = all.column("yomi"), name = all.column("buname_public");
        while (all.next()) {
            const QString code = all.text(mj);
            const QSet<QString> reading = wordsBetweenDots(all.text(yomi));
            for (const QString &w : reading)
                withReading[w] << code;
            for (const QString &w : reading | wordsBetweenDots(all.text(name)))
                withReadingOrName[w] << code;
        }
    }
    QStringList words = rows(plain, "select distinct word from readingrow", {"word"});
    ASSERT_GT(words.size(), 5000);
    // Words nowhere, a reading with a radical name's word beside it.
    const QStringList odd{QStringLiteral("ないよみ"), QStringLiteral("き・"), QStringLiteral("き")};
    words << odd;
    int nonEmpty = 0;
    for (const QString &w : words) {
        ASSERT_EQ(codes(indexed.recordsWithReading(w)), withReading.value(w)) << w.toStdString();
        ASSERT_EQ(codes(indexed.recordsWithReadingOrRadicalName(w)), withReadingOrName.value(w)) << w.toStdString();
        nonEmpty += !withReadingOrName.value(w).isEmpty();
    }
    EXPECT_GT(nonEmpty, 5000);
    for (qsizetype i = 0; i < words.size(); ++i) {
        const QString &w = words[i];
        if (i % 50 != 0 && !odd.contains(w))
            continue;
        ASSERT_EQ(scanned("select * from mj where yomi like :Val1 order by kakusu ", w), withReading.value(w))
            << w.toStdString();
        ASSERT_EQ(scanned("select * from mj where yomi like :Val1 or buname_public like :Val2 order by kakusu ", w),
                  withReadingOrName.value(w))
            << w.toStdString();
    }
}

// The packed record list holds the rows and order of the record list's
// statement.
TEST(FullDatabase, PackedRecordListHoldsTheRowsOfTheStatement)
{
    const QString path = FullDatabasePath();
    if (path.isEmpty())
        GTEST_SKIP() << "default database not built";
    Database db;
    db.open(path);
    ASSERT_TRUE(db.hasRecordPack());
    const RecordList::Snapshot packed = RecordList::load(path, RecordOrder::CodePoint);
    RecordList list(nullptr);
    list.open(RecordList::Snapshot(packed));
    Statement st(db, "select * from mj order by ucsnum, ivs ");
    const int mj = st.column("MJcode"), ucs = st.column("ucs"), font = st.column("font");
    int i = 0;
    while (st.next()) {
        ASSERT_LT(i, list.count());
        const RecordList::Row r = list.row(i);
        ASSERT_EQ(r.mjcode, st.text(mj)) << i;
        ASSERT_EQ(r.ucs, st.text(ucs)) << i;
        ASSERT_EQ(r.font, st.text(font)) << i;
        ++i;
    }
    EXPECT_EQ(i, list.count());
    EXPECT_GT(i, 58000);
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
                  {"mji", "0 of the 13"}},
    BadSourceCase{"MostRowsWithoutGlyph",
                  "with recursive n(i) as (select 1 union all select i + 1 from n where i < 14) "
                  "insert into mji (MJ文字図形名, 対応するUCS, 総画数) select printf('MJ0999%02d', i), '丁', 2 from n;",
                  {"12 of the 27"}},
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
        EXPECT_EQ(rows(db, "select count(*) as n from mj", {"n"}), QStringList{"12"}) << name;
    }
}

// Components in the default database: full and side forms are one part, and
// every description of a character finds it.
TEST(FullDatabase, ComponentsFindFullAndSideFormsByEveryDescription)
{
    const QString path = FullDatabasePath();
    if (path.isEmpty())
        GTEST_SKIP() << "default database not built";
    Database db;
    db.open(path);
    const std::pair<const char *, const char *> cases[] = {
        {"金同", "銅"}, {"水可", "河"}, {"示申", "神"}, {"艸化", "花"}, {"日月", "廟"},
        {"雨田", "電"}, {"艹化", "椛"}, {"木木木", "糜"}, {"氵可", "河"}, {"⺡可", "河"},
        {"言売", "読"}, {"手足", "捉"}, {"食反", "飯"}, {"辵首", "道"}, {"阜東", "陳"}, {"邑者", "都"},
        // forms that descriptions write as characters of their own
        {"王見", "現"}, {"玉里", "理"}, {"户斤", "所"}, {"麥面", "麺"}, {"歹匕", "𭭾"}, {"髙口", "高"},
        {"巛言", "訓"},
    };
    for (const auto &[typed, expected] : cases) {
        const auto hit = findByOtherAddress(QString::fromUtf8(typed), db);
        ASSERT_TRUE(hit) << typed;
        const QStringList glyph = rows(db, QStringLiteral("select MJcode from basechar where font='%1'")
                                               .arg(QString::fromUtf8(expected)), {"MJcode"});
        ASSERT_EQ(glyph.size(), 1) << expected;
        EXPECT_TRUE(hit->mjCodes.contains(glyph.front())) << typed << " → " << expected;
    }
}

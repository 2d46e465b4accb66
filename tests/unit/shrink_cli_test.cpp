// glyvant-shrink on the default database: the whole command as a user runs it.
#include "database.h"
#include "fixturedb.h"
#include "shrinkmap.h"

#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>

namespace {
// The defaults stand for a run that didn't finish: -1 is none of the exit codes the tests accept
// (0, 1, 2 and 3), so a timeout fails the exit check instead of passing for a run with empty
// output.
struct ShrinkRun {
    int exitCode = -1;
    QByteArray out, err, report;
    // Tells a report that was never created from one that is empty, since report has no bytes in
    // either case.
    bool reportWritten = false;
};

// Runs the built command as a child process with input on its standard input. The report goes to a
// fresh temporary directory that is removed when dir goes out of scope, so its contents are read
// into the result before returning.
ShrinkRun runShrink(const QStringList &args, const QByteArray &input, const QString &database)
{
    QTemporaryDir dir;
    const QString report = dir.filePath(QStringLiteral("report.tsv"));
    QProcess p;
    p.start(QStringLiteral(GLYVANT_SHRINK),
            QStringList{QStringLiteral("--database"), database, QStringLiteral("--report"), report} + args);
    p.write(input);
    // Closing the channel gives the child its end of input; a command that reads standard input to
    // the end would otherwise wait until the timeout.
    p.closeWriteChannel();
    ShrinkRun r;
    // False after 300000 ms, which is five minutes, and also when the program could not be
    // started. The result then keeps its defaults.
    if (!p.waitForFinished(300000))
        return r;
    r.exitCode = p.exitCode();
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    QFile f(report);
    r.reportWritten = f.open(QIODevice::ReadOnly);
    if (r.reportWritten)
        r.report = f.readAll();
    return r;
}

// The report's rows as maps of column name to value.
std::vector<std::map<QString, QString>> reportRows(const QByteArray &tsv)
{
    // Skipping empty parts drops the piece after the final newline, so it makes no row. The split
    // into cells doesn't skip them, because an empty cell has to keep its place under its column
    // name.
    const QStringList lines = QString::fromUtf8(tsv).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    std::vector<std::map<QString, QString>> out;
    if (lines.isEmpty())
        return out;
    const QStringList header = lines.front().split(QLatin1Char('\t'));
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QStringList cells = lines[i].split(QLatin1Char('\t'));
        std::map<QString, QString> row;
        // A line shorter than the header leaves its last columns out of the map, so a test asking
        // for one with at() gets an exception and not an empty value.
        for (qsizetype c = 0; c < header.size() && c < cells.size(); ++c)
            row[header[c]] = cells[c];
        out.push_back(row);
    }
    return out;
}

// Reads up to the terminating zero, so a literal can't carry U+0000 within the text.
QByteArray utf8(const char32_t *s) { return QString::fromUcs4(s).toUtf8(); }

// Skipping in SetUp keeps the test body from running, so the bodies can rely on a non-empty
// database path.
class ShrinkCommand : public ::testing::Test {
protected:
    void SetUp() override
    {
        database = FullDatabasePath();
        if (database.isEmpty())
            GTEST_SKIP() << "default database not built";
    }
    QString database;
};
} // namespace

TEST_F(ShrinkCommand, ReducesMj026190ByTheTablesInTheirOrder)
{
    struct Case {
        const char *name;
        QStringList args;
        const char32_t *input;
        const char32_t *output;
        int exit;
        const char *table; // of the one report row; nullptr for none
        // nullptr leaves the hops unchecked, while "" demands an empty cell.
        const char *hops;
    };
    // Exit code 0 goes with a text the set can now hold, 3 with a character left as it was. An
    // empty table name still expects a report row, the one that tells of the unresolved character.
    const Case cases[] = {
        // 邉 is 1-78-21, in JIS X 0208 as in X 0213: inclusion holds it in both
        {"X0213ByJisInclusion", {"--to", "x0213"}, U"渡邉\U000E010F\n", U"渡邉\n", 0, "JIS包摂規準・UCS統合規則", ""},
        {"X0208ByJisInclusion", {"--to", "x0208"}, U"渡邉\U000E010F\n", U"渡邉\n", 0, "JIS包摂規準・UCS統合規則", ""},
        {"X0208ByTheKosekiTable", {"--to", "x0208", "--tables", "koseki"}, U"渡邉\U000E010F", U"渡辺", 0,
         "戸籍統一文字情報 親字・正字", "1"},
        {"UcsDropsTheSelector", {"--to", "ucs"}, U"邉\U000E0110", U"邉", 0, "JIS包摂規準・UCS統合規則", ""},
        {"AlreadyHeldUnchanged", {"--to", "x0208"}, U"渡辺 abc", U"渡辺 abc", 0, nullptr, nullptr},
        {"UnknownSelectorUnresolved", {"--to", "x0213"}, U"邉\U000E01EF", U"邉\U000E01EF", 3, "", nullptr},
        {"NoGlyphUnresolved", {"--to", "x0208"}, U"☃", U"☃", 3, "", nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const ShrinkRun r = runShrink(c.args, utf8(c.input), database);
        EXPECT_EQ(r.exitCode, c.exit) << r.err.toStdString();
        EXPECT_EQ(QString::fromUtf8(r.out), QString::fromUcs4(c.output));
        const auto rows = reportRows(r.report);
        if (!c.table) {
            EXPECT_TRUE(rows.empty());
            continue;
        }
        // Has to be an ASSERT, since rows[0] is read next; a failure here ends the test, and the
        // later cases don't run.
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0].at(QStringLiteral("table")), QString::fromUtf8(c.table));
        if (c.hops)
            EXPECT_EQ(rows[0].at(QStringLiteral("hops")), QString::fromUtf8(c.hops));
    }
    // 邊 is the koseki table's other target, one hop too
    const ShrinkRun r = runShrink({"--to", "x0208", "--tables", "koseki"}, utf8(U"邉\U000E010F"), database);
    EXPECT_EQ(reportRows(r.report).at(0).at(QStringLiteral("others")), QStringLiteral("邊 U+908A 1-78-20 hops 1"));
    EXPECT_EQ(reportRows(r.report).at(0).at(QStringLiteral("mj")), QStringLiteral("MJ026190"));
}

TEST_F(ShrinkCommand, AGlyphThatOnlyX0213HoldsAfterInclusionTakesTheKosekiTargetInX0208)
{
    // Found in the map: a glyph whose inclusion target X0213 holds but X0208
    // does not, and whose koseki target X0208 holds.
    Database db;
    db.open(database);
    // Codes are plane * 10000 + row * 100 + cell: 20000 to 29999 is plane 2, which X0208 lacks,
    // and 11601 to 14794 runs from 1-16-01 to 1-47-94. Glyphs with rows in tables 2 or 3 are left
    // out so that no such row can be chosen ahead of the koseki one. The ordering makes the pick
    // the same on each run.
    Statement st(db, "select m.font, j.target, k.target from shrinkmap j join shrinkmap k on k.mj=j.mj and k.tbl=4 "
                     "join mj m on m.MJcode='MJ'||printf('%06d',j.mj) where j.tbl=1 and j.x0213 between 20000 and 29999 "
                     "and k.x0213 between 11601 and 14794 and k.hops=1 "
                     "and not exists (select 1 from shrinkmap o where o.mj=j.mj and o.tbl in (2,3)) order by j.mj limit 1");
    ASSERT_TRUE(st.next());
    const QString glyph = st.text(0);
    const char32_t inclusion = char32_t(st.integer(1));
    const ShrinkRun x0213 = runShrink({"--to", "x0213"}, glyph.toUtf8(), database);
    EXPECT_EQ(x0213.out, QString::fromUcs4(&inclusion, 1).toUtf8());
    const ShrinkRun x0208 = runShrink({"--to", "x0208"}, glyph.toUtf8(), database);
    const auto rows = reportRows(x0208.report);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].at(QStringLiteral("table")), QStringLiteral("戸籍統一文字情報 親字・正字"));
    EXPECT_EQ(rows[0].at(QStringLiteral("hops")), QStringLiteral("1"));
    EXPECT_EQ(x0208.exitCode, 0);
    // The input is one glyph without a newline, so the whole output equals the target cell.
    EXPECT_EQ(QString::fromUtf8(x0208.out), rows[0].at(QStringLiteral("target")));
}

TEST_F(ShrinkCommand, BadUsageAndInputThatIsNotUtf8WriteNothing)
{
    struct Case {
        const char *name;
        QStringList args;
        QByteArray input;
        const char *says;
    };
    // Offsets count bytes from zero: 渡 and 邉 take three bytes each, so the sequence cut short
    // starts at byte 6, and in "caf\xE9" the bad byte is number 3.
    const Case cases[] = {
        {"CutShortUtf8", {"--to", "x0208"}, QByteArray("渡邉\xE9\x82"), "not UTF-8 at byte 6"},
        {"Latin1", {"--to", "ucs"}, QByteArray("caf\xE9\n"), "not UTF-8 at byte 3"},
        {"NoTarget", {}, QByteArray("a"), "--to"},
        {"UnknownTarget", {"--to", "sjis"}, QByteArray("a"), "unknown target set"},
        {"UnknownTable", {"--to", "x0208", "--tables", "jis,nothing"}, QByteArray("a"), "unknown table"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const ShrinkRun r = runShrink(c.args, c.input, database);
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_TRUE(r.out.isEmpty());
        // The report must be absent, not just empty: usage and input are checked before the file
        // is created.
        EXPECT_FALSE(r.reportWritten);
        EXPECT_TRUE(r.err.contains(c.says)) << r.err.toStdString();
    }
}

TEST_F(ShrinkCommand, OlderDatabaseIsRefusedWithWhatToDo)
{
    // Built without shrinkmap.sql, so the map is missing. The input "a" is plain ASCII, which
    // leaves the database as the cause of exit code 1.
    FixtureDb old({"schema.sql", "search.sql", "addresses.sql"});
    const ShrinkRun r = runShrink({"--to", "x0208"}, "a", old.path());
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.out.isEmpty());
    EXPECT_TRUE(r.err.contains("rebuild")) << r.err.toStdString();
}

// Every glyph with rows, each on a line of one text: the chosen target of
// x0213 over all tables is one of the map's rows of that glyph, and the
// report names that row's table.
TEST_F(ShrinkCommand, EveryGlyphWithRowsTakesOneOfItsOwnRows)
{
    Database db;
    db.open(database);
    ASSERT_TRUE(hasShrinkMap(db));
    std::map<uint32_t, std::vector<ShrinkRow>> rowsOf;
    std::vector<std::pair<uint32_t, QString>> glyphs;
    {
        // substr from the third character drops "MJ", and the cast turns "026190" into 26190, the
        // form shrinkmap.mj has. With exists, a glyph comes once however many rows it has.
        Statement st(db, "select m.MJcode, m.font from mj m where exists (select 1 from shrinkmap s "
                         "where s.mj=cast(substr(m.MJcode,3) as integer)) order by m.MJcode");
        while (st.next())
            glyphs.emplace_back(*MjNumber(st.text(0)), st.text(1));
    }
    // Guards against a nearly empty map, with which the loop below would pass after checking next
    // to nothing.
    ASSERT_GT(glyphs.size(), 35000u);
    QByteArray text;
    for (const auto &[mj, font] : glyphs)
        text += font.toUtf8() + '\n';
    // One run serves all glyphs: glyph i stands on line i + 1, which ties report rows and output
    // lines back to the list. Exit code 3 is accepted because some glyphs may have no target in
    // X0213.
    const ShrinkRun r = runShrink({"--to", "x0213", "--tables", "all"}, text, database);
    ASSERT_TRUE(r.exitCode == 0 || r.exitCode == 3) << r.err.toStdString();
    const auto rows = reportRows(r.report);
    std::map<int, std::map<QString, QString>> byLine;
    for (const auto &row : rows)
        byLine[row.at(QStringLiteral("line")).toInt()] = row;
    const QList<QByteArray> outLines = r.out.split('\n');
    int checked = 0, held = 0;
    for (size_t i = 0; i < glyphs.size(); ++i) {
        const auto &[mj, font] = glyphs[i];
        const auto it = byLine.find(int(i) + 1);
        if (it == byLine.end()) { // the glyph itself is held: no selector, in X0213
            ++held;
            EXPECT_EQ(QString::fromUtf8(outLines.value(qsizetype(i))), font);
            continue;
        }
        const auto &row = it->second;
        if (row.at(QStringLiteral("status")) != QStringLiteral("changed")) {
            // only when no row of the glyph has a target X0213 holds
            EXPECT_EQ(row.at(QStringLiteral("status")),
                      QStringLiteral("unresolved: no target of the chosen tables is in the target set"))
                << font.toStdString();
            continue;
        }
        EXPECT_EQ(row.at(QStringLiteral("mj")), MjCodeText(mj));
        const std::vector<ShrinkRow> own = shrinkRowsOfGlyph(db, MjCodeText(mj));
        const QString target = row.at(QStringLiteral("target"));
        // Target and table must match in the same row; a target from one row reported under
        // another row's table fails.
        const bool found = std::any_of(own.begin(), own.end(), [&](const ShrinkRow &s) {
            return QString::fromUcs4(&s.target, 1) == target &&
                   QString::fromUtf8(ShrinkTableName(s.table)) == row.at(QStringLiteral("table"));
        });
        EXPECT_TRUE(found) << MjCodeText(mj).toStdString() << " -> " << target.toStdString();
        EXPECT_EQ(QString::fromUtf8(outLines.value(qsizetype(i))), target);
        ++checked;
    }
    // Counts just the glyphs that were changed, so the test can't pass with most of them held or
    // unresolved.
    EXPECT_GT(checked, 25000);
    RecordProperty("changed", checked);
    RecordProperty("held", held);
}

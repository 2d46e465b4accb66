// The composing line's contents and edits, the glyph history's bound, order,
// de-duplication and pinned glyphs, their settings sections read back from a
// real file, and the clipboard's rich-text form.
#include "composeline.h"
#include "composesettings.h"
#include "fixturedb.h"
#include "glyphhistory.h"
#include "richcopy.h"
#include "settings.h"

#include <QMimeData>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace {
// Decodes as UTF-8, so an escape such as \U000E010F becomes the surrogate pair a QString stores
// for it.
QString u(const char *s) { return QString::fromUtf8(s); }
const QString kWata = u("渡");
// The three 邉 constants share the base U+9089 and differ only in what follows it. A comparison or
// a split that overlooks the selector would take them for the same glyph.
const QString kHen = u("邉");
const QString kHenE010F = u("邉\U000E010F");
const QString kHenE0115 = u("邉\U000E0115");
// U+1B017 lies above U+FFFF and takes two QChars, D82C DC17. Code that walks the text QChar by
// QChar instead of by code point fails the tests that use it.
const QString kKaHentaigana = u("\U0001B017");
}

// ---- the line ----

TEST(ComposeLine, SplitsTextIntoGlyphsEachWithItsSelectors)
{
    EXPECT_EQ(SplitIntoGlyphs(kWata + kHenE010F), (QStringList{kWata, kHenE010F}));
    // A base with a standardized and an ideographic selector stays one glyph;
    // a selector with nothing before it stands alone, and so does one after it.
    EXPECT_EQ(SplitIntoGlyphs(u("\U000E0100") + kHen + u("\uFE00\U000E0101")),
              (QStringList{u("\U000E0100"), kHen + u("\uFE00\U000E0101")}));
    EXPECT_EQ(SplitIntoGlyphs(u("\U000E0100\U000E0101")), (QStringList{u("\U000E0100"), u("\U000E0101")}));
    // 𠮟 is a surrogate pair and still counts as one glyph. A blank is a glyph on the line too,
    // although the history refuses to keep it.
    EXPECT_EQ(SplitIntoGlyphs(u("a 𠮟")), (QStringList{u("a"), u(" "), u("𠮟")}));
}

// One edit and the line it must leave behind. The edit may hold expectations of its own on what
// insert, remove or move return, as those values are lost once it is done.
struct LineEditCase {
    const char *name;
    std::function<void(ComposeLine &)> edit;
    QStringList expected;
};
// GoogleTest finds this overload by argument type and prints the name in a failure, not the bytes
// of the struct.
void PrintTo(const LineEditCase &c, std::ostream *os) { *os << c.name; }

class ComposeLineEdit : public ::testing::TestWithParam<LineEditCase> {};
// Each case starts from the same three glyphs, 渡 at 0, 邉 with its selector at 1 and the hentaigana
// at 2, so valid positions for remove and move are 0 to 2, while insert also takes 3.
TEST_P(ComposeLineEdit, GivesTheGlyphsInOrder)
{
    ComposeLine line = ComposeLine::fromText(kWata + kHenE010F + kKaHentaigana);
    GetParam().edit(line);
    EXPECT_EQ(line.glyphs(), GetParam().expected);
    // The text is the glyphs joined with nothing between them, so both views of the line must
    // agree after an edit.
    EXPECT_EQ(line.text(), GetParam().expected.join(QString()));
}
// Positions count glyphs, not characters: "・ab" put in at 1 is split into three glyphs and insert
// returns 3, while position 99 is brought back to the end, 3. The lone selector inserted at 3
// stays an entry of its own, although splitting the joined text afresh would attach it to the
// hentaigana before it.
INSTANTIATE_TEST_SUITE_P(
    Edits, ComposeLineEdit,
    ::testing::Values(
        LineEditCase{"nothing", [](ComposeLine &) {}, {kWata, kHenE010F, kKaHentaigana}},
        LineEditCase{"insert at the start", [](ComposeLine &l) { l.insert(0, kHenE0115); }, {kHenE0115, kWata, kHenE010F, kKaHentaigana}},
        LineEditCase{"insert typed text in the middle", [](ComposeLine &l) { EXPECT_EQ(l.insert(1, u("・ab")), 3); },
                     {kWata, u("・"), u("a"), u("b"), kHenE010F, kKaHentaigana}},
        LineEditCase{"insert past the end goes at the end", [](ComposeLine &l) { l.insert(99, kWata); },
                     {kWata, kHenE010F, kKaHentaigana, kWata}},
        LineEditCase{"remove keeps the selector with its base", [](ComposeLine &l) { EXPECT_TRUE(l.remove(0)); },
                     {kHenE010F, kKaHentaigana}},
        LineEditCase{"remove outside does nothing", [](ComposeLine &l) { EXPECT_FALSE(l.remove(3)); EXPECT_FALSE(l.remove(-1)); },
                     {kWata, kHenE010F, kKaHentaigana}},
        LineEditCase{"move the last to the front", [](ComposeLine &l) { EXPECT_TRUE(l.move(2, 0)); },
                     {kKaHentaigana, kWata, kHenE010F}},
        LineEditCase{"move outside does nothing", [](ComposeLine &l) { EXPECT_FALSE(l.move(1, 3)); },
                     {kWata, kHenE010F, kKaHentaigana}},
        LineEditCase{"a selector inserted after a base makes no new glyph of it",
                     [](ComposeLine &l) { l.insert(3, u("\U000E0100")); },
                     {kWata, kHenE010F, kKaHentaigana, u("\U000E0100")}},
        LineEditCase{"clear", [](ComposeLine &l) { l.clear(); }, {}}),
    [](const auto &info) {
        // GoogleTest accepts only letters, digits and underscores in a parameter name, so "insert
        // at the start" becomes insert_at_the_start. Two names that differ only in blanks or
        // punctuation would collide here.
        QString n = QString::fromUtf8(info.param.name);
        n.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]")), QStringLiteral("_"));
        return n.toStdString();
    });

TEST(ComposeLine, IsBoundedAndSaysHowMuchWentIn)
{
    ComposeLine line;
    // Fills all places but one, so the next insert has two glyphs for a single free place.
    EXPECT_EQ(line.insert(0, QString(ComposeLine::kMaxGlyphs - 1, QLatin1Char('x'))), ComposeLine::kMaxGlyphs - 1);
    // An insert that does not fit is cut, not refused: 渡 takes the last place, the 邉 after it is
    // left out, and the result counts only what went in.
    EXPECT_EQ(line.insert(0, kWata + kHenE010F), 1);
    EXPECT_EQ(line.size(), ComposeLine::kMaxGlyphs);
    EXPECT_EQ(line.glyphs().front(), kWata);
    EXPECT_EQ(line.insert(0, kWata), 0);
}

TEST(ComposeLine, GivesReferencesOfEveryCodePointSelectorsIncluded)
{
    const ComposeLine line = ComposeLine::fromText(kWata + kHenE010F + kKaHentaigana);
    // Four references for three glyphs, since the selector gets one of its own. The hentaigana is
    // written as the one code point 1B017, not as its two surrogates.
    EXPECT_EQ(line.references(), u("&#x6E21;&#x9089;&#xE010F;&#x1B017;"));
    EXPECT_EQ(ComposeLine().references(), QString());
}

// ---- the history ----

struct HistoryCase {
    // Becomes the test's name unchanged, so it must already be made of letters, digits and
    // underscores.
    const char *name;
    int bound;
    QStringList used; // in the order used
    QStringList recent;
};
void PrintTo(const HistoryCase &c, std::ostream *os) { *os << c.name; }

class HistoryOrder : public ::testing::TestWithParam<HistoryCase> {};
// Replays the uses one by one on an empty history, so the expected list shows the effect of order,
// repeats and bound together.
TEST_P(HistoryOrder, KeepsTheMostRecentFirstOnceEachWithinTheBound)
{
    const auto &c = GetParam();
    GlyphHistory h(c.bound);
    for (const QString &g : c.used)
        h.use(g);
    EXPECT_EQ(h.recent(), c.recent);
}
// With a bound of 2, using 渡, 邉, 渡 leaves 渡 before 邉; the next new glyph then pushes out 邉, though
// 渡 was first used earlier. In the last case the refused entries are fewer than would be needed to
// hide one another, so a wrongly kept one would show in the list.
INSTANTIATE_TEST_SUITE_P(
    Uses, HistoryOrder,
    ::testing::Values(
        HistoryCase{"most_recent_first", 5, {kWata, kHen, kKaHentaigana}, {kKaHentaigana, kHen, kWata}},
        HistoryCase{"a_glyph_used_again_moves_to_the_front", 5, {kWata, kHen, kWata}, {kWata, kHen}},
        HistoryCase{"selectors_tell_glyphs_apart", 5, {kHen, kHenE010F, kHenE0115, kHenE010F},
                    {kHenE010F, kHenE0115, kHen}},
        HistoryCase{"the_oldest_falls_off_past_the_bound", 2, {kWata, kHen, kHenE010F}, {kHenE010F, kHen}},
        HistoryCase{"a_glyph_moved_up_is_not_the_one_to_fall_off", 2, {kWata, kHen, kWata, kHenE010F}, {kHenE010F, kWata}},
        HistoryCase{"whitespace_controls_lone_selectors_and_two_glyphs_are_not_kept", 5,
                    {u(" "), u("\n"), u("\u3000"), u("\U000E0100"), kWata + kHen, QString(), kWata}, {kWata}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(GlyphHistory, KeepsTwoHundredByDefault)
{
    GlyphHistory h;
    // Uses 300 different glyphs, offsets 0 to 299, so the first hundred must fall off and offsets
    // 100 to 299 remain.
    for (char32_t cp = 0x4E00; cp < 0x4E00 + 300; ++cp)
        h.use(QString::fromUcs4(&cp, 1));
    // Asserted, not just expected, because front and back below may not be called on an empty
    // list.
    ASSERT_EQ(h.recent().size(), 200);
    EXPECT_EQ(h.recent().front(), QString::fromUcs4(U"\u4F2B", 1)); // 0x4E00 + 299
    EXPECT_EQ(h.recent().back(), QString::fromUcs4(U"\u4E64", 1));  // 0x4E00 + 100
}

TEST(GlyphHistory, APinnedGlyphSurvivesTheBoundAndIsListedFirst)
{
    // Four other glyphs are used after the pinned one with room for three, so both 邉 with E010F
    // and 渡 leave the recent list. Only the pin still holds the former.
    GlyphHistory h(3);
    h.use(kHenE010F);
    h.pin(kHenE010F);
    for (const QString &g : {kWata, kHen, kKaHentaigana, kHenE0115})
        h.use(g);
    EXPECT_FALSE(h.recent().contains(kHenE010F));
    EXPECT_TRUE(h.isPinned(kHenE010F));
    // The pinned glyph comes first, then the three recent ones, newest first: pins take no place
    // from the recent list.
    EXPECT_EQ(h.listed(), (QStringList{kHenE010F, kHenE0115, kKaHentaigana, kHen}));
    // Used again it is listed once, with the pinned ones.
    h.use(kHenE010F);
    // The new use puts the pinned glyph at the front of the recent list and pushes plain 邉 out. As
    // it is listed only among the pinned, three entries remain instead of four.
    EXPECT_EQ(h.listed(), (QStringList{kHenE010F, kHenE0115, kKaHentaigana}));
    h.unpin(kHenE010F);
    // Unpinning does not remove it from the recent list, where it is now the newest, so the
    // listing looks the same but comes from the other list.
    EXPECT_EQ(h.listed(), (QStringList{kHenE010F, kHenE0115, kKaHentaigana}));
    h.pin(kHen + kWata); // two glyphs are not one to keep
    EXPECT_TRUE(h.pinned().isEmpty());
}

TEST(GlyphHistory, RestoredListsLoseDuplicatesAndKeepTheirBound)
{
    GlyphHistory h(2);
    // The stored list is already newest first, so a repeat keeps its first place: 渡, 邉, 渡, 邉 with
    // E010F loses the second 渡, and the bound of 2 then leaves 渡 and 邉. Pinned glyphs pass the
    // same checks, which drop the repeat and the blank.
    h.restore({kWata, kHen, kWata, kHenE010F}, {kHenE0115, kHenE0115, u(" ")});
    EXPECT_EQ(h.recent(), (QStringList{kWata, kHen}));
    EXPECT_EQ(h.pinned(), (QStringList{kHenE0115}));
}

// ---- the settings sections ----

TEST(ComposeSettingsText, WritesEachGlyphAsItsCodePoints)
{
    ComposeSettings s;
    s.line = {kWata, kHenE010F};
    s.recent = {kKaHentaigana};
    const QString text = WriteComposeSettings(QString(), s);
    bool found = false;
    // Blanks separate glyphs and a plus sign joins a selector to its base, so the grouping
    // survives without splitting the text again.
    EXPECT_EQ(ReadProfileString(text, QStringLiteral("ComposeLine"), QStringLiteral("Glyphs"), &found), u("6E21 9089+E010F"));
    EXPECT_EQ(ReadProfileString(text, QStringLiteral("History"), QStringLiteral("Recent"), &found), u("1B017"));
    // The open state was not set above, so this also fixes its default, written as 0.
    EXPECT_EQ(ReadProfileString(text, QStringLiteral("ComposeLine"), QStringLiteral("Open"), &found), u("0"));
}

struct BadValueCase {
    const char *name;
    const char *value;
    QStringList glyphs;
};
void PrintTo(const BadValueCase &c, std::ostream *os) { *os << c.name; }
class ComposeSettingsValue : public ::testing::TestWithParam<BadValueCase> {};
// A bad entry costs only itself: the good ones around it are kept, in their order.
TEST_P(ComposeSettingsValue, ReadsWhatIsACodePointAndDropsTheRest)
{
    EXPECT_EQ(GlyphsFromSetting(u(GetParam().value)), GetParam().glyphs);
}
// 110000 is one past the last code point, 10FFFF, and D800 is half of a surrogate pair. "9089+" is
// dropped whole and not read as a bare 邉, and 0000006E21 is refused for its length although its
// value would be that of 渡, which is why 渡 is expected once.
INSTANTIATE_TEST_SUITE_P(
    Values, ComposeSettingsValue,
    ::testing::Values(BadValueCase{"plain", "6E21 9089+E010F", {kWata, kHenE010F}},
                      BadValueCase{"lower_case_and_extra_blanks", "  6e21   9089+e010f ", {kWata, kHenE010F}},
                      BadValueCase{"not_hex", "6E21 ZZ 9089", {kWata, kHen}},
                      BadValueCase{"beyond_unicode", "110000 6E21", {kWata}},
                      BadValueCase{"a_surrogate", "D800 6E21", {kWata}},
                      BadValueCase{"zero_and_a_broken_selector", "0 9089+ 9089+E010F", {kHenE010F}},
                      BadValueCase{"too_many_digits", "0000006E21 6E21", {kWata}},
                      BadValueCase{"empty", "", {}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(ComposeSettingsFile, RoundTripsANameWithIVSAndAHentaiganaThroughTheFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("glyvant.ini"));
    // A file that holds other sections: they stay.
    ASSERT_TRUE(WriteSettingsText(path, QStringLiteral("[Lookup]\r\nUnihanBaseURL=https://example.org\r\n")));
    // Loaded before it is changed, so that the save below writes back the lookup address found in
    // the file along with the new compose values.
    StoredSettings s = LoadStoredSettings(path);
    s.compose.line = {kWata, kHenE010F, u("・"), kKaHentaigana};
    s.compose.open = true;
    s.compose.recent = {kHenE010F, kKaHentaigana, kWata};
    s.compose.pinned = {kHenE0115};
    ASSERT_TRUE(SaveStoredSettings(path, s));
    // A fresh load, so the comparisons below see what the file holds and not what is still in
    // memory.
    const StoredSettings back = LoadStoredSettings(path);
    EXPECT_EQ(back.compose.line, s.compose.line);
    EXPECT_TRUE(back.compose.open);
    EXPECT_EQ(back.compose.recent, s.compose.recent);
    EXPECT_EQ(back.compose.pinned, s.compose.pinned);
    EXPECT_EQ(back.lookup.UnihanBaseURL, QStringLiteral("https://example.org"));
    EXPECT_EQ(back.window.Text, s.window.Text);
}

TEST(ComposeSettingsFile, HoldsTheLineAndTheHistoryWithinTheirBounds)
{
    QStringList many;
    // The 400 glyphs all differ, so none is lost as a repeat. The number must stay above both
    // bounds, since mid returns the whole list when asked for more than it has and no cut would
    // then be tested.
    for (char32_t cp = 0x4E00; cp < 0x4E00 + 400; ++cp)
        many << QString::fromUcs4(&cp, 1);
    ComposeSettings s;
    s.line = many;
    s.recent = many;
    s.pinned = many;
    const ComposeSettings back = ReadComposeSettings(WriteComposeSettings(QString(), s));
    EXPECT_EQ(back.line, many.mid(0, ComposeLine::kMaxGlyphs));
    EXPECT_EQ(back.recent, many.mid(0, GlyphHistory::kDefaultBound));
    // The pinned list has no bound: all 400 come back.
    EXPECT_EQ(back.pinned, many);
}

// ---- the rich-text form ----

TEST(RichCopy, HtmlNamesTheFontAndJapaneseAndCarriesTheSameCharacters)
{
    const QString text = kWata + kHenE010F + kKaHentaigana;
    const QString html = GlyphTextHtml(text, u("IPAmj明朝"));
    EXPECT_TRUE(html.contains(u("font-family:'IPAmj明朝'"))) << html.toStdString();
    EXPECT_TRUE(html.contains(u("lang=\"ja\""))) << html.toStdString();
    // The capture is greedy and runs to the last closing span, so markup put between the
    // characters would show up in it and fail the comparison.
    const QRegularExpression span(QStringLiteral("<span [^>]*>(.*)</span>"));
    const auto m = span.match(html);
    ASSERT_TRUE(m.hasMatch());
    EXPECT_EQ(m.captured(1), text); // every code point, the selector too
}

TEST(RichCopy, EscapesMarkupAndKeepsPlainTextExactly)
{
    // Has both characters that HTML must escape and a selector that must pass untouched. The plain
    // form has to keep the raw "<b>&" while the rich form carries it escaped.
    const QString text = u("<b>&") + kHenE010F;
    // No clipboard takes the data here, so the test owns it and has to delete it.
    const std::unique_ptr<QMimeData> mime(GlyphClipboardData(text, u("IPAmj明朝")));
    EXPECT_EQ(mime->text(), text);
    ASSERT_TRUE(mime->hasHtml());
    EXPECT_TRUE(mime->html().contains(u("&lt;b&gt;&amp;") + kHenE010F));
    // References are meant to be pasted as typed: no rich form.
    const std::unique_ptr<QMimeData> refs(GlyphClipboardData(u("&#x9089;&#xE010F;"), u("IPAmj明朝")));
    EXPECT_EQ(refs->text(), u("&#x9089;&#xE010F;"));
    EXPECT_FALSE(refs->hasHtml());
    // A family name cannot break out of its quotes.
    EXPECT_FALSE(GlyphTextHtml(kWata, u("A'; color:red")).contains(u("'; color")));
}

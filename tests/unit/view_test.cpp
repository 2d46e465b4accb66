// Rules behind the information panel, the copy message, the zoom, the
// labels and the screen-reader texts, without widgets.
#include "accessibletext.h"
#include "copynotice.h"
#include "fixturedb.h"
#include "infofields.h"
#include "labelstyle.h"
#include "settings.h"
#include "viewsettings.h"
#include "zoom.h"

#include <QMap>
#include <gtest/gtest.h>

namespace {
// Reads the literal as UTF-8, so tests can write kanji and \U escapes for selectors directly. This
// holds only while the compiler encodes narrow string literals as UTF-8.
QString u(const char *s) { return QString::fromUtf8(s); }
}

// -------------------------------------------------------------------- zoom

TEST(Zoom, DefaultSizeKeepsTheDesignedGrids)
{
    // The last argument is the number of columns the grid is designed for, and at the default cell
    // size it must come back unchanged.
    EXPECT_EQ(columnsAt(kGlyphGridZoom, 82, 5), 5);
    EXPECT_EQ(columnsAt(kVariantGridZoom, 44, 5), 5);
    // The font cell follows the zoom but is not the cell size: it is a little larger than 82 in
    // the glyph grid and a little smaller than 44 in the variant grid, so one common ratio would
    // not give both values.
    EXPECT_EQ(fontCellAt(kGlyphGridZoom, 82), 85);
    EXPECT_EQ(fontCellAt(kVariantGridZoom, 44), 43);
    // a step in and a step out come back to the default exactly
    EXPECT_EQ(zoomedCell(kGlyphGridZoom, zoomedCell(kGlyphGridZoom, 82, 1), -1), 82);
    // The way back ends at 44 only if all three steps out were real ones. Had one been held at the
    // smallest size, three steps in would overshoot.
    EXPECT_EQ(zoomedCell(kVariantGridZoom, zoomedCell(kVariantGridZoom, 44, -3), 3), 44);
}

// One row of the zoom table: start at cell pixels, take steps (positive enlarges, negative
// shrinks), land on expect. The name becomes part of the test's name, so it must be unique in the
// table and hold only letters, digits or underscores.
struct ZoomCase {
    const char *name;
    ZoomRule rule;
    int cell, steps, expect;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ZoomCase. Without it a failing row would be shown as raw bytes.
void PrintTo(const ZoomCase &c, std::ostream *os) { *os << c.cell << " by " << c.steps << " -> " << c.expect; }
class ZoomSteps : public ::testing::TestWithParam<ZoomCase> {};
TEST_P(ZoomSteps, LandOnTheLadderWithinBounds)
{
    const auto &c = GetParam();
    EXPECT_EQ(zoomedCell(c.rule, c.cell, c.steps), c.expect);
}
// In the glyph grid 74, 82, 94 and 107 are neighbouring sizes, and 49 and 164 are the ends. A size
// between two rungs moves to the nearest rung in the direction asked: 85 goes in to 94 or out to
// 82. Bounds hold even for zero steps, so 1000 becomes 164 and -5 becomes 49.
INSTANTIATE_TEST_SUITE_P(
    Cases, ZoomSteps,
    ::testing::Values(ZoomCase{"InFromDefault", kGlyphGridZoom, 82, 1, 94},
                      ZoomCase{"OutFromDefault", kGlyphGridZoom, 82, -1, 74},
                      ZoomCase{"TwoStepsAtOnce", kGlyphGridZoom, 82, 2, 107},
                      ZoomCase{"StopsAtLargest", kGlyphGridZoom, 144, 5, 164},
                      ZoomCase{"StaysAtLargest", kGlyphGridZoom, 164, 1, 164},
                      ZoomCase{"StopsAtSmallest", kGlyphGridZoom, 57, -4, 49},
                      ZoomCase{"OffLadderGoesToNextUp", kGlyphGridZoom, 85, 1, 94},
                      ZoomCase{"OffLadderGoesToNextDown", kGlyphGridZoom, 85, -1, 82},
                      ZoomCase{"TooLargeHeldAtBound", kGlyphGridZoom, 1000, 0, 164},
                      ZoomCase{"NegativeHeldAtBound", kGlyphGridZoom, -5, 0, 49},
                      ZoomCase{"VariantGridIn", kVariantGridZoom, 44, 1, 51},
                      ZoomCase{"VariantGridLargest", kVariantGridZoom, 44, 9, 88}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(Zoom, EveryLadderSizeKeepsSquareCellsInsideTheGridWidth)
{
    for (const ZoomRule &rule : {kGlyphGridZoom, kVariantGridZoom}) {
        // The width is fixed by the default layout and does not grow with the zoom; only the
        // number of columns changes. Five columns of 82 pixels make 410: at 94 four columns take
        // 376 and a fifth would need 470, while at 49 eight columns fit in 392.
        const int width = rule.defaultColumns * rule.defaultCell;
        // The walk climbs by zoomedCell itself, so it ends only because a step in from below the
        // largest size makes the cell bigger.
        for (int cell = minimumCell(rule); cell < maximumCell(rule); cell = zoomedCell(rule, cell, 1)) {
            const int columns = columnsAt(rule, cell, rule.defaultColumns);
            EXPECT_LE(columns * cell, width) << cell;
            EXPECT_GT((columns + 1) * cell, width) << cell; // no room left for one more
            // A grid designed for two columns does not gain columns when small cells leave room,
            // unlike the full grid checked above. The next check makes sure that the pair still
            // fits at this size.
            EXPECT_EQ(columnsAt(rule, cell, 2), 2) << cell; // pairs stay pairs
            EXPECT_LE(2 * cell, width) << cell;
        }
    }
    EXPECT_GE(maximumCell(kGlyphGridZoom), 160); // large enough to compare two variants
}

TEST(Zoom, WheelNotchesAndTouchpadUnitsBecomeSteps)
{
    // One object serves the whole test because it carries the units left over from call to call;
    // the order of the calls below is part of the test. A full step is 120 units.
    WheelZoom wheel;
    EXPECT_EQ(wheel.steps(120), 1);
    EXPECT_EQ(wheel.steps(240), 2);
    EXPECT_EQ(wheel.steps(-120), -1);
    EXPECT_EQ(wheel.steps(40), 0); // a touchpad's small units add up
    EXPECT_EQ(wheel.steps(40), 0);
    EXPECT_EQ(wheel.steps(40), 1);
    EXPECT_EQ(wheel.steps(100), 0);
    EXPECT_EQ(wheel.steps(-30), 0); // a turn back forgets what was pending
    // The -30 before and this -90 make -120, one step out. Had the pending 100 been kept, the sum
    // would be 100 - 30 - 90 = -20 and no step would come.
    EXPECT_EQ(wheel.steps(-90), -1);
}

// ----------------------------------------------------- screen-reader texts

struct NameCase {
    // One glyph and the name it must get. The text in glyph and the numbers in base and selector
    // are filled in separately, so a row has to keep them in agreement. An empty mjCode or label
    // and a selector of 0 mean that the glyph has none.
    const char *name, *glyph, *mjCode;
    char32_t base, selector;
    int strokes; // not known when 0
    const char *label, *expect;
};
void PrintTo(const NameCase &c, std::ostream *os) { *os << c.expect; }
class AccessibleName : public ::testing::TestWithParam<NameCase> {};
TEST_P(AccessibleName, TellsTheGlyphByItsCodes)
{
    const auto &c = GetParam();
    GlyphEntry e;
    e.glyph = u(c.glyph);
    e.mjCode = u(c.mjCode);
    e.base = c.base;
    e.selector = c.selector;
    // With 0 the entry keeps its initial state instead of storing a count of zero, and the
    // expected name then has no 画 part.
    if (c.strokes)
        e.strokes = c.strokes;
    EXPECT_EQ(glyphAccessibleName(glyphFacts(e, u(c.label))), u(c.expect));
}
// The parts come in a fixed order, joined by single spaces: MJ code, base code, selector code,
// character, strokes, label. A missing part takes its space with it, so the 欄 row starts at U+6B04
// and a cell with nothing in it gives an empty name.
INSTANTIATE_TEST_SUITE_P(
    Cases, AccessibleName,
    ::testing::Values(
        NameCase{"IdeographicVariationSequence", "邉\U000E0110", "MJ060248", 0x9089, 0xE0110, 18, "",
                 "MJ060248 U+9089 U+E0110 邉 18画"},
        NameCase{"WithLabel", "学", "MJ010390", 0x5B66, 0, 8, "常用漢字", "MJ010390 U+5B66 学 8画 常用漢字"},
        NameCase{"OutsideTheBasicPlane", "𠮟", "MJ057496", 0x20B9F, 0, 5, "", "MJ057496 U+20B9F 𠮟 5画"},
        NameCase{"StandardizedVariant", "欄\uFE00", "", 0x6B04, 0xFE00, 0, "", "U+6B04 U+FE00 欄"},
        NameCase{"RadicalEntryHasNoMJCode", "木", "", 0x6728, 0, 4, "", "U+6728 木 4画"},
        NameCase{"Hentaigana", "\U0001B002", "MJ090001", 0x1B002, 0, 0, "変体仮名",
                 "MJ090001 U+1B002 \U0001B002 変体仮名"},
        NameCase{"EmptyCell", "", "", 0, 0, 0, "", ""}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(AccessibleName, SixteenGlyphsOfOneCharacterAreSixteenNames)
{
    QStringList names;
    // Sixteen selectors, E0100 to E010F, on the same base. No MJ code or label is given, so only
    // the selector's code can tell the names apart.
    for (char32_t vs = 0xE0100; vs < 0xE0110; ++vs) {
        // The length of 1 is needed because vs is a single value with no terminator after it. The
        // selector lies outside the basic plane and becomes a surrogate pair in the QString.
        const QString glyph = u("邉") + QString::fromUcs4(&vs, 1);
        names << glyphAccessibleName(recordFacts(glyph, QString()));
    }
    // Equal names collapse into one here, so a count of 16 afterwards proves that no two were the
    // same.
    names.removeDuplicates();
    EXPECT_EQ(names.size(), 16);
}

// ------------------------------------------------------------------ labels

TEST(LabelColour, ReadableOnPlainCellsSelectionAndDarkPalette)
{
    struct Case {
        const char *name;
        QColor base, text, highlight, highlightedText;
    };
    const Case cases[] = {
        {"Light", Qt::white, Qt::black, QColor(0x30, 0x8C, 0xC6), Qt::white},
        {"Dark", QColor(0x2A, 0x2A, 0x2A), QColor(0xEE, 0xEE, 0xEE), QColor(0x2A, 0x82, 0xDA), Qt::white},
        {"DarkWithDarkSelection", QColor(0x1E, 0x1E, 0x1E), Qt::white, QColor(0x26, 0x4F, 0x78), Qt::white},
        {"BlueSelection", Qt::white, Qt::black, QColor(0, 0, 0xC0), Qt::white},
    };
    for (const Case &c : cases) {
        QPalette pal;
        pal.setColor(QPalette::Base, c.base);
        pal.setColor(QPalette::Text, c.text);
        pal.setColor(QPalette::Highlight, c.highlight);
        pal.setColor(QPalette::HighlightedText, c.highlightedText);
        // The flag of glyphLabelColor tells whether the cell is selected, and each colour is
        // measured against the background it is drawn on: Base here, Highlight below. The limit
        // for the selection is the lower of 4.5 and what the palette's own text reaches: where
        // that text has only 3, the label needs only 3.
        const double plain = contrastRatio(glyphLabelColor(pal, false), c.base);
        const double selected = contrastRatio(glyphLabelColor(pal, true), c.highlight);
        EXPECT_GE(plain, 4.5) << c.name;
        // never worse than the palette's own text on the selection
        EXPECT_GE(selected, std::min(4.5, contrastRatio(c.highlightedText, c.highlight))) << c.name;
    }
    QPalette light;
    light.setColor(QPalette::Base, Qt::white);
    EXPECT_EQ(glyphLabelColor(light, false), QColor(0, 0, 255)); // blue where blue reads
}

// ------------------------------------------------------------ copy message

struct NoticeCase {
    // The copied text and target, then the three parts expected of the message. For text made of
    // character references glyphs is empty and the references stand in codes.
    const char *name, *text;
    CopyTarget target;
    const char *glyphs, *codes, *where;
};
void PrintTo(const NoticeCase &c, std::ostream *os) { *os << c.text; }
class Notice : public ::testing::TestWithParam<NoticeCase> {};
TEST_P(Notice, SaysWhatWentWhere)
{
    const auto &c = GetParam();
    const CopyNotice n = copyNotice(u(c.text), c.target);
    EXPECT_EQ(n.glyphs, u(c.glyphs));
    EXPECT_EQ(n.codes, u(c.codes));
    EXPECT_EQ(n.where, u(c.where));
}
// A single glyph is shown with its codes, several with their number: 邉 and 邉 with a selector each
// plus 辻 are five code points but 3 文字. Ten characters are cut to eight and an ellipsis while the
// count stays 10. The long references are cut after a whole one, keeping 8+9+8+9+8 = 42
// characters.
INSTANTIATE_TEST_SUITE_P(
    Cases, Notice,
    ::testing::Values(
        NoticeCase{"GlyphWithSelector", "邉\U000E0110", CopyTarget::Clipboard, "邉\U000E0110", "U+9089 U+E0110",
                   "クリップボードにコピーしました"},
        NoticeCase{"BaseCharacter", "邉", CopyTarget::PreviousWindow, "邉", "U+9089", "前のウィンドウに貼り付けました"},
        NoticeCase{"References", "&#x9089;&#xE0110;", CopyTarget::Clipboard, "", "&#x9089;&#xE0110;",
                   "クリップボードにコピーしました"},
        NoticeCase{"SeveralGlyphsAreCounted", "邉\U000E0100邉\U000E0101辻", CopyTarget::Clipboard,
                   "邉\U000E0100邉\U000E0101辻", "3 文字", "クリップボードにコピーしました"},
        NoticeCase{"ManyGlyphsAreCut", "一二三四五六七八九十", CopyTarget::Clipboard, "一二三四五六七八…", "10 文字",
                   "クリップボードにコピーしました"},
        NoticeCase{"LongReferencesAreCut",
                   "&#x9089;&#xE0100;&#x9089;&#xE0101;&#x9089;&#xE0102;&#x9089;&#xE0103;", CopyTarget::Clipboard,
                   "", "&#x9089;&#xE0100;&#x9089;&#xE0101;&#x9089;…",
                   "クリップボードにコピーしました"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(Notice, SentenceForScreenReaders)
{
    EXPECT_EQ(copyNotice(u("邉\U000E0110"), CopyTarget::Clipboard).sentence(),
              u("邉\U000E0110 U+9089 U+E0110 をクリップボードにコピーしました"));
    // Both selectors stay with the base before them, so three code points make one glyph and x the
    // second. A selector split off by itself would raise the count shown in the message.
    EXPECT_EQ(splitGlyphs(u("葛\U000E0100\U000E0101x")), (QStringList{u("葛\U000E0100\U000E0101"), u("x")}));
}

// ------------------------------------------------------- information lines

namespace {
// Gives up the order of the fields for lookup by key; of two fields with one key the later would
// win. The maps are held const by the tests, so asking for an absent key yields an empty string
// and adds nothing.
QMap<QString, QString> byKey(const std::vector<InfoField> &fields)
{
    QMap<QString, QString> out;
    for (const InfoField &f : fields)
        out.insert(f.key, f.value);
    return out;
}
}

TEST(InfoFields, ValuesWithoutContentAreLeftOut)
{
    GlyphInfo g;
    g.mjCode = QStringLiteral("MJ060248");
    g.glyph = u("邉\U000E0110");
    g.codePoint = QStringLiteral("U+9089");
    g.selector = QStringLiteral("E0110");
    g.juki = QStringLiteral("J+BD69");
    g.totalStrokes = 18;
    g.readings = QStringList{u("ヘン"), u("あたり")};
    // Each radical has its number, its character, the strokes beside it if known, and whether the
    // record is filed under it. With nullopt the 内画数 part is left out, as for 木.
    g.radicals = {{162, u("辵"), 15, true}, {75, u("木"), std::nullopt, false}};
    g.familySize = 16;
    g.version = QStringLiteral("1");
    const auto fields = infoFields(g);
    QStringList keys;
    for (const InfoField &f : fields) {
        keys << f.key;
        EXPECT_FALSE(f.value.isEmpty()) << f.key.toStdString();
    }
    // Compares the order as well as the set of keys. The glyph is filled in above but gets no line
    // of its own.
    EXPECT_EQ(keys, (QStringList{"mjCode", "codePoint", "selector", "juki", "radicals", "totalStrokes", "readings",
                                 "familySize", "version"}));
    const auto v = byKey(fields);
    // The selector is stored as bare digits and gets its U+ here, whereas codePoint already
    // carries the prefix.
    EXPECT_EQ(v["selector"], QStringLiteral("U+E0110"));
    EXPECT_EQ(v["readings"], u("ヘン・あたり"));
    // every radical, MJ's order, the one the record is filed under marked
    EXPECT_EQ(v["radicals"], u("辵 (162)　内画数 15　[部首索引]\n木 (75)"));
    // Each field must take exactly one line of the text. The radicals value holds a line break,
    // which has to become " / "; left in, it would make ten lines of nine fields.
    EXPECT_EQ(infoFieldsText(fields).split(QLatin1Char('\n')).size(), fields.size());
    EXPECT_TRUE(infoFieldsText(fields).contains(u("部首\t辵 (162)　内画数 15　[部首索引] / 木 (75)")));
}

TEST(InfoFields, CompatibilityFormsPartnersAndHentaigana)
{
    GlyphInfo g;
    g.mjCode = QStringLiteral("MJ030183");
    g.codePoint = QStringLiteral("U+6B04");
    g.compatibilityIdeograph = u("\uF91D");
    g.standardizedVariant = u("欄\uFE00");
    g.partners = {{FormPartner::Role::OldForm, u("學")}, {FormPartner::Role::NewForm, u("学")}};
    // A component that occurs once is written alone; only a higher count is added, so 丨 with 3
    // becomes 丨×3.
    g.components = {{u("木"), 1}, {u("門"), 1}, {u("丨"), 3}};
    const auto v = byKey(infoFields(g));
    EXPECT_EQ(v["compatibility"], u("\uF91D (U+F91D)"));
    EXPECT_EQ(v["svs"], u("欄\uFE00 (U+6B04 U+FE00)"));
    EXPECT_EQ(v["partners"], u("旧字体 學 (U+5B78)\n新字体 学 (U+5B66)"));
    EXPECT_EQ(v["components"], u("木 門 丨×3"));

    GlyphInfo h;
    h.mjCode = QStringLiteral("MJ090001");
    h.hentaigana = true;
    h.codePoint = QStringLiteral("U+1B002");
    h.kanaSource = u("安");
    h.soundValues = QStringList{u("あ")};
    const auto hv = byKey(infoFields(h));
    EXPECT_EQ(hv["kanaSource"], u("安 (U+5B89)"));
    EXPECT_EQ(hv["soundValues"], u("あ"));
    EXPECT_FALSE(hv.contains("readings"));
    // familySize is not set on h, so its initial value has to count as no content.
    EXPECT_FALSE(hv.contains("familySize"));
}

// ------------------------------------------------- sections of the settings

TEST(ViewSettings, OwnSectionsRoundTripAndLeaveMainFormAlone)
{
    const QString before = QStringLiteral("[MainForm]\r\nLeft=10\r\nTop=20\r\nHeight=554\r\nText=9089\r\n");
    // The second write works on the result of the first, so the reads below also show that writing
    // one section leaves the other intact.
    QString content = WritePanelSettings(before, {true, {420, 640}});
    content = WriteZoomSettings(content, {123, 57});
    EXPECT_TRUE(content.startsWith(before)); // the four keys as they were
    const PanelSettings p = ReadPanelSettings(content);
    EXPECT_TRUE(p.open);
    EXPECT_EQ(p.size, QSize(420, 640));
    const ZoomSettings z = ReadZoomSettings(content);
    EXPECT_EQ(z.glyphCell, 123);
    EXPECT_EQ(z.variantCell, 57);
    bool found = false;
    // Read by section and key rather than through ReadZoomSettings: a round trip alone would still
    // pass if reader and writer both changed a name, and settings already saved would then be
    // lost.
    EXPECT_EQ(ReadProfileString(content, QStringLiteral("Zoom"), QStringLiteral("GlyphCellSize"), &found),
              QStringLiteral("123"));
    EXPECT_EQ(ReadProfileString(content, QStringLiteral("InfoPanel"), QStringLiteral("Open"), &found), QStringLiteral("1"));
}

TEST(ViewSettings, MissingAndBadValuesGiveDefaultsOrBounds)
{
    const PanelSettings none = ReadPanelSettings(QString());
    EXPECT_FALSE(none.open);
    EXPECT_EQ(none.size, QSize(380, 600));
    const ZoomSettings noZoom = ReadZoomSettings(QString());
    EXPECT_EQ(noZoom.glyphCell, 82);
    EXPECT_EQ(noZoom.variantCell, 44);

    // A number out of range is held at the nearest bound, and text that gives no usable number
    // falls back to the default. So -3 becomes 200, while 99999999999, too large for a 32-bit int,
    // becomes 600 and not the largest height. $400 is read as hexadecimal, 1024.
    const QString bad = QStringLiteral("[InfoPanel]\nOpen=yes\nPanelWidth=-3\nPanelHeight=99999999999\n"
                                       "[Zoom]\nGlyphCellSize=$400\nVariantCellSize=abc\n");
    const PanelSettings p = ReadPanelSettings(bad);
    EXPECT_FALSE(p.open);
    EXPECT_EQ(p.size.width(), 200);    // held at the smallest window
    EXPECT_EQ(p.size.height(), 600);   // not a number a window can take: the default
    const ZoomSettings z = ReadZoomSettings(bad);
    EXPECT_EQ(z.glyphCell, maximumCell(kGlyphGridZoom)); // 0x400 px held at the largest size
    EXPECT_EQ(z.variantCell, 44);
}

TEST(ViewSettings, TheDesktopsRestoreTokenIsKeptBesideTheWindowsKeysAndOnlyAsAPlainWord)
{
    const QString before = QStringLiteral("[MainForm]\r\nLeft=10\r\nTop=20\r\nHeight=554\r\nText=9089\r\n");
    const QString content = WriteRestoreToken(before, QStringLiteral("4a1b-77c2"));
    EXPECT_TRUE(content.startsWith(before));
    EXPECT_EQ(ReadRestoreToken(content), QStringLiteral("4a1b-77c2"));
    // A newer token replaces the one used (the desktop's tokens serve once).
    EXPECT_EQ(ReadRestoreToken(WriteRestoreToken(content, QStringLiteral("9f00"))), QStringLiteral("9f00"));
    // Settings without a token give an empty string; QString compares null and empty as equal, so
    // either would pass.
    EXPECT_EQ(ReadRestoreToken(before), QString());
    // These are read straight from the text, as after an edit by hand, so the reader itself has to
    // refuse a space or a character outside ASCII.
    for (const char *bad : {"[RemoteDesktop]\nRestoreToken=two words\n", "[RemoteDesktop]\nRestoreToken=邉\n"})
        EXPECT_EQ(ReadRestoreToken(QString::fromUtf8(bad)), QString()) << bad;
    // Goes through both writer and reader, so it holds whichever of them refuses the 1000
    // characters.
    EXPECT_EQ(ReadRestoreToken(WriteRestoreToken(before, QString(1000, QLatin1Char('a')))), QString()) << "too long to be one";
}

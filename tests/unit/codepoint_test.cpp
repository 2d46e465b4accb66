/*
 * Pins the conversions between code point lists and UTF-16 text, along with the hexadecimal and
 * integer forms of a code. Lists end with a zero element that text does not have, so one direction
 * drops it and the other adds it. Texts are compared as raw 16-bit units, which lets the tables
 * state surrogates, embedded zeros and malformed input exactly. The round trip then joins both
 * directions on well-formed text.
 */
#include "codepoint.h"

#include <gtest/gtest.h>

namespace {
// Plain numbers make a lone surrogate or an embedded zero visible in a failure, where printed text
// would hide it.
std::vector<char16_t> units(const QString &s)
{
    std::vector<char16_t> u;
    for (QChar c : s)
        u.push_back(c.unicode());
    return u;
}
QString fromUnits(std::initializer_list<char16_t> u)
{
    QString s;
    for (char16_t c : u)
        s.append(QChar(c));
    return s;
}
}

// Each range is tested on both sides of its limits; 0xDC00 ends the high range and starts the low
// one.
TEST(Surrogates, Ranges)
{
    EXPECT_FALSE(IsHighSurrogate(0xD7FF));
    EXPECT_TRUE(IsHighSurrogate(0xD800));
    EXPECT_TRUE(IsHighSurrogate(0xDBFF));
    EXPECT_FALSE(IsHighSurrogate(0xDC00));
    EXPECT_TRUE(IsLowSurrogate(0xDC00));
    EXPECT_TRUE(IsLowSurrogate(0xDFFF));
    EXPECT_FALSE(IsLowSurrogate(0xE000));
}

struct ToTextCase {
    const char *name;
    CodePoints in;
    std::vector<char16_t> out;
};
void PrintTo(const ToTextCase &c, std::ostream *os) { *os << c.name << " (" << c.in.size() << " code points)"; }
class UCS4ToTextTable : public ::testing::TestWithParam<ToTextCase> {};
TEST_P(UCS4ToTextTable, Units) { EXPECT_EQ(units(UCS4ToText(GetParam().in)), GetParam().out); }
// 0x20B9F less 0x10000 is 0x10B9F; its upper bits 0x42 give 0xD842 and its low ten bits 0x39F give
// 0xDF9F. A zero in first place yields empty text, a later one is kept. Values above 0x10FFFF give
// odd units but must not crash: 0x110000 carries into the high half, which becomes 0xDC00.
INSTANTIATE_TEST_SUITE_P(Cases, UCS4ToTextTable,
    ::testing::Values(
        ToTextCase{"Empty", {}, {}},
        ToTextCase{"OnlyTheFinalZero", {0}, {}},
        ToTextCase{"FirstElementZero", {0, 0x41}, {}},
        ToTextCase{"InnerZeroKept", {0x41, 0, 0x42, 0}, {0x41, 0x0000, 0x42}},
        ToTextCase{"NoFinalZero", {0x41, 0x42}, {0x41, 0x42}},
        ToTextCase{"FirstBeyondBmp", {0x20000, 0}, {0xD840, 0xDC00}},
        ToTextCase{"GlyphWithSelector", {0x20B9F, 0xE0100, 0}, {0xD842, 0xDF9F, 0xDB40, 0xDD00}},
        ToTextCase{"LoneSurrogateValue", {0xD800, 0}, {0xD800}},
        ToTextCase{"Last", {0x10FFFF, 0}, {0xDBFF, 0xDFFF}},
        ToTextCase{"Above10FFFFNoCrash", {0x110000, 0}, {0xDC00, 0xDC00}},
        ToTextCase{"Largest", {0xFFFFFFFF, 0}, {char16_t((0xD800 | ((0xFFFFFFFFu - 0x10000) >> 10)) & 0xFFFF), 0xDFFF}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(CodePointToText, Edges)
{
    EXPECT_EQ(units(CodePointToText(0x20000)), (std::vector<char16_t>{0xD840, 0xDC00}));
    EXPECT_EQ(units(CodePointToText(0x3042)), (std::vector<char16_t>{0x3042}));
    EXPECT_TRUE(CodePointToText(0).isEmpty());
}

struct ToUcs4Case {
    const char *name;
    std::vector<char16_t> in;
    CodePoints out;
};
void PrintTo(const ToUcs4Case &c, std::ostream *os) { *os << c.name << " (" << c.in.size() << " units)"; }
class TextToUCS4Table : public ::testing::TestWithParam<ToUcs4Case> {};
TEST_P(TextToUCS4Table, Elements)
{
    QString s;
    for (char16_t c : GetParam().in)
        s.append(QChar(c));
    EXPECT_EQ(TextToUCS4(s), GetParam().out);
}
// Empty text gives an empty list without the final zero, yet a dropped lone surrogate still leaves
// {0}. In the high, high, low row the second high unit replaces the first, and 0xD801 with 0xDC00
// gives 0x10400.
INSTANTIATE_TEST_SUITE_P(Cases, TextToUCS4Table,
    ::testing::Values(
        ToUcs4Case{"Empty", {}, {}},
        ToUcs4Case{"OneCharacter", {0x9089}, {0x9089, 0}},
        ToUcs4Case{"SurrogatePairs", {0xD842, 0xDF9F, 0xDB40, 0xDD00}, {0x20B9F, 0xE0100, 0}},
        ToUcs4Case{"LoneHighDropped", {0xD800}, {0}},
        ToUcs4Case{"HighHighLow", {0xD800, 0xD801, 0xDC00}, {0x10400, 0}},
        ToUcs4Case{"LoneLowSkipped", {0xDC00, 0x41}, {0x41, 0}},
        ToUcs4Case{"InnerZeroKept", {0x41, 0x0000, 0x42}, {0x41, 0, 0x42, 0}}),
    [](const auto &info) { return std::string(info.param.name); });

// Holds only for properly paired surrogates, because unpaired ones are dropped on the way to code
// points.
TEST(RoundTrip, TextThroughCodePoints)
{
    const QString s = fromUnits({0x9089, 0xDB40, 0xDD0F, 0xD842, 0xDF9F, 0x41});
    EXPECT_EQ(UCS4ToText(TextToUCS4(s)), s);
}

// Four digits are a minimum reached by padding with zeros, not a limit, so 0x20000 keeps all five.
TEST(HexCode, AtLeastFourUpperDigits)
{
    EXPECT_EQ(HexCode(0xA9), QStringLiteral("00A9"));
    EXPECT_EQ(HexCode(0x4e00), QStringLiteral("4E00"));
    EXPECT_EQ(HexCode(0x20000), QStringLiteral("20000"));
    EXPECT_EQ(HexCode(0), QStringLiteral("0000"));
}

// Both $ and 0x mark hexadecimal in either letter case, so 0x300 is 768, while bare digits are
// decimal and may carry a minus sign.
TEST(ParseInteger, DollarAndHexForms)
{
    EXPECT_EQ(ParseInteger(QStringLiteral("$0")), 0);
    EXPECT_EQ(ParseInteger(QStringLiteral("$8FBB")), 0x8FBB);
    EXPECT_EQ(ParseInteger(QStringLiteral("$e0100")), 0xE0100);
    EXPECT_EQ(ParseInteger(QStringLiteral("0x300")), 768);
    EXPECT_EQ(ParseInteger(QStringLiteral("0X300")), 768);
    EXPECT_EQ(ParseInteger(QStringLiteral("554")), 554);
    EXPECT_EQ(ParseInteger(QStringLiteral("-20")), -20);
    // The whole text must be a number: a bare prefix, trailing letters, a leading space and
    // full-width digits all give no value, which stays distinct from a valid 0.
    for (const char *bad : {"", "$", "abc", "12a", "$xyz", "0x", " 5", "１２"})
        EXPECT_FALSE(ParseInteger(QString::fromUtf8(bad)).has_value()) << bad;
    // letters beyond ASCII whose low byte is a hexadecimal digit, checked
    // by range before any character-class table is looked at
    for (const char *bad : {"$\u0141", "$\u0161", "0x\u0130", "$\uFF21", "$\uFF10", "$\u0661", "$A\u3041"})
        EXPECT_FALSE(ParseInteger(QString::fromUtf8(bad)).has_value()) << bad;
}

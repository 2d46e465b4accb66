/*
 * Ties an input and the keys held to the outcome expected of it: its kind, the listed codes, the
 * text left in the box and the record moved to. The rows live in one vector that SearchCases()
 * fills on its first call and then hands out by reference. SearchCaseName and PrintTo turn a row
 * into the test's name and its text in failure messages. The expected codes are those of the
 * fixture rows, so a change to the fixtures has to be followed here.
 */
#pragma once
// The search table: inputs by modifier state on the fixtures schema.sql,
// browse.sql and search.sql, built to show each branch. Run on the search
// alone (unit) and through the main window (widgets).
#include "fixturedb.h"
#include "search.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

struct SearchCase {
    // Used as the test's name by SearchCaseName, so it must be unique in the table and hold only
    // letters, digits or underscores, as gtest requires.
    const char *name;
    const char *input;
    Qt::KeyboardModifiers held;
    SearchOutcome::Kind kind;
    // In the form ListedCodes gives, so an entry without an MJ code stands as its code point. An
    // empty list fits two kinds: Shift with 12 is still a Radicals outcome although no radical
    // matches.
    QStringList listed;            // codes of the listed entries, in order
    // Codes come back in a normal form: u+9089 and its full-width spelling both become U+9089, and
    // mj028001 becomes MJ028001.
    const char *box;               // the search box afterwards
    // The Empty, Radicals and Hentaigana rows leave this out, so null stands for a record list
    // that stays where it was.
    const char *current = nullptr; // the record list's record, when it moves
};

inline void PrintTo(const SearchCase &c, std::ostream *os)
{
    *os << c.name << ": \"" << c.input << "\" with " << KeysText(c.held);
}

inline const std::vector<SearchCase> &SearchCases()
{
    using K = SearchOutcome::Kind;
    const Qt::KeyboardModifiers None{}, Shift = Qt::ShiftModifier, Ctrl = Qt::ControlModifier, Both = Shift | Ctrl;
    // The whole family is listed whichever member was typed; only the current record differs.
    // MJ028001 and the selector E0110 lead to MJ028001, while the bare code point and the unknown
    // selector E0100 lead to MJ028000.
    const QStringList bian{"MJ028000", "MJ028001", "MJ028002"};
    // The same text changes meaning with the keys. With Ctrl, き lists the four records also found
    // for 木, but with no keys or with both it lists only MJ014000. A number after a radical
    // narrows its records by stroke count: 木12 gives MJ014002 and MJ014003.
    static const std::vector<SearchCase> cases{
        // code points, MJ codes, glyphs
        {"Digits", "9089", None, K::Family, bian, "9089", "MJ028000"},
        {"LowerUPlus", "u+9089", None, K::Family, bian, "U+9089", "MJ028000"},
        {"FullWidth", "ｕ＋９０８９", None, K::Family, bian, "U+9089", "MJ028000"},
        {"MJCode", "MJ028001", None, K::Family, bian, "MJ028001", "MJ028001"},
        {"LowerMJCode", "mj028001", None, K::Family, bian, "MJ028001", "MJ028001"},
        {"GlyphTextBeforeCode", "4E00", None, K::Family, {"MJ099001"}, "4E00", "MJ099001"},
        {"GlyphWithSelector", "邉\U000E0110", None, K::Family, bian, "邉\U000E0110", "MJ028001"},
        {"GlyphWithUnknownSelector", "邉\U000E0100", None, K::Family, bian, "邉\U000E0100", "MJ028000"},
        {"GlyphAndOtherCharacter", "邉X", None, K::Empty, {}, "邉X"},
        {"BeyondBmp", "𠮟", None, K::Family, {"MJ057000"}, "𠮟", "MJ057000"},
        // stroke counts
        {"StrokeCount", "12", None, K::ResultList, {"MJ014002", "MJ014003"}, "12", "MJ014002"},
        {"UPlusMJ12", "U+MJ12", None, K::ResultList, {"MJ014002", "MJ014003"}, "U+MJ12", "MJ014002"},
        {"Above64IsAReading", "65", None, K::Empty, {}, "65"},
        {"ZeroIsNoStrokeCount", "0", None, K::Empty, {}, "0"},
        {"StrokeCountCtrl", "12", Ctrl, K::ResultList, {"MJ014002", "MJ014003"}, "12", "MJ014002"},
        {"StrokeCountBoth", "12", Both, K::ResultList, {"MJ014002", "MJ014003"}, "12", "MJ014002"},
        // radicals
        {"RadicalsOfStrokeCount", "12", Shift, K::Radicals, {}, "12"},
        {"EveryRadical", "0", Shift, K::Radicals,
         {"U+4E00", "U+6C35", "U+961D", "U+961D", "U+6728", "U+6C34", "U+6C3A", "U+9091", "U+961C", "U+90CE"}, "0"},
        {"FormsOfARadical", "木", Shift, K::Radicals, {"U+6728"}, "木"},
        {"Radicals163And170", "郎", Shift, K::Radicals, {"U+961D", "U+9091", "U+90CE", "U+961D", "U+961C"}, "郎"},
        {"RadicalByName", "き", Shift, K::Radicals, {"U+6728"}, "き"},
        {"RadicalByNameNone", "ほげ", Shift, K::Radicals, {}, "ほげ"},
        {"NoRadicalShift", "X", Shift, K::Empty, {}, "X"},
        // Ctrl: records of a radical, readings with radical names
        {"RecordsOfRadical", "木", Ctrl, K::ResultList, {"MJ014000", "MJ014001", "MJ014002", "MJ014003"}, "木", "MJ014000"},
        {"RadicalAndFourStrokes", "木4", Ctrl, K::ResultList, {"MJ014000"}, "木4", "MJ014000"},
        {"RadicalAndStrokes", "木12", Ctrl, K::ResultList, {"MJ014002", "MJ014003"}, "木12", "MJ014002"},
        {"RadicalAndZero", "木0", Ctrl, K::Empty, {}, "木0"},
        {"RadicalAndNotANumber", "木12画", Ctrl, K::Empty, {}, "木12画"},
        {"NoRadicalCtrl", "X", Ctrl, K::Empty, {}, "X"},
        {"ReadingOrRadicalName", "き", Ctrl, K::ResultList, {"MJ014000", "MJ014001", "MJ014002", "MJ014003"}, "き",
         "MJ014000"},
        {"ReadingWithStrokes", "き4", Ctrl, K::ResultList, {"MJ014000"}, "き4", "MJ014000"},
        // readings
        {"Reading", "き", None, K::ResultList, {"MJ014000"}, "き", "MJ014000"},
        {"ReadingBoth", "き", Both, K::ResultList, {"MJ014000"}, "き", "MJ014000"},
        {"ReadingWildcard", "ま_ぶ", None, K::ResultList, {"MJ006930", "MJ006931", "MJ006950", "MJ006951"}, "ま_ぶ",
         "MJ006930"},
        // hentaigana, whatever the keys
        {"HentaiganaGlyph", "𛀗", Both, K::Hentaigana, {"MJ090023", "U+304B"}, "𛀗"},
        {"HentaiganaCode", "u+1b017", Ctrl, K::Hentaigana, {"MJ090023", "U+304B"}, "U+1B017"},
        {"HentaiganaMJCode", "MJ090024", Shift, K::Hentaigana, {"MJ090024", "U+304B"}, "MJ090024"},
        // keys that are empty once U+ and MJ are gone
        {"OnlyUPlus", "U+", None, K::Empty, {}, "U+"},
        {"OnlyUPlusMJ", "u+mj", None, K::Empty, {}, "U+MJ"},
    };
    return cases;
}

inline std::string SearchCaseName(const ::testing::TestParamInfo<SearchCase> &info) { return info.param.name; }

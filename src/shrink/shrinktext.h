#pragma once
// Reducing a whole text to what a receiving system can hold, on the
// authority of the MJ shrink map: each character the set holds stays, each
// other one becomes the target of the first table that offers one the set
// holds, or stays as it was and is reported as unresolved.
#include "shrinkrow.h"
#include "targetset.h"

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// Why a character stays as it was.
enum class Unresolved {
    NoGlyph,                   // no MJ glyph stands for it
    NoRow,                     // its glyph has no row in the map
    NoTargetInTables,          // no row of the chosen tables has a target the set holds
    LoneSelector,              // a variation selector with no character before it
    SelectorAfterNonIdeograph, // a variation selector after a character that is no ideograph
    UnknownSequence,           // an ideograph MJ knows, with a selector none of its glyphs has
};

// One changed or unresolved character of the text.
struct ShrinkReportRow {
    int line = 1;   // from 1
    int column = 1; // in code points, from 1
    char32_t base = 0;     // the character as the text has it
    char32_t selector = 0; // and its variation selector; 0 for none
    uint32_t mj = 0; // its glyph's MJ number; 0 for none
    std::optional<ShrinkRow> chosen;
    std::vector<ShrinkRow> others; // the chosen table's other rows the set holds
    std::optional<Unresolved> unresolved;
};

struct ShrinkResult {
    std::string text; // UTF-8
    std::vector<ShrinkReportRow> rows;
    // Whether every character could be held.
    bool complete() const;
};

// Where the input stops being UTF-8.
struct InvalidUtf8 {
    size_t offset = 0; // in bytes, from 0
    int line = 1;
};

// The text reduced with the tables in the order given. A byte-order mark
// at the start is kept as it is and not reported.
std::variant<ShrinkResult, InvalidUtf8> ShrinkText(std::string_view utf8, const ShrinkIndex &index,
                                                  const TargetSet &target, const std::vector<ShrinkTable> &tables);

// The report as tab-separated values with a header line, one row per line.
std::string ReportTsv(const ShrinkResult &result);

// The tables of a comma-separated list of names (jis, 582-1, 582-2, koseki,
// 2842-zoku, 2842-betsu, 2842-plain, 5202, dictionaries, analogy) and
// groups (582, 2842, default, all), in the order named, each once; nullopt
// when a name is unknown.
std::optional<std::vector<ShrinkTable>> ParseTableList(std::string_view list);
// The authoritative tables in the map's order: all but the two that rest on
// dictionaries and analogy.
std::vector<ShrinkTable> DefaultShrinkTables();
// The name of a table in a list.
const char *ShrinkTableKey(ShrinkTable table);

/*
 * Walks UTF-8 text once and replaces characters the target set lacks with targets from the shrink
 * map, keeping a report row for each. ShrinkText decodes with decodeAt, looks up a glyph by base
 * and selector, and hands the row to choose, which tries the tables in the caller's order.
 * appendUtf8 writes the replacements, while the stretches between them are copied from the input
 * unchanged. ReportTsv turns the rows into a table afterwards, and ParseTableList builds the table
 * order that ShrinkText takes.
 */
#include "shrinktext.h"

#include <algorithm>
#include <cstdio>

namespace {

// The next code point of strict UTF-8 (no overlong forms, no surrogates,
// nothing above U+10FFFF); length 0 when the bytes at i are not UTF-8.
struct Decoded {
    char32_t cp = 0;
    size_t length = 0;
};
// The caller makes sure that i is below s.size(), since the lead byte is read before any length
// check. The lead byte gives the length and the top bits, and each continuation byte adds six
// more: E3 81 8B goes 0x3, 0xC1, 0x304B.
Decoded decodeAt(std::string_view s, size_t i)
{
    const auto b = [&](size_t k) { return uint8_t(s[i + k]); };
    const uint8_t c = b(0);
    if (c < 0x80)
        return {c, 1};
    size_t n;
    char32_t cp, min;
    if ((c & 0xE0) == 0xC0)
        n = 2, cp = c & 0x1F, min = 0x80;
    else if ((c & 0xF0) == 0xE0)
        n = 3, cp = c & 0x0F, min = 0x800;
    else if ((c & 0xF8) == 0xF0)
        n = 4, cp = c & 0x07, min = 0x10000;
    else
        return {};
    if (i + n > s.size())
        return {};
    for (size_t k = 1; k < n; ++k) {
        if ((b(k) & 0xC0) != 0x80)
            return {};
        cp = cp << 6 | (b(k) & 0x3F);
    }
    // min catches overlong forms, which the bit patterns alone let through: C0 80 decodes to 0,
    // below the 0x80 that two bytes must reach.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return {};
    return {cp, n};
}

void appendUtf8(std::string &out, char32_t cp)
{
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | cp >> 6);
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += char(0xE0 | cp >> 12);
        out += char(0x80 | (cp >> 6 & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | cp >> 18);
        out += char(0x80 | (cp >> 12 & 0x3F));
        out += char(0x80 | (cp >> 6 & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

bool isIdeograph(char32_t cp)
{
    return (cp >= 0x3400 && cp <= 0x4DBF) || (cp >= 0x4E00 && cp <= 0x9FFF) || (cp >= 0xF900 && cp <= 0xFAFF) ||
           (cp >= 0x20000 && cp <= 0x3FFFF) || cp == 0x3005 || cp == 0x3007;
}

// The rank or hop count that makes a row better: fewer first; a row that
// gives neither comes after those that do.
int weight(const ShrinkRow &r)
{
    // Zero means not given, and rank goes before hops: rank 2 with hops 1 weighs 2. The fallback 1
    // << 20 is 1048576, so such a row sorts last as long as real values stay below it.
    const int w = r.rank ? r.rank : r.hops;
    return w ? w : 1 << 20;
}

// Fills the row's choice from the glyph's rows, or says why there is none.
void choose(ShrinkReportRow &row, const ShrinkIndex &index, const TargetSet &target,
            const std::vector<ShrinkTable> &tables)
{
    const auto [first, last] = index.rowsOfGlyph(row.mj);
    if (first == last) {
        row.unresolved = Unresolved::NoRow;
        return;
    }
    // The first table with a held target ends the search, so table order outweighs weight: rank 3
    // in the first table beats rank 1 in the second. An empty list of tables falls through to
    // NoTargetInTables.
    for (ShrinkTable t : tables) {
        // The best weight; the map's order decides between equals.
        const ShrinkRow *best = nullptr;
        int held = 0;
        for (const ShrinkRow *r = first; r != last; ++r)
            if (r->table == t && target.holds(r->target)) {
                ++held;
                if (!best || weight(*r) < weight(*best))
                    best = r;
            }
        if (!best)
            continue;
        row.chosen = *best;
        if (held > 1) {
            // Compares addresses, not contents, so just the chosen row itself is left out; the
            // stable sort then keeps the map's order among equal weights.
            for (const ShrinkRow *r = first; r != last; ++r)
                if (r != best && r->table == t && target.holds(r->target))
                    row.others.push_back(*r);
            std::stable_sort(row.others.begin(), row.others.end(),
                             [](const ShrinkRow &a, const ShrinkRow &b) { return weight(a) < weight(b); });
        }
        return;
    }
    row.unresolved = Unresolved::NoTargetInTables;
}

// Whether the byte may start a variation selector (U+FE00–FE0F: EF B8 8x;
// U+E0100–E01EF: F3 A0 84–87 xx): only then is the next character read ahead.
bool maySelect(uint8_t b) { return b == 0xEF || b == 0xF3; }

} // namespace

bool ShrinkResult::complete() const
{
    // Rests on each row having either a chosen target or a reason: a changed character leaves
    // unresolved unset and does not count against the text.
    return std::none_of(rows.begin(), rows.end(), [](const ShrinkReportRow &r) { return r.unresolved.has_value(); });
}

std::variant<ShrinkResult, InvalidUtf8> ShrinkText(std::string_view utf8, const ShrinkIndex &index,
                                                  const TargetSet &target, const std::vector<ShrinkTable> &tables)
{
    ShrinkResult result;
    size_t i = 0, copied = 0; // bytes before copied are in the result
    int line = 1, column = 1;
    char32_t previous = 0; // the code point before, within the line; 0 at its start
    // Moving i but not copied lets the mark reach the output with the first stretch copied,
    // without taking up a column.
    if (utf8.substr(0, 3) == "\xEF\xBB\xBF")
        i = 3;
    while (i < utf8.size()) {
        const uint8_t lead = uint8_t(utf8[i]);
        // The common case: ASCII, held by every set, with no selector after it.
        if (lead < 0x80 && (i + 1 == utf8.size() || !maySelect(uint8_t(utf8[i + 1])))) {
            if (lead == '\n') {
                ++line;
                column = 1;
                previous = 0;
            } else {
                ++column;
                previous = lead;
            }
            ++i;
            continue;
        }
        const Decoded d = decodeAt(utf8, i);
        if (!d.length)
            return InvalidUtf8{i, line};
        const char32_t cp = d.cp;
        size_t end = i + d.length;
        // A base takes the selector that follows it.
        Decoded selector;
        if (end < utf8.size() && maySelect(uint8_t(utf8[end])) && !TargetSet::isSelector(cp)) {
            // A malformed sequence is no error yet: selector is cleared, i moves to end, and the
            // next turn of the loop fails at that offset. A character that is no selector, such as
            // U+FF01 (EF BC 81), is likewise left for the next turn.
            selector = decodeAt(utf8, end);
            if (selector.length && TargetSet::isSelector(selector.cp))
                end += selector.length;
            else
                selector = {};
        }
        // A sequence with a selector is not held even when its base is, so it goes through the
        // map. The pair test lets a mark pass that the set lacks on its own: after か (U+304B),
        // U+309A is held if the set has that pair.
        const bool held = !selector.length && (target.holds(cp) || (previous && target.holdsAfter(previous, cp)));
        if (!held) {
            ShrinkReportRow row;
            row.line = line;
            row.column = column;
            row.base = cp;
            row.selector = selector.cp;
            if (TargetSet::isSelector(cp)) {
                // Also reached for the second of two selectors in a row, since the first one is
                // consumed with its base.
                row.unresolved = Unresolved::LoneSelector;
            } else if (const auto g = index.glyphOf.find(SequenceKey(cp, selector.cp)); g != index.glyphOf.end()) {
                row.mj = g->second;
                choose(row, index, target, tables);
            } else if (!selector.length) {
                row.unresolved = Unresolved::NoGlyph;
            } else if (index.glyphOf.count(SequenceKey(cp, 0))) {
                // The base has a glyph, but not with this selector. The base's own rows are not
                // tried instead, so the selector is not dropped silently.
                row.unresolved = Unresolved::UnknownSequence;
            } else {
                row.unresolved = isIdeograph(cp) ? Unresolved::NoGlyph : Unresolved::SelectorAfterNonIdeograph;
            }
            if (row.chosen) {
                if (result.text.empty())
                    result.text.reserve(utf8.size());
                // Appends the pending bytes, then the target, and moves copied past the original,
                // selector included. For a three-byte character at offset 1 of a five-byte text,
                // byte 0 is appended here, copied becomes 4, and the last append adds byte 4. An
                // unresolved character leaves copied alone, so its bytes go out with the next
                // stretch.
                result.text.append(utf8.substr(copied, i - copied));
                appendUtf8(result.text, row.chosen->target);
                copied = end;
            }
            result.rows.push_back(std::move(row));
        }
        if (cp == U'\n') {
            ++line;
            column = 1;
            previous = 0;
        } else {
            // Columns count code points, so a base with its selector takes two. previous is
            // cleared after such a sequence because a pair is made of two bare code points.
            column += selector.length ? 2 : 1;
            previous = selector.length ? 0 : cp;
        }
        i = end;
    }
    result.text.append(utf8.substr(copied));
    return result;
}

namespace {
std::string codeText(char32_t cp)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "U+%04X", unsigned(cp));
    return buf;
}

std::string sequenceText(const ShrinkReportRow &r)
{
    return r.selector ? codeText(r.base) + ' ' + codeText(r.selector) : codeText(r.base);
}

// Follows the same precedence as weight, so the text names the figure that decided the order; a
// row with neither gives an empty text.
std::string degreeText(const ShrinkRow &r)
{
    if (r.rank)
        return "rank " + std::to_string(r.rank);
    if (r.hops)
        return "hops " + std::to_string(r.hops);
    return {};
}

const char *reasonText(Unresolved u)
{
    switch (u) {
    case Unresolved::NoGlyph: return "unresolved: no MJ glyph stands for this character";
    case Unresolved::NoRow: return "unresolved: the shrink map has no row for this glyph";
    case Unresolved::NoTargetInTables: return "unresolved: no target of the chosen tables is in the target set";
    case Unresolved::LoneSelector: return "unresolved: a variation selector without a character before it";
    case Unresolved::SelectorAfterNonIdeograph: return "unresolved: a variation selector after a character that is no ideograph";
    case Unresolved::UnknownSequence: return "unresolved: no MJ glyph has this variation selector";
    }
    return "unresolved";
}
} // namespace

std::string ReportTsv(const ShrinkResult &result)
{
    std::string out = "line\tcolumn\tsequence\tmj\ttarget\ttarget_ucs\ttarget_x0213\ttable\trank\thops\tothers\tstatus\n";
    out.reserve(out.size() + result.rows.size() * 120);
    for (const ShrinkReportRow &r : result.rows) {
        out += std::to_string(r.line) + '\t' + std::to_string(r.column) + '\t' + sequenceText(r) + '\t';
        if (r.mj) {
            char buf[16];
            std::snprintf(buf, sizeof buf, "MJ%06u", unsigned(r.mj));
            out += buf;
        }
        out += '\t';
        if (r.chosen) {
            const ShrinkRow &c = *r.chosen;
            appendUtf8(out, c.target);
            out += '\t' + codeText(c.target) + '\t' + JisCodeText(c.x0213) + '\t' + ShrinkTableName(c.table) + '\t';
            out += (c.rank ? std::to_string(c.rank) : std::string()) + '\t';
            out += (c.hops ? std::to_string(c.hops) : std::string()) + '\t';
            std::string others;
            for (const ShrinkRow &o : r.others) {
                if (!others.empty())
                    others += ", ";
                appendUtf8(others, o.target);
                others += ' ' + codeText(o.target);
                if (o.x0213)
                    others += ' ' + JisCodeText(o.x0213);
                if (const std::string d = degreeText(o); !d.empty())
                    others += ' ' + d;
            }
            out += others + "\tchanged\n";
        } else {
            // Seven tabs step over the columns from target to others, so the reason lands in the
            // twelfth, status, where changed rows have theirs.
            out += "\t\t\t\t\t\t\t";
            out += reasonText(r.unresolved.value_or(Unresolved::NoGlyph));
            out += '\n';
        }
    }
    return out;
}

namespace {
struct TableKey {
    const char *key;
    ShrinkTable table;
};
const TableKey kTableKeys[] = {
    {"jis", ShrinkTable::JisInclusion},
    {"582-1", ShrinkTable::Notice582First},
    {"582-2", ShrinkTable::Notice582Second},
    {"koseki", ShrinkTable::KosekiParent},
    {"2842-zoku", ShrinkTable::Circular2842Zoku},
    {"2842-betsu", ShrinkTable::Circular2842Betsu},
    {"2842-plain", ShrinkTable::Circular2842Plain},
    {"5202", ShrinkTable::Notice5202},
    {"dictionaries", ShrinkTable::Dictionaries},
    {"analogy", ShrinkTable::Analogy},
};
} // namespace

const char *ShrinkTableKey(ShrinkTable table)
{
    for (const auto &k : kTableKeys)
        if (k.table == table)
            return k.key;
    return "";
}

std::vector<ShrinkTable> DefaultShrinkTables()
{
    std::vector<ShrinkTable> out;
    for (ShrinkTable t : AllShrinkTables())
        if (t != ShrinkTable::Dictionaries && t != ShrinkTable::Analogy)
            out.push_back(t);
    return out;
}

std::optional<std::vector<ShrinkTable>> ParseTableList(std::string_view list)
{
    std::vector<ShrinkTable> out;
    // The first mention fixes a table's place: "koseki,582,582-1" gives koseki, 582-1, 582-2.
    auto take = [&](ShrinkTable t) {
        if (std::find(out.begin(), out.end(), t) == out.end())
            out.push_back(t);
    };
    size_t start = 0;
    // The <= makes an empty item count as a name, so an empty list or a trailing comma ends in
    // nullopt: for "jis," the second turn starts at 4, the size, and gets an empty name. When no
    // comma is left, min clamps npos to the size and start moves past it, which ends the loop.
    while (start <= list.size()) {
        const size_t comma = std::min(list.find(',', start), list.size());
        const std::string_view name = list.substr(start, comma - start);
        start = comma + 1;
        std::vector<ShrinkTable> named;
        if (name == "all")
            named = AllShrinkTables();
        else if (name == "default")
            named = DefaultShrinkTables();
        else if (name == "582")
            named = {ShrinkTable::Notice582First, ShrinkTable::Notice582Second};
        else if (name == "2842")
            named = {ShrinkTable::Circular2842Zoku, ShrinkTable::Circular2842Betsu, ShrinkTable::Circular2842Plain};
        else
            for (const auto &k : kTableKeys)
                if (name == k.key)
                    named = {k.table};
        // An empty list marks an unknown name. Names are compared exactly, so a blank after a
        // comma is enough to make one unknown.
        if (named.empty())
            return std::nullopt;
        for (ShrinkTable t : named)
            take(t);
    }
    return out;
}

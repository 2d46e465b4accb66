// The text converter: any bytes, any target set, any table order; it either
// names where the input stops being UTF-8 or gives UTF-8 out, with report
// rows in text order, and a text whose every character the set holds when
// it says nothing was left unresolved.
#include "fuzzcheck.h"
#include "shrinktext.h"

#include <string_view>

namespace {
ShrinkIndex makeIndex()
{
    ShrinkIndex index;
    // 邉 alone and with two selectors, a compatibility ideograph, 𫧤 with a
    // selector, and a glyph without rows.
    index.glyphOf = {{SequenceKey(0x9089, 0), 26190}, {SequenceKey(0x9089, 0xE010F), 26190},
                     {SequenceKey(0x9089, 0xE0119), 26191}, {SequenceKey(0xFA67, 0), 30303},
                     {SequenceKey(0x9038, 0xFE01), 30303}, {SequenceKey(0x2B9E4, 0xE0100), 59399},
                     {SequenceKey(0x20B9F, 0), 57000}};
    index.add(26190, {ShrinkTable::JisInclusion, 0x9089, 17821, 0, 0});
    index.add(26190, {ShrinkTable::KosekiParent, 0x8FBA, 14253, 0, 1});
    index.add(26190, {ShrinkTable::KosekiParent, 0x908A, 17820, 0, 1});
    index.add(26191, {ShrinkTable::JisInclusion, 0x9089, 17821, 0, 0});
    index.add(59399, {ShrinkTable::Notice582Second, 0x6751, 13428, 2, 0});
    index.add(59399, {ShrinkTable::Notice582Second, 0x6CB3, 11847, 1, 0});
    index.add(59399, {ShrinkTable::Analogy, 0x2A6B2, 0, 0, 0});
    index.add(57000, {ShrinkTable::Notice582First, 0x53F1, 12824, 1, 0});
    return index;
}

// The output read again with an empty map: UTF-8, and kept as it is.
void checkOutput(const std::string &s, const ShrinkIndex &none, const TargetSet &ucs)
{
    const auto r = ShrinkText(s, none, ucs, {});
    Check(std::holds_alternative<ShrinkResult>(r), "output is UTF-8");
    for (const ShrinkReportRow &row : std::get<ShrinkResult>(r).rows)
        Check(!row.chosen, "an empty map changes nothing");
    Check(std::get<ShrinkResult>(r).text == s, "an empty map keeps the text");
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const ShrinkIndex index = makeIndex(), none;
    static const TargetSet sets[] = {TargetSet(TargetKind::X0208), TargetSet(TargetKind::X0213),
                                     TargetSet(TargetKind::Ucs), TargetSet(TargetKind::UcsBmp)};
    if (size < 1)
        return 0;
    const TargetSet &set = sets[data[0] % 4];
    std::vector<ShrinkTable> tables;
    for (int t = 0; t < kShrinkTableCount; ++t)
        if (data[0] >> 2 & (1 << (t % 6)))
            tables.push_back(ShrinkTable((t + data[0]) % kShrinkTableCount + 1));
    const std::string text(reinterpret_cast<const char *>(data + 1), size - 1);
    const auto r = ShrinkText(text, index, set, tables);
    if (const auto *bad = std::get_if<InvalidUtf8>(&r)) {
        Check(bad->offset < text.size(), "the bad byte lies within the input");
        return 0;
    }
    const ShrinkResult &result = std::get<ShrinkResult>(r);
    checkOutput(result.text, none, sets[2]);
    int line = 0, column = 0;
    for (const ShrinkReportRow &row : result.rows) {
        Check(row.line > line || (row.line == line && row.column > column), "rows in text order");
        line = row.line;
        column = row.column;
        Check(row.chosen.has_value() != row.unresolved.has_value(), "a row is either changed or unresolved");
        Check(!row.chosen || set.holds(row.chosen->target), "a target is in the set");
    }
    Check(result.text.size() <= text.size() + 4 * result.rows.size(), "no text grows out of nothing");
    if (result.complete()) {
        const auto again = ShrinkText(result.text, index, set, tables);
        const ShrinkResult &second = std::get<ShrinkResult>(again);
        Check(second.rows.empty() && second.text == result.text, "a complete result is held whole");
    }
    return 0;
}

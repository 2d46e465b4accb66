#pragma once
// The rows of the MJ shrink map (MJ縮退マップ) as plain values: for an MJ
// glyph, a character another system may hold instead, on the authority of
// one table. No Qt here: the text converter and its command line use them.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

// The ten tables, in the map's own order (the number the database stores).
enum class ShrinkTable : uint8_t {
    JisInclusion = 1,  // JIS包摂規準・UCS統合規則
    Notice582First,    // 法務省告示582号別表第四 一 (with a rank)
    Notice582Second,   // 法務省告示582号別表第四 二 (with a rank)
    KosekiParent,      // 戸籍統一文字情報 親字・正字 (with a hop count)
    Circular2842Zoku,  // 民一2842号通達別表 誤字俗字・正字一覧表 俗字
    Circular2842Betsu, // … 別字
    Circular2842Plain, // … 無印
    Notice5202,        // 民二5202号通知別表 正字・俗字等対照表
    Dictionaries,      // 辞書類等による関連字
    Analogy,           // 読み・字形による類推
};
inline constexpr int kShrinkTableCount = 10;

// Every table, in the map's order.
std::vector<ShrinkTable> AllShrinkTables();
// The table's name as its authority, in UTF-8 (JIS包摂規準・UCS統合規則).
const char *ShrinkTableName(ShrinkTable table);

struct ShrinkRow {
    ShrinkTable table = ShrinkTable::JisInclusion;
    char32_t target = 0;
    int x0213 = 0; // plane * 10000 + row * 100 + cell (14253 is 1-42-53); 0 when absent
    int rank = 0;  // 順位; 0 when the table gives none
    int hops = 0;  // ホップ数; 0 when the table gives none
    bool operator==(const ShrinkRow &) const = default;
};

// "1-42-53"; empty for 0.
std::string JisCodeText(int packed);

// Key of a text that stands for one glyph: its base character and its
// selector (0 for none).
inline uint64_t SequenceKey(char32_t base, char32_t selector) { return (uint64_t(base) << 32) | selector; }

// The whole map, with what it takes to find the glyph of a text.
struct ShrinkIndex {
    // The MJ number (26190 for MJ026190) of the glyph a base character, a
    // base with its selector, a compatibility ideograph or a standardized
    // variation sequence stands for; a base alone stands for its default glyph.
    std::unordered_map<uint64_t, uint32_t> glyphOf;
    // Per MJ number, the first row in rows and the count, in the map's order.
    std::unordered_map<uint32_t, std::pair<uint32_t, uint32_t>> rowsOf;
    std::vector<ShrinkRow> rows;

    // The glyph's rows, or none.
    std::pair<const ShrinkRow *, const ShrinkRow *> rowsOfGlyph(uint32_t mj) const
    {
        const auto it = rowsOf.find(mj);
        if (it == rowsOf.end())
            return {nullptr, nullptr};
        const ShrinkRow *first = rows.data() + it->second.first;
        return {first, first + it->second.second};
    }
    // Appends a row of glyph mj; rows of one glyph come one after another.
    void add(uint32_t mj, const ShrinkRow &row)
    {
        auto [it, fresh] = rowsOf.try_emplace(mj, uint32_t(rows.size()), 0);
        ++it->second.second;
        (void)fresh;
        rows.push_back(row);
    }
};

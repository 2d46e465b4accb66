#include "shrinkmap.h"

#include "text.h"

#include <algorithm>
#include <optional>
#include <tuple>
#include <vector>

namespace makedb {

namespace {

// The tables as the source names them, in the map's own order: the number
// stored is the position here, counted from 1.
const char *const kTables[] = {
    "JIS包摂規準UCS統合規則",
    "法務省告示582号別表第四_一",
    "法務省告示582号別表第四_二",
    "戸籍統一文字情報_親字正字",
    "民一2842号通達別表_誤字俗字正字一覧表_俗字",
    "民一2842号通達別表_誤字俗字正字一覧表_別字",
    "民一2842号通達別表_誤字俗字正字一覧表_無印",
    "民二5202号通知別表_正字俗字等対照表",
    "辞書類等による関連字",
    "読み字形による類推",
};

int tableNumber(const std::string &name)
{
    for (size_t i = 0; i < std::size(kTables); ++i)
        if (name == kTables[i])
            return int(i) + 1;
    fail("the shrink map names an unknown table " + name);
}

// "1-42-53" -> 14253: plane, row and cell in one number.
std::optional<long long> packedJisCode(const std::string &code)
{
    if (code.empty())
        return std::nullopt;
    const auto parts = split(code, '-');
    auto number = [](const std::string &s, int digits, int low, int high) -> std::optional<int> {
        if (int(s.size()) != digits || s.find_first_not_of("0123456789") != std::string::npos)
            return std::nullopt;
        const int n = std::stoi(s);
        return n >= low && n <= high ? std::optional<int>(n) : std::nullopt;
    };
    if (parts.size() == 3) {
        const auto plane = number(parts[0], 1, 1, 2), row = number(parts[1], 2, 1, 94),
                   cell = number(parts[2], 2, 1, 94);
        if (plane && row && cell)
            return *plane * 10000LL + *row * 100 + *cell;
    }
    fail("the shrink map has an unexpected JIS X 0213 code " + code);
}

struct Row {
    long long mj = 0;
    int table = 0;
    char32_t target = 0;
    std::optional<long long> x0213, rank, hops;
};

} // namespace

long long buildShrinkMap(Db &src, Db &out, const std::set<std::string> &glyphs)
{
    std::vector<Row> rows;
    Stmt sm(src, "select MJ文字図形名, 縮退UCS, 縮退X0213, 表, 順位, ホップ数 from mjsm");
    while (sm.step()) {
        const std::string mj = sm.text(0);
        if (!glyphs.count(mj))
            continue; // no glyph of the font to show or to find it by
        // A target is a character a receiving system holds: never a
        // sequence (the source has none; one with a selector is no target).
        const auto target = decodeUtf8(sm.text(1));
        if (target.size() != 1)
            continue;
        Row r;
        r.mj = std::stoll(mj.substr(2));
        r.table = tableNumber(sm.text(3));
        r.target = target[0];
        r.x0213 = packedJisCode(sm.text(2));
        if (!sm.isNull(4))
            r.rank = sm.integer(4);
        if (!sm.isNull(5))
            r.hops = sm.integer(5);
        rows.push_back(r);
    }
    // Per glyph, the tables in the map's order, each table's rows as the source lists them.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const Row &a, const Row &b) { return std::tie(a.mj, a.table) < std::tie(b.mj, b.table); });
    Stmt ins(out, "insert into shrinkmap values (?,?,?,?,?,?,?)");
    long long seq = 0, previous = -1;
    for (const Row &r : rows) {
        seq = r.mj == previous ? seq + 1 : 1;
        previous = r.mj;
        ins.bind(1, r.mj).bind(2, seq).bind(3, (long long)r.table).bind(4, (long long)r.target);
        ins.bindOrNull(5, r.x0213).bindOrNull(6, r.rank).bindOrNull(7, r.hops).insert();
    }
    return (long long)rows.size();
}

} // namespace makedb

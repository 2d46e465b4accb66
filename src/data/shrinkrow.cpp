/*
 * Lists the shrink map's tables, names them for display and writes a packed plane, row and cell
 * number as text, all without shared state.
 */
#include "shrinkrow.h"

#include <cstdio>

std::vector<ShrinkTable> AllShrinkTables()
{
    std::vector<ShrinkTable> all;
    // Relies on the enumerators running from 1 to kShrinkTableCount without a gap.
    for (int t = 1; t <= kShrinkTableCount; ++t)
        all.push_back(ShrinkTable(t));
    return all;
}

const char *ShrinkTableName(ShrinkTable table)
{
    // A value outside the enumerators falls through to the empty name at the end.
    switch (table) {
    case ShrinkTable::JisInclusion: return "JIS包摂規準・UCS統合規則";
    case ShrinkTable::Notice582First: return "法務省告示582号別表第四 一";
    case ShrinkTable::Notice582Second: return "法務省告示582号別表第四 二";
    case ShrinkTable::KosekiParent: return "戸籍統一文字情報 親字・正字";
    case ShrinkTable::Circular2842Zoku: return "民一2842号通達別表 誤字俗字・正字一覧表 俗字";
    case ShrinkTable::Circular2842Betsu: return "民一2842号通達別表 誤字俗字・正字一覧表 別字";
    case ShrinkTable::Circular2842Plain: return "民一2842号通達別表 誤字俗字・正字一覧表 無印";
    case ShrinkTable::Notice5202: return "民二5202号通知別表 正字・俗字等対照表";
    case ShrinkTable::Dictionaries: return "辞書類等による関連字";
    case ShrinkTable::Analogy: return "読み・字形による類推";
    }
    return "";
}

std::string JisCodeText(int packed)
{
    if (packed <= 0)
        return {};
    char buf[16];
    // 14253 splits into 1, then 142 % 100 = 42, then 53, giving 1-42-53. Even the largest int
    // needs only 12 characters and the terminator.
    std::snprintf(buf, sizeof buf, "%d-%02d-%02d", packed / 10000, packed / 100 % 100, packed % 100);
    return buf;
}


// The radicals: the name table, those MJ and Unihan give a glyph, and the one it is filed under.
#pragma once

#include "sqlite.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace makedb {

struct RadicalForm {
    std::string ch;
    char32_t cp = 0;
    int strokes = 0;
    std::vector<std::string> names;
};
using Radicals = std::map<int, std::vector<RadicalForm>>;

Radicals readRadicals(const std::string &path);
// Every name of a radical's forms, in the table's order, without repeats.
std::vector<std::string> radicalNames(const std::vector<RadicalForm> &forms);

// A radical MJ lists for a glyph; the inner stroke count is absent where MJ
// writes "-".
struct ListedRadical {
    int no = 0;
    std::optional<long long> inner;
};

std::map<std::string, std::vector<ListedRadical>> readRadicalIndex(Db &src);
std::map<char32_t, std::vector<int>> readUnihanRadicals(Db &src);
int chooseRadical(const std::vector<ListedRadical> &listed, const std::vector<int> *unihan);

} // namespace makedb

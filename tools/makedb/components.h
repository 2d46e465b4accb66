// The component tables: which base characters hold which parts, and the parts' stroke counts.
#pragma once

#include "sqlite.h"

#include <map>
#include <string>
#include <vector>

namespace makedb {

// Fills partindex, partform, partsof and partstroke; gives the number of (part, whole) pairs.
long long buildComponents(Db &src, Db &out, const std::map<char32_t, std::vector<std::string>> &ids);

} // namespace makedb

// The address tables filled from mj once it is built: base characters and aliases of glyphs.
#pragma once

#include "sqlite.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace makedb {

// Both give the number of rows they stored.
long long buildBaseCharacters(Db &src, Db &out, const std::map<char32_t, std::string> &plainGlyph,
                              const std::map<char32_t, std::string> &ids);
long long buildAliases(Db &src, Db &out, const std::vector<std::pair<std::string, std::string>> &compatOf);

} // namespace makedb

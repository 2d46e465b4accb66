// The MJ shrink map kept whole: every row of every table, per glyph.
#pragma once

#include "sqlite.h"

#include <set>
#include <string>

namespace makedb {

// Stores the rows of the glyphs in glyphs (MJ codes of table mj) in table
// shrinkmap; gives the number of rows stored.
long long buildShrinkMap(Db &src, Db &out, const std::set<std::string> &glyphs);

} // namespace makedb

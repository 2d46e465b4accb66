#pragma once
// The MJ shrink map in the character database: per glyph, in reverse, and
// whole for converting texts. A file made before the map answers nothing.
#include "database.h"
#include "shrinkrow.h"

#include <QString>
#include <optional>
#include <vector>

// Whether the file holds the map whole (table shrinkmap).
bool hasShrinkMap(const Database &db);

// The rows of one glyph, in the map's order; empty when it has none.
std::vector<ShrinkRow> shrinkRowsOfGlyph(Database &db, const QString &mjCode);

// A glyph that may be reduced to a character, with the row that says so.
struct ReducingGlyph {
    QString mjCode;
    ShrinkRow row;
};
// Every glyph the map reduces to the character, by table in the map's
// order, then in the record list's code-point order.
std::vector<ReducingGlyph> glyphsReducingTo(Database &db, char32_t target);

// "MJ026190" -> 26190; nullopt for a text of another form.
std::optional<uint32_t> MjNumber(const QString &mjCode);
QString MjCodeText(uint32_t number);

// The whole map and the glyph of every text that stands for one; empty on
// a file without the map. Throws DbError.
ShrinkIndex loadShrinkIndex(Database &db);

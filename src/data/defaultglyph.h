#pragma once
// Which MJ glyph stands for a bare character (a variant character, a
// radical form): the information panel shows that glyph's facts.
#include "database.h"

#include <QString>
#include <optional>

// The MJ code of the character's default glyph: the one the address tables
// name for it, else the first of its code point by selector; nullopt when
// no MJ glyph has that code point. Throws DbError.
std::optional<QString> defaultGlyphOf(Database &db, const QString &character);

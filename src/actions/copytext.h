#pragma once
// Texts that leave the program: clipboard copies, inserted text, lookup URLs.
#include "glyphentry.h"

#include <QString>
#include <Qt>
#include <optional>

// The one builder of character references: U+8FBB gives "&#x8FBB;"; 0 gives
// nothing.
QString CharacterReference(char32_t cp);
// The references of an entry's glyph: its base, and its selector when it has
// one.
QString CharacterReferences(const GlyphEntry &entry);

enum class GlyphPart { Base, Glyph };               // the base character alone, or the glyph as listed
enum class TextForm { Characters, References };     // the text itself, or &#x…; references
enum class CopyScope { Current, All };              // the current entry, or every entry (select-all)

// The text of one entry.
QString EntryText(const GlyphEntry &entry, GlyphPart part, TextForm form);
// current: the entry of the current cell, when it holds a glyph. Empty when
// there is nothing to copy.
QString CopyText(const GlyphList &entries, CopyScope scope, std::optional<int> current, GlyphPart part, TextForm form);

enum class DoubleClickAction { Nothing, Unihan, Wiktionary, Chise, InsertReferences, InsertBase, InsertGlyph };
// What a double-click on a glyph does with these modifiers held.
DoubleClickAction DoubleClickActionFor(Qt::KeyboardModifiers held);

struct LookupBases {
    QString UnihanBaseURL = QStringLiteral("https://www.unicode.org");
    QString WiktionaryBaseURL = QStringLiteral("https://ja.wiktionary.org");
    QString ChiseBaseURL = QStringLiteral("https://www.chise.org");
    QString MJSearchBaseURL = QStringLiteral("https://moji.or.jp");
};
QString LookupURL(DoubleClickAction action, const GlyphEntry &entry, const LookupBases &bases);
QString MJSearchURL(const LookupBases &bases);
// The text an insertion pastes; empty for the look-ups.
QString InsertionText(DoubleClickAction action, const GlyphEntry &entry);

/*
 * Builds the code texts from an entry's numbers, its kind choosing the parts.
 */
#include "glyphentry.h"

#include "codepoint.h"

QString CodePointLabel(char32_t cp) { return cp ? QStringLiteral("U+") + HexCode(cp) : QString(); }

QString CodeLine(const GlyphEntry &entry)
{
    const QString gap = QStringLiteral("   ");
    switch (entry.kind) {
    case GlyphEntry::Kind::Glyph:
        // Both gaps and "U+" stay when a value is 0: without a selector the line ends in three
        // spaces, as "MJ028000   U+9089   ".
        return entry.mjCode + gap + QStringLiteral("U+") + (entry.base ? HexCode(entry.base) : QString()) + gap
               + (entry.selector ? HexCode(entry.selector) : QString());
    case GlyphEntry::Kind::Hentaigana:
        return entry.mjCode + gap + CodePointLabel(entry.base);
    case GlyphEntry::Kind::Character:
        break;
    }
    return CodePointLabel(entry.base);
}

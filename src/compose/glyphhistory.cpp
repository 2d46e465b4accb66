/*
 * Keeps two lists of glyphs, the recently used with the newest first and the pinned in order of
 * pinning, and admits to either only what IsKeptGlyph accepts. A glyph may stand in both, and
 * listed() shows it once, among the pinned.
 */
#include "glyphhistory.h"

#include "codepoint.h"
#include "composeline.h"

#include <QChar>

bool IsKeptGlyph(const QString &glyph)
{
    const QStringList parts = SplitIntoGlyphs(glyph);
    // Empty text has no parts and fails here too.
    if (parts.size() != 1)
        return false;
    const char32_t first = glyph.toUcs4().value(0);
    if (IsSelector(first) || first > 0x10FFFF || (first >= 0xD800 && first <= 0xDFFF))
        return false;
    return !QChar::isSpace(first) && QChar::category(first) != QChar::Other_Control
           && QChar::category(first) != QChar::Other_Format;
}

void GlyphHistory::use(const QString &glyph)
{
    if (!IsKeptGlyph(glyph))
        return;
    // Removing before prepending makes a repeated use a move: A used on [B, A] gives [A, B].
    lately.removeAll(glyph);
    lately.prepend(glyph);
    while (lately.size() > limit)
        lately.removeLast();
}

void GlyphHistory::useAll(const QStringList &glyphs)
{
    // The last glyph of the list ends up as the most recent.
    for (const QString &g : glyphs)
        use(g);
}

void GlyphHistory::pin(const QString &glyph)
{
    if (!IsKeptGlyph(glyph) || kept.contains(glyph) || kept.size() >= kMaxPinned)
        return;
    kept << glyph;
}

void GlyphHistory::unpin(const QString &glyph) { kept.removeAll(glyph); }

QStringList GlyphHistory::listed() const
{
    QStringList out = kept;
    for (const QString &g : lately)
        if (!kept.contains(g))
            out << g;
    return out;
}

void GlyphHistory::restore(const QStringList &recent, const QStringList &pinned)
{
    lately.clear();
    kept.clear();
    for (const QString &g : pinned)
        pin(g);
    // The first of duplicates is the most recent use.
    for (const QString &g : recent) {
        if (lately.size() >= limit)
            break;
        // Appended rather than passed to use(), which would reverse the saved order.
        if (IsKeptGlyph(g) && !lately.contains(g))
            lately << g;
    }
}

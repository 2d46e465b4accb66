/*
 * Collects what is known of a glyph into GlyphFacts, either from a list entry or from a bare text
 * and its MJ code, and joins the facts that are present into one spoken line.
 */
#include "accessibletext.h"

#include "codepoint.h"

#include <QStringList>

GlyphFacts glyphFacts(const GlyphEntry &entry, const QString &label)
{
    GlyphFacts f;
    f.glyph = entry.glyph;
    f.label = label;
    f.mjCode = entry.mjCode;
    f.codePoint = CodePointLabel(entry.base);
    f.selector = CodePointLabel(entry.selector);
    f.strokes = entry.strokes;
    return f;
}

GlyphFacts recordFacts(const QString &glyph, const QString &mjCode)
{
    GlyphFacts f;
    f.glyph = glyph;
    f.mjCode = mjCode;
    // The codes are read out of the text itself; strokes and label stay unset, so the spoken name
    // leaves them out.
    const QList<uint> cps = glyph.toUcs4();
    if (!cps.empty())
        f.codePoint = CodePointLabel(cps.front());
    if (cps.size() > 1 && IsSelector(cps[1]))
        f.selector = CodePointLabel(cps[1]);
    return f;
}

QString glyphAccessibleName(const GlyphFacts &facts)
{
    QStringList parts;
    // The base character alone: a reader would spell the selector out as noise.
    const QList<uint> cps = facts.glyph.toUcs4();
    const QString character = cps.empty() ? QString() : CodePointToText(cps.front());
    for (const QString &p : {facts.mjCode, facts.codePoint, facts.selector, character})
        if (!p.isEmpty())
            parts << p;
    // Tests whether a count is present, not its value: a stored 0 would be spoken.
    if (facts.strokes)
        parts << QString::number(*facts.strokes) + QStringLiteral("画");
    if (!facts.label.isEmpty())
        parts << facts.label;
    return parts.join(QLatin1Char(' '));
}

#include "accessibletext.h"

#include "codepoint.h"

#include <QRegularExpression>
#include <QStringList>

namespace {
bool isSelector(char32_t cp) { return (cp >= 0xFE00 && cp <= 0xFE0F) || (cp >= 0xE0100 && cp <= 0xE01EF); }
}

GlyphFacts glyphFacts(const QString &glyph, const QString &codeLine, const QString &readingLine, const QString &label)
{
    GlyphFacts f;
    f.glyph = glyph;
    f.label = label;
    // The codes come from the text itself: the detail lines differ by kind.
    const QList<uint> cps = glyph.toUcs4();
    if (!cps.empty())
        f.codePoint = QStringLiteral("U+") + HexCode(cps.front());
    if (cps.size() > 1 && isSelector(cps[1]))
        f.selector = QStringLiteral("U+") + HexCode(cps[1]);
    static const QRegularExpression mj(QStringLiteral("\\bMJ\\d{6}\\b"));
    if (const auto m = mj.match(codeLine); m.hasMatch())
        f.mjCode = m.captured();
    static const QRegularExpression strokes(QStringLiteral("^\\s*(\\d+) 画"));
    if (const auto m = strokes.match(readingLine); m.hasMatch())
        f.strokes = m.captured(1).toInt();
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
    if (facts.strokes)
        parts << QString::number(*facts.strokes) + QStringLiteral("画");
    if (!facts.label.isEmpty())
        parts << facts.label;
    return parts.join(QLatin1Char(' '));
}

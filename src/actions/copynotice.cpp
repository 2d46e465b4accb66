/*
 * Builds the short message shown after a copy or insertion. copyNotice() tells references from
 * glyphs by a leading "&#x", shortens what is shown, and adds the codes of a single glyph or else
 * a count. sentence() joins the non-empty parts into one line.
 */
#include "copynotice.h"

#include "codepoint.h"

namespace {
constexpr int kMaxGlyphs = 8;
constexpr int kMaxReferenceText = 48;
}

QString CopyNotice::sentence() const
{
    QStringList parts;
    for (const QString &p : {glyphs, codes})
        if (!p.isEmpty())
            parts << p;
    return parts.join(QLatin1Char(' ')) + QStringLiteral(" を") + where;
}

QStringList splitGlyphs(const QString &text)
{
    QStringList out;
    for (char32_t cp : text.toUcs4()) {
        // A selector at the very start of the text has no glyph to join and becomes an entry of
        // its own.
        if (IsSelector(cp) && !out.isEmpty())
            out.last() += CodePointToText(cp);
        else
            out << CodePointToText(cp);
    }
    return out;
}

CopyNotice copyNotice(const QString &text, CopyTarget target)
{
    CopyNotice n;
    n.where = target == CopyTarget::Clipboard ? QStringLiteral("クリップボードにコピーしました")
                                              : QStringLiteral("前のウィンドウに貼り付けました");
    // Seven of "&#x8FBB;" make 56 characters; the last ';' at or before index 47 closes the sixth,
    // so 48 characters and "…" remain.
    if (text.startsWith(QLatin1String("&#x"))) {
        // cut after a whole reference
        n.codes = text.size() > kMaxReferenceText
                      ? text.left(text.lastIndexOf(QLatin1Char(';'), kMaxReferenceText - 1) + 1) + QStringLiteral("…")
                      : text;
        return n;
    }
    const QStringList glyphs = splitGlyphs(text);
    n.glyphs = glyphs.mid(0, kMaxGlyphs).join(QString()) + (glyphs.size() > kMaxGlyphs ? QStringLiteral("…") : QString());
    if (glyphs.size() == 1) {
        QStringList codes;
        for (char32_t cp : glyphs.front().toUcs4())
            codes << QStringLiteral("U+") + HexCode(cp);
        n.codes = codes.join(QLatin1Char(' '));
    } else {
        n.codes = QString::number(glyphs.size()) + QStringLiteral(" 文字");
    }
    return n;
}

/*
 * Converts between UTF-16 text and lists of code points, and between numbers and their written
 * form. A list made from non-empty text ends in one 0, and the way back drops one such 0, so a
 * round trip adds no character. The functions share no state and can be called in any order.
 */
#include "codepoint.h"

bool IsHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }
bool IsVariationSelector(char32_t cp) { return cp >= 0xE0100 && cp <= 0xE01EF; }
bool IsSelector(char32_t cp) { return (cp >= 0xFE00 && cp <= 0xFE0F) || IsVariationSelector(cp); }

QString UCS4ToText(const CodePoints &seq)
{
    if (seq.empty() || seq.front() == 0)
        return {};
    size_t n = seq.size();
    // Only one closing 0 goes; zeros further in become U+0000 characters in the text.
    if (seq.back() == 0)
        --n;
    QString out;
    out.reserve(int(n * 2));
    for (size_t i = 0; i < n; ++i) {
        const char32_t e = seq[i];
        if (e < 0x10000) {
            out.append(QChar(char16_t(e & 0xFFFF)));
        } else {
            // For U+E010F, v is D010F: the upper bits 340 give DB40, the lower ten bits 10F give
            // DD0F.
            const char32_t v = e - 0x10000;
            out.append(QChar(char16_t((0xD800 | (v >> 10)) & 0xFFFF)));
            out.append(QChar(char16_t((0xDC00 | (v & 0x3FF)) & 0xFFFF)));
        }
    }
    return out;
}

QString CodePointToText(char32_t cp) { return UCS4ToText({cp, 0}); }

CodePoints TextToUCS4(const QString &text)
{
    CodePoints out;
    if (text.isEmpty())
        return out;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t u = text.at(i).unicode();
        if (IsHighSurrogate(u)) {
            // The index stays on the high half, so the next pass meets the low half and skips it
            // below.
            if (i + 1 < n && IsLowSurrogate(text.at(i + 1).unicode())) {
                const char16_t lo = text.at(i + 1).unicode();
                out.push_back((char32_t(u & 0x3FF) << 10) + (lo & 0x3FF) + 0x10000);
            }
            // unpaired high surrogate: dropped
        } else if (IsLowSurrogate(u)) {
            continue; // skipped, paired or not
        } else {
            out.push_back(u);
        }
    }
    // Added even when every unit was dropped; only empty text gives an empty list.
    out.push_back(0);
    return out;
}

QString HexCode(char32_t cp)
{
    return QStringLiteral("%1").arg(uint(cp), 4, 16, QLatin1Char('0')).toUpper();
}

std::optional<qint64> ParseInteger(const QString &text)
{
    QString t = text;
    bool neg = false;
    if (t.startsWith(QLatin1Char('-'))) {
        neg = true;
        t = t.mid(1);
    }
    int base = 10;
    if (t.startsWith(QLatin1Char('$'))) {
        base = 16;
        t = t.mid(1);
    } else if (t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
        base = 16;
        t = t.mid(2);
    }
    if (t.isEmpty())
        return std::nullopt;
    // Refuses what toLongLong would accept, such as spaces or a second sign: "--5" and "$-5" are
    // no numbers.
    for (QChar c : t) {
        // the range first: isxdigit() is defined only for values of unsigned char
        const bool ok = base == 10 ? (c >= u'0' && c <= u'9') : c.unicode() < 128 && isxdigit(c.unicode());
        if (!ok)
            return std::nullopt;
    }
    bool ok = false;
    const qint64 v = t.toLongLong(&ok, base);
    // The limit applies before the sign, so results run from -4294967295 to 4294967295; "-$1F"
    // gives -31.
    if (!ok || v > 0xFFFFFFFFLL)
        return std::nullopt;
    return neg ? -v : v;
}

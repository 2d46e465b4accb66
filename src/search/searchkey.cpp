/*
 * Turns typed search text into a SearchKey. The text is meant to pass through NormalizeSearchText
 * first, because ParseSearchKey looks for upper-case prefixes and ParseWholeNumber for an
 * upper-case "0X". SingleCodePoint then reads the finished key. No state is kept between calls.
 */
#include "searchkey.h"

QString RemoveFirst(QString text, const QString &what)
{
    const qsizetype i = text.indexOf(what);
    if (i >= 0 && !what.isEmpty())
        text.remove(i, what.size());
    return text;
}

bool CanBeReading(const QString &text) { return text.size() <= kMaxReadingLength; }

QString NormalizeSearchText(const QString &text)
{
    QString s = text;
    s.remove(QChar(0x0020));
    s.remove(QChar(0x3000));
    // b and e only test whether anything above U+0020 is left; s itself is not trimmed to them.
    qsizetype b = 0, e = s.size();
    while (b < e && s.at(b).unicode() <= 0x20)
        ++b;
    while (e > b && s.at(e - 1).unicode() <= 0x20)
        --e;
    if (b == e)
        return {};
    for (QChar &c : s) {
        const char16_t u = c.unicode();
        // Runs before the upper-casing so that full-width letters get both steps: U+FF41 becomes
        // "a", then "A".
        if (u >= 0xFF01 && u <= 0xFF5E)
            c = QChar(char16_t(u - 0xFEE0));
        if (c.unicode() >= u'a' && c.unicode() <= u'z')
            c = QChar(char16_t(c.unicode() - 0x20));
    }
    return s;
}

bool ParseWholeNumber(const QString &text, qint64 *value)
{
    if (text.isEmpty())
        return false;
    bool ok = false;
    qint64 v = 0;
    if (text.startsWith(QLatin1String("0X"))) {
        const QString digits = text.mid(2);
        // Eight hex digits at most, so the value fits the 32 bits of toUInt.
        if (digits.isEmpty() || digits.size() > 8)
            return false;
        for (QChar c : digits)
            if (!((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F') || (c >= u'a' && c <= u'f')))
                return false;
        v = qint64(digits.toUInt(&ok, 16));
        // "0XFFFFFFFF" gives -1.
        if (v > 0x7FFFFFFF)
            v -= 0x100000000LL; // read as a 32-bit value
    } else {
        qsizetype i = 0;
        if (text.startsWith(QLatin1Char('-')) || text.startsWith(QLatin1Char('+')))
            i = 1;
        if (i == text.size())
            return false;
        for (qsizetype k = i; k < text.size(); ++k)
            if (!(text.at(k) >= u'0' && text.at(k) <= u'9'))
                return false;
        v = text.toLongLong(&ok, 10);
        // ok is false when the digits overflow even 64 bits; *value is left untouched on every
        // failure.
        if (!ok || v < INT32_MIN || v > INT32_MAX)
            return false;
    }
    if (!ok)
        return false;
    *value = v;
    return true;
}

SearchKey ParseSearchKey(const QString &normalized)
{
    SearchKey k;
    k.text = RemoveFirst(RemoveFirst(normalized, QStringLiteral("U+")), QStringLiteral("MJ"));
    for (qsizetype i = 0; i < k.text.size(); ++i) {
        if (k.text.at(i) >= u'0' && k.text.at(i) <= u'9') {
            k.digitPos = int(i) + 1;
            break;
        }
    }
    if (k.digitPos > 0) {
        qint64 v = 0;
        // Everything from the first digit on must parse: "A12" gives 12, but "4E00" gives 0
        // because of the E.
        k.number = ParseWholeNumber(k.text.mid(k.digitPos - 1), &v) ? v : 0;
    }
    qint64 whole = 0;
    // "-5" is not a whole number here, though number is 5, read from the digit on.
    k.isWholeNumber = ParseWholeNumber(k.text, &whole) && whole >= 0;
    k.codePoints = TextToUCS4(k.text);
    k.firstCode = k.codePoints.empty() ? 0 : k.codePoints.front();
    k.startsWithDigitOrKana = (k.firstCode >= 0x30 && k.firstCode <= 0x39) || (k.firstCode >= 0x3040 && k.firstCode <= 0x30FF);
    return k;
}

char32_t SingleCodePoint(const SearchKey &key)
{
    // codePoints carries the final 0.
    const size_t n = key.codePoints.empty() ? 0 : key.codePoints.size() - 1;
    if (n == 1)
        return key.firstCode;
    if (n == 2 && IsVariationSelector(key.codePoints[1]))
        return key.firstCode;
    return 0;
}

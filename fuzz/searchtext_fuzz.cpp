// Search text: normalising is idempotent, and the parsed key agrees with
// the text it was parsed from.
#include "fuzzcheck.h"
#include "searchkey.h"

// Normalises the input, then works out again from the normalised text what each field of the
// parsed key should be, and compares. Parsing is only tried on normalised text, so the later
// checks can count on capital letters and no blanks.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = UnitsOf(data, size);
    const QString once = NormalizeSearchText(text);
    Check(NormalizeSearchText(once) == once, "normalising twice equals once");
    for (QChar c : once) {
        const char16_t u = c.unicode();
        Check(u != 0x20 && u != 0x3000, "no blanks are left");
        Check(!(u >= u'a' && u <= u'z'), "no lower-case ASCII letters are left");
        // These are the full-width counterparts of "!" to "~", so a full-width "A" must have
        // become the plain letter.
        Check(!(u >= 0xFF01 && u <= 0xFF5E), "no full-width ASCII forms are left");
    }
    // Input made only of blanks ends here, without a key.
    if (once.isEmpty())
        return 0;
    const SearchKey k = ParseSearchKey(once);
    // The order matters: "MU+J5" loses "U+" first, which joins up an "MJ" that is then removed as
    // well, leaving "5".
    Check(k.text == RemoveFirst(RemoveFirst(once, QStringLiteral("U+")), QStringLiteral("MJ")), "the key drops one U+ and one MJ");
    qsizetype firstDigit = -1;
    for (qsizetype i = 0; i < k.text.size() && firstDigit < 0; ++i)
        if (k.text.at(i) >= u'0' && k.text.at(i) <= u'9')
            firstDigit = i;
    // Positions count from 1, with -1 for no digit. In "A12" the first digit is at index 1, so
    // digitPos is 2, and the number check below takes the text from index 1 on.
    Check(k.digitPos == (firstDigit < 0 ? -1 : int(firstDigit) + 1), "the digit position is that of the first digit");
    // -1 without digits; with them the whole number from the first digit on,
    // 0 when it is none. "0XFFFFFFFF" is read as the 32-bit value -1 too.
    qint64 fromDigit = 0;
    const bool numeric = k.digitPos > 0 && ParseWholeNumber(k.text.mid(k.digitPos - 1), &fromDigit);
    Check(k.digitPos == -1 ? k.number == -1 : k.number == (numeric ? fromDigit : 0),
          "the number is that of the text from its first digit");
    Check(k.text.isEmpty() ? k.codePoints.empty() : (!k.codePoints.empty() && k.codePoints.back() == 0),
          "code points end in 0");
    Check(k.firstCode == (k.codePoints.empty() ? 0 : k.codePoints.front()), "the first code is the first code point");
    const char32_t single = SingleCodePoint(k);
    if (single != 0) {
        // The closing 0 is not counted. Were the list empty, this would wrap round, but firstCode
        // would then be 0 and the next check would stop the run before n is used.
        const size_t n = k.codePoints.size() - 1;
        Check(single == k.firstCode, "the single code point is the first");
        Check(n == 1 || (n == 2 && IsVariationSelector(k.codePoints[1])), "one code point, or one and a selector");
    }
    qint64 v = 0;
    // Testing for the capital "0X" is enough, as normalising has left no small "x".
    if (ParseWholeNumber(k.text, &v) && !k.text.startsWith(QLatin1String("0X")))
        Check(v >= INT32_MIN && v <= INT32_MAX, "a whole number fits 32 bits");
    Check(CanBeReading(k.text) == (k.text.size() <= kMaxReadingLength), "reading length");
    return 0;
}

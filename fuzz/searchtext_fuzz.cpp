// Search text: normalising is idempotent, and the parsed key agrees with
// the text it was parsed from.
#include "fuzzcheck.h"
#include "searchkey.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = UnitsOf(data, size);
    const QString once = NormalizeSearchText(text);
    Check(NormalizeSearchText(once) == once, "normalising twice equals once");
    for (QChar c : once) {
        const char16_t u = c.unicode();
        Check(u != 0x20 && u != 0x3000, "no blanks are left");
        Check(!(u >= u'a' && u <= u'z'), "no lower-case ASCII letters are left");
        Check(!(u >= 0xFF01 && u <= 0xFF5E), "no full-width ASCII forms are left");
    }
    if (once.isEmpty())
        return 0;
    const TSearchKey k = ParseSearchKey(once);
    Check(k.Key == RemoveFirst(RemoveFirst(once, QStringLiteral("U+")), QStringLiteral("MJ")), "the key drops one U+ and one MJ");
    qsizetype firstDigit = -1;
    for (qsizetype i = 0; i < k.Key.size() && firstDigit < 0; ++i)
        if (k.Key.at(i) >= u'0' && k.Key.at(i) <= u'9')
            firstDigit = i;
    Check(k.DigitPos == (firstDigit < 0 ? -1 : int(firstDigit) + 1), "the digit position is that of the first digit");
    Check((k.Number == -1) == (k.DigitPos == -1), "a number exactly when there is a digit");
    Check(k.Key.isEmpty() ? k.CodePoints_.empty() : (!k.CodePoints_.empty() && k.CodePoints_.back() == 0),
          "code points end in 0");
    Check(k.FirstCode == (k.CodePoints_.empty() ? 0 : k.CodePoints_.front()), "the first code is the first code point");
    const char32_t single = SingleCodePoint(k);
    if (single != 0) {
        const size_t n = k.CodePoints_.size() - 1;
        Check(single == k.FirstCode, "the single code point is the first");
        Check(n == 1 || (n == 2 && IsVariationSelector(k.CodePoints_[1])), "one code point, or one and a selector");
    }
    qint64 v = 0;
    if (ParseWholeNumber(k.Key, &v) && !k.Key.startsWith(QLatin1String("0X")))
        Check(v >= INT32_MIN && v <= INT32_MAX, "a whole number fits 32 bits");
    Check(CanBeReading(k.Key) == (k.Key.size() <= kMaxReadingLength), "reading length");
    return 0;
}

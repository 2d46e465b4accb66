// Code points and UTF-16: code point -> UTF-16 -> code point round-trips;
// text -> code points -> text keeps everything but lone surrogates; the
// "$" integer form reads back what HexCode wrote.
#include "codepoint.h"
#include "fuzzcheck.h"

namespace {
// Zero is left out because the lists TextToUCS4 returns are closed by a 0, so a 0 among the
// characters could not be told from that end. Surrogates are left out because UTF-16 has no way to
// write one as a character of its own.
bool valid(char32_t cp) { return cp != 0 && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF); }
}

// Uses the same bytes twice: first as 32-bit numbers for the integer and code point round-trips,
// then as UTF-16 text that may hold broken pairs. A property that fails ends the run in Check, so
// returning 0 means that all of them held.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Every 4 bytes a code point, kept within Unicode.
    CodePoints cps;
    for (size_t i = 0; i + 3 < size; i += 4) {
        // The casts come before the shifts because a byte of 0x80 or more moved up 24 bits does
        // not fit a signed int. Bytes 41 00 11 00 give raw 0x110041: the integer checks use that
        // number whole, while cp wraps round to 0x41.
        const uint32_t raw = uint32_t(data[i]) | uint32_t(data[i + 1]) << 8 | uint32_t(data[i + 2]) << 16 | uint32_t(data[i + 3]) << 24;
        const char32_t cp = char32_t(raw % 0x110000);
        if (valid(cp))
            cps.push_back(cp);
        Check(ParseInteger(QStringLiteral("$") + HexCode(raw)) == qint64(raw), "$ + HexCode reads back");
        Check(ParseInteger(QStringLiteral("0x") + HexCode(raw).toLower()) == qint64(raw), "0x + hex reads back");
        // Decimal is tried up to 2147483647 only, whereas the two hexadecimal forms above take the
        // full 32 bits.
        Check(ParseInteger(QString::number(raw % 0x80000000u)) == qint64(raw % 0x80000000u), "decimal reads back");
        if (valid(cp)) {
            const CodePoints one = TextToUCS4(CodePointToText(cp));
            Check(one.size() == 2 && one[0] == cp && one[1] == 0, "one code point round-trips");
        }
        (void)UCS4ToText({char32_t(raw), 0}); // any value at all: no fault
    }
    if (!cps.empty()) {
        CodePoints withEnd = cps;
        withEnd.push_back(0);
        Check(TextToUCS4(UCS4ToText(withEnd)) == withEnd, "code points -> UTF-16 -> code points");
    }

    // The same bytes as UTF-16 text.
    const QString text = UnitsOf(data, size);
    QString kept; // what survives: everything but lone surrogates
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text.at(i).unicode();
        // Stepping over the second half of a pair keeps it from being judged alone on the next
        // turn. D83D DE00 is kept whole; D83D 0041 keeps only the 0041, since an unpaired half
        // matches neither branch.
        if (IsHighSurrogate(u) && i + 1 < text.size() && IsLowSurrogate(text.at(i + 1).unicode())) {
            kept += text.mid(i, 2);
            ++i;
        } else if (!IsHighSurrogate(u) && !IsLowSurrogate(u)) {
            kept += text.at(i);
        }
    }
    const QString back = UCS4ToText(TextToUCS4(text));
    // A leading U+0000 makes the whole result empty, and it is looked for after the lone
    // surrogates are gone. A later U+0000 must survive like any other character.
    Check(back == ((kept.isEmpty() || kept.at(0).unicode() == 0) ? QString() : kept), "text -> code points -> text");
    if (const auto n = ParseInteger(text)) {
        Check(*n >= -0xFFFFFFFFLL && *n <= 0xFFFFFFFFLL, "parsed integers stay within 32 bits");
        QString digits = text;
        const bool negative = digits.startsWith(QLatin1Char('-'));
        if (negative)
            digits.remove(0, 1);
        // The sign is taken off before the prefix is looked for, so "-$10" would be read as base
        // 16, digits "10", and compared as -16.
        int base = 10;
        if (digits.startsWith(QLatin1Char('$')) || digits.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
            base = 16;
            digits.remove(0, digits.startsWith(QLatin1Char('$')) ? 1 : 2);
        }
        bool ok = false;
        const qint64 again = digits.toLongLong(&ok, base);
        Check(ok && (negative ? -again : again) == *n, "a parsed integer is what its digits say");
    }
    return 0;
}

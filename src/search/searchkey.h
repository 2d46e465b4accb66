#pragma once
// Search text preparation and interpretation, without widgets.
#include "codepoint.h"

#include <QString>
#include <QStringList>

// The search text read for every kind of search.
struct SearchKey {
    QString text;           // the normalized text without its first "U+" and first "MJ"
    int digitPos = -1;      // 1-based position of the first digit; -1 when there is none
    qint64 number = -1;     // the whole number from that digit on; 0 when it is none; -1 without digits
    CodePoints codePoints;  // of text, with the final 0
    char32_t firstCode = 0; // the first code point, 0 for an empty text
    bool startsWithDigitOrKana = false;
    // text read as a whole number (decimal within 32-bit, or "0X" + hex)
    bool isWholeNumber = false;
    // The Latin words of the text as typed (blanks between them, letter case
    // kept), where the caller has them; empty otherwise.
    QStringList words;
};

// Blanks removed, full-width ASCII made half-width, a-z upper-cased; empty
// when nothing but blanks and control characters remains.
QString NormalizeSearchText(const QString &text);
SearchKey ParseSearchKey(const QString &normalized);
// Whole-number reading used by the search: decimal digits within the 32-bit
// signed range, or "0X" followed by hexadecimal digits.
bool ParseWholeNumber(const QString &text, qint64 *value);
// The code point a key is looked up as: its first code point when the key is
// one code point, or two of which the second is a variation selector
// (U+E0100 to U+E01EF); otherwise 0.
char32_t SingleCodePoint(const SearchKey &key);
QString RemoveFirst(QString text, const QString &what);
// Readings are a few characters long: a text longer than this is no reading
// and never goes into a LIKE pattern (SQLite refuses one of more than 50,000
// bytes as too complex).
constexpr qsizetype kMaxReadingLength = 1000;
bool CanBeReading(const QString &text);

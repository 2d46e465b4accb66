#pragma once
// Search text preparation and interpretation, without widgets.
#include "codepoint.h"

#include <QString>

struct TSearchKey {
    QString Key;
    int DigitPos = -1;
    qint64 Number = -1;
    CodePoints CodePoints_;
    char32_t FirstCode = 0;
    bool DigitOrKana = false;
    // Key read as a whole number (decimal within 32-bit, or "0X" + hex).
    bool KeyIsNumber = false;
};

QString NormalizeSearchText(const QString &text);
TSearchKey ParseSearchKey(const QString &normalized);
// Whole-number reading used by the search: decimal digits within the 32-bit
// signed range, or "0X" followed by hexadecimal digits.
bool ParseWholeNumber(const QString &text, qint64 *value);
// The code point a key is looked up as: its first code point when the key is
// one code point, or two of which the second is a variation selector
// (U+E0100 to U+E01EF); otherwise 0.
char32_t SingleCodePoint(const TSearchKey &key);
QString RemoveFirst(QString text, const QString &what);
// Readings are a few characters long: a text longer than this is no reading
// and never goes into a LIKE pattern (SQLite refuses one of more than 50,000
// bytes as too complex).
constexpr qsizetype kMaxReadingLength = 1000;
bool CanBeReading(const QString &text);

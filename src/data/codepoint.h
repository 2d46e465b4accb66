#pragma once
// UTF-16 <-> code-point conversions with the exact edge behaviour the
// glyph entries rely on (lone surrogates, inner zeros, values above 10FFFF).
#include <QString>
#include <optional>
#include <vector>

using CodePoints = std::vector<char32_t>;

bool IsHighSurrogate(char16_t unit);
bool IsLowSurrogate(char16_t unit);
// U+E0100 to U+E01EF, the selectors of Ideographic Variation Sequences.
bool IsVariationSelector(char32_t cp);
// Any selector that may follow a base character: the standardized variation
// selectors U+FE00–FE0F too.
bool IsSelector(char32_t cp);
QString UCS4ToText(const CodePoints &seq);
QString CodePointToText(char32_t cp);
CodePoints TextToUCS4(const QString &text);

// Upper-case hexadecimal, at least four digits, no prefix (4E00, 00A9, 20000).
QString HexCode(char32_t cp);

// The integer parser the "$" convention relies on: decimal, or hexadecimal
// after "$" or "0x"/"0X"; optional minus sign. nullopt when not a number.
std::optional<qint64> ParseInteger(const QString &text);

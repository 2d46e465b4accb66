#pragma once
// Format versions of the character database, kept in its PRAGMA user_version.
// Files made before versions were recorded read as version zero: the five
// character tables and sources only. Each constant below names the first
// version that holds a part; the builder writes the newest.
inline constexpr int kDatabaseFormatVersion = 6;
// Registry codes, radicals, aliases, components, meanings, hentaigana sources,
// and the radical choice that agrees with Unihan.
inline constexpr int kAddressTablesVersion = 1;
// The reading index (table readingrow).
inline constexpr int kReadingIndexVersion = 2;
// The packed record list (table recordpack), its first rows at its start
// (version 2 packed it otherwise: such a file's list is read row by row).
inline constexpr int kRecordPackVersion = 3;
// Components by code point (tables partindex, partform, partsof): every
// description of a character, full and side forms of a radical as one
// (version 1 to 3 held text tables component and componentfold instead).
inline constexpr int kPartIndexVersion = 4;
// The stroke count of each part that is no character of table mj (table
// partstroke), for the component palette.
inline constexpr int kPartStrokeVersion = 5;
// The MJ shrink map kept whole (table shrinkmap): per glyph each row's
// table, target, JIS X 0213 code, rank and hops.
inline constexpr int kShrinkMapVersion = 6;

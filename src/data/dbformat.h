#pragma once
// Format versions of the character database, kept in its PRAGMA user_version.
// Files made before versions were recorded read as version zero: the five
// character tables and sources only. Each constant below names the first
// version that holds a part; the builder writes the newest.
inline constexpr int kDatabaseFormatVersion = 3;
// Registry codes, radicals, aliases, components, meanings, hentaigana sources,
// and the radical choice that agrees with Unihan.
inline constexpr int kAddressTablesVersion = 1;
// The reading index (table readingrow).
inline constexpr int kReadingIndexVersion = 2;
// The packed record list (table recordpack), its first rows at its start
// (version 2 packed it otherwise: such a file's list is read row by row).
inline constexpr int kRecordPackVersion = 3;

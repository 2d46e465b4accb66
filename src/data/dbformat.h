#pragma once
// Format versions of the character database, kept in its PRAGMA user_version.
// 0: the five character tables and sources only (files made before versions
//    were recorded). 1: adds the tables of registry codes, radicals, aliases,
//    components, meanings and hentaigana sources, and the radical choice that
//    agrees with Unihan. 2: adds the reading index (table readingrow) and
//    the packed record list (table recordpack).
inline constexpr int kDatabaseFormatVersion = 2;
// The first version that holds the address tables.
inline constexpr int kAddressTablesVersion = 1;
// The first version that holds the reading index.
inline constexpr int kReadingIndexVersion = 2;
// The first version that holds the packed record list.
inline constexpr int kRecordPackVersion = 2;

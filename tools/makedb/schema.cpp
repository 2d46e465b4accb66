// The schema of the character database, and the source tables a build needs.
#include "schema.h"

namespace makedb {

// The inserts in build name no columns and bind by position, so a column added, dropped or moved
// here needs the same change in their placeholders and bind numbers. The layout of mj also shapes
// mj_stage, which is created by a select from it. Columns marked not null take an empty text where
// the source has nothing, as with ivs for a plain glyph. The unique pair of itaiji is what makes
// "insert or ignore" drop a repeated pair.
const char *const kSchema = R"SQL(
create table mj (MJcode text not null, ucs text not null, ucsnum integer not null, ivs text not null,
  font text not null, kakusu integer not null, busyuNo integer not null, yomi text not null,
  buname_public text not null, sesaku text not null);
create table busyu (code text not null, busyuNo integer not null, kakusu integer not null, ucs text not null,
  name text not null, name_public text not null);
create table hentaikana (ucs text not null, font text not null, MJcode text not null, yomi text not null,
  ucsparent text not null);
create table itaiji (ucs text not null, ivucs text not null, unique (ucs, ivucs));
create table oldnewucs (olducs text not null, newucs text not null);
create table sources (name text, version text, licence text, note text);
)SQL";

// Beside the five character tables: what the other addresses of a glyph and
// its information need. An absent value is NULL.
const char *const kAddressSchema = R"SQL(
create table mjinfo (MJcode text primary key, koseki text, toki text, juki text, nyukan_seiji text,
  nyukan_gaiji text, x0213 text, x0212 text, daikanwa text, nihongo_kanji_jiten integer, shin_daijiten integer,
  daijigen integer, daikangorin integer, compat text, svs text, version text not null, note text) without rowid;
create table mjradical (MJcode text not null, seq integer not null, busyuNo integer not null, naikakusu integer,
  primary key (MJcode, seq)) without rowid;
create table glyphalias (alias text primary key, MJcode text not null, kind text not null) without rowid;
create table basechar (ucs text primary key, ucsnum integer not null, font text not null, MJcode text not null,
  ids text, definition text) without rowid;
create table partindex (part integer primary key, wholes blob not null);
create table partform (form integer not null, part integer not null, primary key (form, part)) without rowid;
create table partsof (whole integer primary key, parts blob not null);
create table partstroke (part integer primary key, strokes integer not null);
create table kanasource (MJcode text primary key, jibo text not null, koseki text) without rowid;
create table readingword (word text not null collate nocase, kind integer not null,
  primary key (word, kind)) without rowid;
create table readingrow (word text not null collate nocase, mjrow integer not null, kind integer not null,
  primary key (word, mjrow)) without rowid;
create table recordpack (ord integer primary key, rows blob not null);
-- The shrink map, every row; codes as numbers (x0213 14253 is 1-42-53). The
-- reverse look-up scans it (a few ms): an index on target would add 0.9 MB.
create table shrinkmap (mj integer not null, seq integer not null, tbl integer not null, target integer not null,
  x0213 integer, rank integer, hops integer, primary key (mj, seq)) without rowid;
)SQL";

// Run once the tables are filled, so each index is built in one go instead of being updated at
// every insert, and before analyze, which gathers its statistics from them. None is unique:
// several glyphs may share a character or a registry code. The name mj_kakusu_busyuNo is used
// again in build, where its row of sqlite_stat1 is edited; renamed here alone, that update would
// match nothing.
const char *const kIndexes = R"SQL(
create index mj_MJcode on mj (MJcode);
create index mj_ucs on mj (ucs);
create index mj_font on mj (font);
create index mj_ucsnum_ivs on mj (ucsnum, ivs);
create index mj_kakusu_busyuNo on mj (kakusu, busyuNo);
create index mj_busyuNo_kakusu on mj (busyuNo, kakusu);
create index busyu_code on busyu (code);
create index busyu_busyuNo on busyu (busyuNo);
create index busyu_kakusu on busyu (kakusu);
create index hentaikana_font on hentaikana (font);
create index hentaikana_ucs on hentaikana (ucs);
create index hentaikana_MJcode on hentaikana (MJcode);
create index hentaikana_ucsparent on hentaikana (ucsparent);
create index itaiji_ucs on itaiji (ucs);
create index oldnewucs_olducs on oldnewucs (olducs);
create index oldnewucs_newucs on oldnewucs (newucs);
create index mjinfo_koseki on mjinfo (koseki);
create index mjinfo_toki on mjinfo (toki);
create index mjinfo_juki on mjinfo (juki);
create index mjinfo_nyukan_seiji on mjinfo (nyukan_seiji);
create index mjinfo_nyukan_gaiji on mjinfo (nyukan_gaiji);
create index mjinfo_x0213 on mjinfo (x0213);
create index mjinfo_x0212 on mjinfo (x0212);
create index mjinfo_daikanwa on mjinfo (daikanwa);
)SQL";

// Runs before the temporary database is created, so a wrong source stops with the name of the
// table instead of an SQL error halfway through. Only names are tested; a missing column shows up
// later, when a statement that reads it is prepared.
void requireTables(Db &src, const std::string &path)
{
    // A query on a further source table needs its name here. The list also serves readers outside
    // build itself, such as buildShrinkMap, which takes its rows from mjsm.
    for (const char *t : {"mji", "mji_reading", "mji_rsindex", "mjih", "mjih_phonetic", "joyo_kangxi", "mjsm",
                          "mji_duplicated_ivs", "svs_cjkci", "unihan_each_kRSUnicode", "unihan_kDefinition", "ids",
                          "radeqv", "radicals", "unihan_kTotalStrokes"}) {
        // The names are literals from the list above, so they can be joined into the SQL without
        // binding. The query does not ask for the type, so a view of that name passes too.
        Stmt s(src, std::string("select count(*) from sqlite_master where name='") + t + "'");
        // count(*) yields one row even when nothing matches, so one step is enough and an absent
        // table reads as 0.
        s.step();
        if (s.integer(0) == 0)
            fail(path + " is not the expected MJ data: table " + t + " is missing");
    }
}

} // namespace makedb

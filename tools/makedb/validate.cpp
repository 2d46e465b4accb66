// The form checks every table of a built database must pass.
#include "validate.h"

#include <string>
#include <utility>

namespace makedb {

// Runs a fixed list of read-only SQL queries over the built database, each giving a number that
// must be zero, and fails with the label of the rule that is broken. Some rules look at the form
// of a single value, others at the links between tables, such as every MJcode in mjradical being
// present in mj, and others at row totals. Since the queries compare tables with one another, all
// of them must be filled before the call. A change to how a table is written needs the matching
// rule changed with it.
void validate(Db &out)
{
    // Every value in the form the program builds its look-ups from.
    const std::pair<const char *, const char *> checks[] = {
        {"mj.ucs", "select count(*) from mj where ucs not glob 'U+[0-9A-F][0-9A-F][0-9A-F][0-9A-F]*' or substr(ucs,3) glob '*[^0-9A-F]*' or (length(ucs)>6 and substr(ucs,3,1)='0') or ucsnum<>unicode(font) or 'U+'||printf('%04X',ucsnum)<>ucs"},
        {"mj.ivs", "select count(*) from mj where ivs<>'' and ivs<>substr(ucs,3)||'_'||printf('%X',unicode(substr(font,2,1)))"},
        {"mj.font", "select count(*) from mj where (ivs='' and length(font)<>1) or (ivs<>'' and length(font)<>2)"},
        {"mj.MJcode", "select count(*) from mj where MJcode not glob 'MJ[0-9][0-9][0-9][0-9][0-9][0-9]'"},
        {"mj.kakusu", "select count(*) from mj where kakusu<1 or kakusu>64"},
        {"mj.busyuNo", "select count(*) from mj where busyuNo not in (select busyuNo from busyu)"},
        {"mj.yomi", "select count(*) from mj where yomi<>'' and (yomi not like '・%・' or length(yomi)<3)"},
        {"mj.sesaku", "select count(*) from mj where sesaku not in ('','常用漢字','人名用漢字')"},
        {"busyu.code", "select count(*) from busyu where code<>printf('%04X',unicode(ucs)) or length(ucs)<>1"},
        {"busyu.name", "select count(*) from busyu where instr(name,'(')=0 or name_public not like '・%・'"},
        {"hentaikana.ucs", "select count(*) from hentaikana where ucs<>'U+'||printf('%04X',unicode(font)) or length(font)<>1"},
        {"hentaikana.ucsparent", "select count(*) from hentaikana where ucsparent not glob 'U+30[4-9][0-9A-F]'"},
        {"hentaikana.MJcode", "select count(*) from hentaikana where MJcode not glob 'MJ[0-9][0-9][0-9][0-9][0-9][0-9]'"},
        {"itaiji", "select count(*) from itaiji i where length(ucs)<>1 or length(ivucs)<>1 or ucs=ivucs or not exists (select 1 from itaiji j where j.ucs=i.ivucs and j.ivucs=i.ucs)"},
        {"oldnewucs", "select count(*) from oldnewucs where olducs glob '*[^0-9A-F]*' or newucs glob '*[^0-9A-F]*' or length(olducs)<4 or length(newucs)<4"},
        // The address tables: NULL where a value is absent, never ''.
        {"mjinfo.MJcode", "select (select count(*) from mjinfo where MJcode not in (select MJcode from mj)) + (select count(*) from mj where MJcode not in (select MJcode from mjinfo))"},
        {"mjinfo.koseki", "select count(*) from mjinfo where koseki not glob '[0-9][0-9][0-9][0-9][0-9][0-9]'"},
        {"mjinfo.toki", "select count(*) from mjinfo where toki not glob '[0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9]'"},
        {"mjinfo.juki", "select count(*) from mjinfo where juki not glob 'J+[0-9A-F][0-9A-F][0-9A-F][0-9A-F]'"},
        {"mjinfo.nyukan", "select count(*) from mjinfo where nyukan_seiji not glob '0x[0-9A-F][0-9A-F][0-9A-F][0-9A-F]' and nyukan_seiji not glob '0x[0-9A-F][0-9A-F][0-9A-F][0-9A-F][0-9A-F]' or nyukan_gaiji not glob '0x[0-9A-F][0-9A-F][0-9A-F][0-9A-F]'"},
        {"mjinfo.x0213", "select count(*) from mjinfo where x0213 not glob '[12]-[0-9][0-9]-[0-9][0-9]' or cast(substr(x0213,3,2) as integer) not between 1 and 94 or cast(substr(x0213,6,2) as integer) not between 1 and 94"},
        {"mjinfo.x0212", "select count(*) from mjinfo where x0212 not glob '[0-9][0-9]-[0-9][0-9]' or cast(substr(x0212,1,2) as integer) not between 1 and 94 or cast(substr(x0212,4,2) as integer) not between 1 and 94"},
        {"mjinfo.daikanwa", "select count(*) from mjinfo where daikanwa not glob '[1-9]*' and daikanwa not glob '補[1-9]*' or rtrim(ltrim(daikanwa,'補'),'''') glob '*[^0-9]*' or daikanwa glob '*''''''*'"},
        {"mjinfo dictionaries", "select count(*) from mjinfo where typeof(nihongo_kanji_jiten) not in ('integer','null') or typeof(shin_daijiten) not in ('integer','null') or typeof(daijigen) not in ('integer','null') or typeof(daikangorin) not in ('integer','null') or nihongo_kanji_jiten<1 or shin_daijiten<1 or daijigen<1 or daikangorin<1"},
        {"mjinfo.compat", "select count(*) from mjinfo where length(compat)<>1 or not (unicode(compat) between 63744 and 64255 or unicode(compat) between 194560 and 195103)"},
        {"mjinfo.svs", "select count(*) from mjinfo i where svs is not null and (length(svs)<>2 or unicode(substr(svs,2)) not between 65024 and 65039 or 'U+'||printf('%04X',unicode(svs))<>(select ucs from mj where mj.MJcode=i.MJcode))"},
        {"mjinfo.version", "select count(*) from mjinfo where version='' or version glob '*[^0-9.]*' or version glob '.*' or version glob '*.'"},
        {"mjinfo.note", "select count(*) from mjinfo where note=''"},
        {"mjradical", "select count(*) from mjradical where busyuNo not between 1 and 214 or naikakusu not between 0 and 64 or MJcode not in (select MJcode from mj)"},
        {"mj.busyuNo among mjradical", "select count(*) from mj where not exists (select 1 from mjradical r where r.MJcode=mj.MJcode and r.busyuNo=mj.busyuNo)"},
        {"glyphalias", "select count(*) from glyphalias where MJcode not in (select MJcode from mj) or alias in (select font from mj) or kind not in ('compat','svs','ivs','canonical')"},
        {"glyphalias.alias", "select count(*) from glyphalias where case when length(alias)=1 then kind not in ('compat','canonical') or not (unicode(alias) between 63744 and 64255 or unicode(alias) between 194560 and 195103) when length(alias)=2 then not (kind in ('svs','canonical') and unicode(substr(alias,2)) between 65024 and 65039 or kind='ivs' and unicode(substr(alias,2)) between 917760 and 917999) else 1 end"},
        {"basechar", "select count(*) from basechar b where font<>char(ucsnum) or 'U+'||printf('%04X',ucsnum)<>ucs or ids='' or definition='' or (select ucs from mj where mj.MJcode=b.MJcode) is not ucs"},
        {"basechar rows", "select (select count(*) from basechar) - (select count(distinct ucs) from mj)"},
        {"partindex", "select count(*) from partindex where typeof(wholes)<>'blob' or length(wholes)=0 or length(wholes)%4<>0 or part<=0"},
        {"partsof", "select count(*) from partsof where typeof(parts)<>'blob' or length(parts)=0 or length(parts)%4<>0 or 'U+'||printf('%04X',whole) not in (select ucs from basechar)"},
        {"partform", "select count(*) from partform where form=part or part not in (select part from partindex)"},
        {"partstroke", "select count(*) from partstroke where strokes not between 1 and 64 or part not in (select part from partindex) or part in (select ucsnum from mj)"},
        {"readingword", "select count(*) from readingword where word='' or instr(word,'・')>0 or kind not in (1,2)"},
        {"readingrow", "select count(*) from readingrow r where word='' or instr(word,'・')>0 or kind not in (1,2) or not exists (select 1 from mj where mj.rowid=r.mjrow and instr(case r.kind when 1 then yomi else buname_public end, '・'||r.word||'・')>0)"},
        {"shrinkmap", "select count(*) from shrinkmap where tbl not between 1 and 10 or target<=0 or target>1114111 or seq<1 or 'MJ'||printf('%06d',mj) not in (select MJcode from mj) or x0213 is not null and (x0213/10000 not between 1 and 2 or x0213/100%100 not between 1 and 94 or x0213%100 not between 1 and 94) or rank is not null and (tbl not in (2,3) or rank<1) or hops is not null and (tbl<>4 or hops<1)"},
        {"kanasource", "select count(*) from kanasource where MJcode not in (select MJcode from hentaikana) or length(jibo)<>1 or koseki not glob '[0-9][0-9][0-9][0-9][0-9][0-9]'"},
    };
    // The rules run in the order of the list, so basic ones on mj come before those that lean on
    // its values. In most of them a NULL passes, because comparing it gives NULL and the where
    // clause then skips the row; that is how absent values in mjinfo get through. Two places treat
    // NULL on purpose: the dictionary columns accept the type name 'null' beside 'integer', and
    // basechar uses "is not", so a row whose MJcode has no partner in mj is counted instead of
    // skipped.
    for (const auto &[what, sql] : checks) {
        // Worked values: U+4E00 passes mj.ucs, while U+04E00 is longer than six characters and
        // starts its digits with 0, so it is counted; U+0041 keeps its zero because it is exactly
        // six long. With the selector U+E0100 after the base character, ivs must read 4E00_E0100.
        // In shrinkmap, x0213 packs plane, row and cell into one number: 11602 splits by division
        // and remainder into 1, 16 and 2. The blobs in partindex and partsof must be non-empty
        // multiples of four bytes, so 8 passes and 6 does not.
        const long long bad = count(out, sql);
        // The test is for non-zero, not for more than zero, because "basechar rows" is a
        // difference: three characters too few in basechar give -3, which must fail just as 3
        // does. The mjinfo.MJcode rule adds its two counts instead, so codes missing on one side
        // cannot cancel codes missing on the other. The message carries the label and the number
        // but not the SQL, so a new rule needs a label that leads back to its table and column.
        // Two mj rows with kakusu 0 are reported as "2 rows of mj.kakusu".
        if (bad != 0)
            fail(std::string("validation failed: ") + std::to_string(bad) + " rows of " + what + " are not in the expected form");
    }
}

} // namespace makedb

// glyvant-makedb: builds the program's character database (IPAmj.db3) from
// the MJ character information tables in moji.db and the radical-name table.
#include "dbformat.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <limits>
#include <optional>
#include <tuple>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#ifndef GLYVANT_RADICAL_NAMES
#define GLYVANT_RADICAL_NAMES "radical-names.tsv"
#endif

namespace {

struct Failure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

[[noreturn]] void fail(const std::string &msg) { throw Failure(msg); }

std::vector<char32_t> decodeUtf8(const std::string &s)
{
    std::vector<char32_t> out;
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = s[i];
        int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (len == 0 || i + len > s.size())
            fail("invalid UTF-8 text in the source: " + s);
        char32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
        for (int k = 1; k < len; ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        out.push_back(cp);
        i += len;
    }
    return out;
}

std::string encodeUtf8(char32_t cp)
{
    std::string s;
    if (cp < 0x80) {
        s += char(cp);
    } else if (cp < 0x800) {
        s += char(0xC0 | (cp >> 6));
        s += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        s += char(0xE0 | (cp >> 12));
        s += char(0x80 | ((cp >> 6) & 0x3F));
        s += char(0x80 | (cp & 0x3F));
    } else {
        s += char(0xF0 | (cp >> 18));
        s += char(0x80 | ((cp >> 12) & 0x3F));
        s += char(0x80 | ((cp >> 6) & 0x3F));
        s += char(0x80 | (cp & 0x3F));
    }
    return s;
}

std::string hex(char32_t cp)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04X", unsigned(cp));
    return buf;
}

bool isSelector(char32_t cp) { return cp >= 0xE0100 && cp <= 0xE01EF; }

// A radical number as the source writes it: decimal digits only.
std::optional<int> radicalNumber(const std::string &text)
{
    if (text.empty() || text.size() > 3)
        return std::nullopt;
    int n = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        n = n * 10 + (c - '0');
    }
    return n;
}

const std::string kDot = "\xE3\x83\xBB"; // U+30FB

std::string dotted(const std::vector<std::string> &items)
{
    if (items.empty())
        return "";
    std::string s = kDot;
    for (const auto &i : items)
        s += i + kDot;
    return s;
}

std::string joinDot(const std::vector<std::string> &items)
{
    std::string s;
    for (size_t i = 0; i < items.size(); ++i)
        s += (i ? kDot : "") + items[i];
    return s;
}

// The items of a "・"-separated text that have a "・" on either side: what
// the pattern '%・item・%' matches.
std::vector<std::string> enclosedWords(const std::string &s)
{
    std::vector<std::string> out;
    size_t from = s.find(kDot);
    while (from != std::string::npos) {
        from += kDot.size();
        const size_t at = s.find(kDot, from);
        if (at == std::string::npos)
            break;
        if (at > from)
            out.push_back(s.substr(from, at - from));
        from = at;
    }
    return out;
}

// The items of a "・"-separated text, without empty ones.
std::vector<std::string> splitDotted(const std::string &s)
{
    std::vector<std::string> out;
    size_t from = 0;
    while (from <= s.size()) {
        const size_t at = s.find(kDot, from);
        const std::string item = s.substr(from, at == std::string::npos ? std::string::npos : at - from);
        if (!item.empty())
            out.push_back(item);
        if (at == std::string::npos)
            break;
        from = at + kDot.size();
    }
    return out;
}

class Db {
public:
    Db(const std::string &path, int flags)
    {
        // A plain path, never a URI: "#", "?" and "%" in folder names stay
        // what they are.
        if (sqlite3_open_v2(path.c_str(), &h, flags, nullptr) != SQLITE_OK) {
            std::string e = h ? sqlite3_errmsg(h) : "out of memory";
            sqlite3_close(h);
            h = nullptr;
            fail("cannot open " + path + ": " + e);
        }
    }
    ~Db() { sqlite3_close(h); }
    void exec(const std::string &sql)
    {
        char *err = nullptr;
        if (sqlite3_exec(h, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
            std::string e = err ? err : "?";
            sqlite3_free(err);
            fail(e + " in: " + sql);
        }
    }
    sqlite3 *h = nullptr;
};

class Stmt {
public:
    Stmt(Db &db, const std::string &sql) : db(db)
    {
        if (sqlite3_prepare_v2(db.h, sql.c_str(), -1, &st, nullptr) != SQLITE_OK)
            fail(std::string(sqlite3_errmsg(db.h)) + " in: " + sql);
    }
    ~Stmt() { sqlite3_finalize(st); }
    bool step()
    {
        const int rc = sqlite3_step(st);
        if (rc == SQLITE_ROW)
            return true;
        if (rc != SQLITE_DONE)
            fail(sqlite3_errmsg(db.h));
        return false;
    }
    std::string text(int c) const
    {
        const auto *t = reinterpret_cast<const char *>(sqlite3_column_text(st, c));
        return t ? std::string(t, sqlite3_column_bytes(st, c)) : std::string();
    }
    long long integer(int c) const { return sqlite3_column_int64(st, c); }
    bool isNull(int c) const { return sqlite3_column_type(st, c) == SQLITE_NULL; }
    bool isInteger(int c) const { return sqlite3_column_type(st, c) == SQLITE_INTEGER; }
    Stmt &bind(int i, const std::string &v)
    {
        sqlite3_bind_text(st, i, v.c_str(), int(v.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Stmt &bind(int i, long long v)
    {
        sqlite3_bind_int64(st, i, v);
        return *this;
    }
    Stmt &bindBlob(int i, const std::string &v)
    {
        sqlite3_bind_blob(st, i, v.data(), int(v.size()), SQLITE_TRANSIENT);
        return *this;
    }
    // NULL for an empty text: an absent value, not an empty one.
    Stmt &bindOrNull(int i, const std::string &v)
    {
        if (v.empty())
            sqlite3_bind_null(st, i);
        else
            bind(i, v);
        return *this;
    }
    Stmt &bindOrNull(int i, std::optional<long long> v)
    {
        if (v)
            bind(i, *v);
        else
            sqlite3_bind_null(st, i);
        return *this;
    }
    void insert()
    {
        step();
        reset();
    }
    void reset()
    {
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
    }

private:
    Db &db;
    sqlite3_stmt *st = nullptr;
};

struct RadicalForm {
    std::string ch;
    char32_t cp = 0;
    int strokes = 0;
    std::vector<std::string> names;
};
using Radicals = std::map<int, std::vector<RadicalForm>>;

std::vector<std::string> split(const std::string &s, char sep)
{
    std::vector<std::string> out;
    std::string cur;
    std::istringstream in(s);
    while (std::getline(in, cur, sep))
        out.push_back(cur);
    return out;
}

Radicals readRadicals(const std::string &path)
{
    std::ifstream in(path);
    if (!in)
        fail("cannot read the radical-name table " + path);
    Radicals r;
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line[0] == '#')
            continue;
        const auto cols = split(line, '\t');
        const std::string where = path + ":" + std::to_string(lineNo);
        if (cols.size() < 2)
            fail(where + ": expected a radical number and at least one form");
        int no = 0;
        try {
            no = std::stoi(cols[0]);
        } catch (...) {
            fail(where + ": not a radical number: " + cols[0]);
        }
        if (no < 1 || no > 214 || r.count(no))
            fail(where + ": radical number out of range or repeated: " + cols[0]);
        for (size_t i = 1; i < cols.size(); ++i) {
            const auto f = split(cols[i], ':');
            if (f.size() != 3)
                fail(where + ": a form must read character:strokes:names");
            RadicalForm form;
            form.ch = f[0];
            const auto cps = decodeUtf8(f[0]);
            if (cps.size() != 1)
                fail(where + ": a form must be one character: " + f[0]);
            form.cp = cps[0];
            try {
                form.strokes = std::stoi(f[1]);
            } catch (...) {
                fail(where + ": bad stroke count " + f[1]);
            }
            if (form.strokes < 1 || form.strokes > 64)
                fail(where + ": bad stroke count " + f[1]);
            form.names = split(f[2], '/');
            if (form.names.empty())
                fail(where + ": a form needs a name");
            r[no].push_back(form);
        }
    }
    if (r.size() != 214)
        fail(path + ": expected the 214 radicals, found " + std::to_string(r.size()));
    return r;
}

std::vector<std::string> radicalNames(const std::vector<RadicalForm> &forms)
{
    std::vector<std::string> names;
    for (const auto &f : forms)
        for (const auto &n : f.names)
            if (std::find(names.begin(), names.end(), n) == names.end())
                names.push_back(n);
    return names;
}

const char *kSchema = R"SQL(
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
const char *kAddressSchema = R"SQL(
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
)SQL";

const char *kIndexes = R"SQL(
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

void requireTables(Db &src, const std::string &path)
{
    for (const char *t : {"mji", "mji_reading", "mji_rsindex", "mjih", "mjih_phonetic", "joyo_kangxi", "mjsm",
                          "mji_duplicated_ivs", "svs_cjkci", "unihan_each_kRSUnicode", "unihan_kDefinition", "ids",
                          "radeqv", "radicals", "unihan_kTotalStrokes"}) {
        Stmt s(src, std::string("select count(*) from sqlite_master where name='") + t + "'");
        s.step();
        if (s.integer(0) == 0)
            fail(path + " is not the expected MJ data: table " + t + " is missing");
    }
}

std::map<std::string, std::vector<std::string>> listByKey(Db &src, const std::string &sql)
{
    std::map<std::string, std::vector<std::string>> m;
    Stmt s(src, sql);
    while (s.step())
        m[s.text(0)].push_back(s.text(1));
    return m;
}

struct Counts {
    long long mj = 0, busyu = 0, hentaikana = 0, itaiji = 0, oldnewucs = 0;
    long long basechar = 0, component = 0, glyphalias = 0;
    long long radicalFromUnihan = 0; // rows whose busyuNo is not MJ's first radical
};

long long count(Db &db, const std::string &sql)
{
    Stmt s(db, sql);
    s.step();
    return s.integer(0);
}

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
        {"kanasource", "select count(*) from kanasource where MJcode not in (select MJcode from hentaikana) or length(jibo)<>1 or koseki not glob '[0-9][0-9][0-9][0-9][0-9][0-9]'"},
    };
    for (const auto &[what, sql] : checks) {
        const long long bad = count(out, sql);
        if (bad != 0)
            fail(std::string("validation failed: ") + std::to_string(bad) + " rows of " + what + " are not in the expected form");
    }
}

// A radical MJ lists for a glyph; the inner stroke count is absent where MJ
// writes "-".
struct ListedRadical {
    int no = 0;
    std::optional<long long> inner;
};

std::map<std::string, std::vector<ListedRadical>> readRadicalIndex(Db &src)
{
    std::map<std::string, std::vector<ListedRadical>> m;
    Stmt s(src, "select MJ文字図形名, 部首, 内画数 from mji_rsindex order by rowid");
    while (s.step()) {
        ListedRadical r;
        const auto no = s.isInteger(1) ? std::optional<int>(int(s.integer(1))) : radicalNumber(s.text(1));
        if (!no)
            fail("table mji_rsindex, row " + s.text(0) + ", column 部首: not a radical number: '" + s.text(1) + "'");
        r.no = *no;
        if (s.isInteger(2))
            r.inner = s.integer(2);
        else if (s.text(2) != "-")
            fail("mji_rsindex: " + s.text(0) + " has an inner stroke count " + s.text(2));
        m[s.text(0)].push_back(r);
    }
    return m;
}

// Unihan's radicals of each character (kRSUnicode, "85.3" or "120'.3"), in
// Unihan's order.
std::map<char32_t, std::vector<int>> readUnihanRadicals(Db &src)
{
    std::map<char32_t, std::vector<int>> m;
    Stmt s(src, "select UCS, value from unihan_each_kRSUnicode order by UCS, i");
    while (s.step()) {
        const auto cps = decodeUtf8(s.text(0));
        const std::string v = s.text(1);
        const size_t digits = v.find_first_not_of("0123456789");
        if (cps.size() != 1 || digits == 0 || digits == std::string::npos)
            fail("unihan_each_kRSUnicode: unexpected value " + s.text(0) + " " + v);
        m[cps[0]].push_back(std::stoi(v.substr(0, digits)));
    }
    return m;
}

// MJ lists up to four radicals, mostly in ascending number, so its first one
// is no rank: the glyph is filed under the one Unihan gives the character,
// when MJ lists it, otherwise under MJ's first.
int chooseRadical(const std::vector<ListedRadical> &listed, const std::vector<int> *unihan)
{
    if (unihan)
        for (int u : *unihan)
            for (const auto &r : listed)
                if (r.no == u)
                    return u;
    return listed.front().no;
}

bool isIdeograph(char32_t c)
{
    return (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0x20000 && c <= 0x3FFFF);
}

// What an ideographic description names as a part: ideographs, radical
// forms, strokes and 〇; not its operators, variation marks or digits.
bool isPart(char32_t c)
{
    return isIdeograph(c) || (c >= 0x2E80 && c <= 0x2FDF) || (c >= 0x31C0 && c <= 0x31E5) || c == 0x3007;
}

// Unencoded components that descriptions write as {NN}, where the part
// they are drawn from is plain: {46} is 田 with the hook of 乚 through it (the
// lower half of 電 and 竜), as 电 is.
const std::pair<const char *, const char *> kUnencodedParts[] = {{"{46}", "\xE2\xBF\xBB\xE7\x94\xB0\xE4\xB9\x9A"}};
// Further descriptions of characters whose sources give only a form that
// hides a part: 电 holds 田 as {46} does.
const std::pair<char32_t, const char *> kMoreDescriptions[] = {{U'\u7535', "\xE2\xBF\xBB\xE7\x94\xB0\xE4\xB9\x9A"}};

std::string withUnencodedPartsSpelled(std::string ids)
{
    for (const auto &[code, spelled] : kUnencodedParts)
        for (size_t at = ids.find(code); at != std::string::npos; at = ids.find(code, at))
            ids.replace(at, std::strlen(code), spelled);
    return ids;
}

// Every description of each character, as the sources give them (the
// Japanese one first), without repeats.
std::map<char32_t, std::vector<std::string>> readDescriptions(Db &src)
{
    std::map<char32_t, std::vector<std::string>> m;
    Stmt s(src, "select UCS, source, IDS from ids order by rowid");
    while (s.step()) {
        const auto cps = decodeUtf8(s.text(0));
        if (cps.size() != 1)
            fail("ids: unexpected character " + s.text(0));
        auto &all = m[cps[0]];
        const std::string ids = s.text(2);
        if (std::find(all.begin(), all.end(), ids) != all.end())
            continue;
        if (s.text(1).find('J') != std::string::npos)
            all.insert(all.begin(), ids);
        else
            all.push_back(ids);
    }
    for (const auto &[c, ids] : kMoreDescriptions)
        m[c].push_back(ids);
    return m;
}

// The description shown for a character: the Japanese one where sources differ.
std::map<char32_t, std::string> shownDescriptions(const std::map<char32_t, std::vector<std::string>> &all)
{
    std::map<char32_t, std::string> m;
    for (const auto &[c, ids] : all)
        if (!ids.empty())
            m[c] = ids.front();
    return m;
}

// A part a description names, and whether it is the first of a
// left-to-right operator (the left-hand side).
struct NamedPart {
    char32_t part;
    bool atLeft;
};

// The parts named directly by a description; unencoded parts ({12}) and
// the character itself (an atomic description) are left out.
std::vector<NamedPart> namedParts(const std::string &ids, char32_t self)
{
    std::vector<NamedPart> out;
    bool unencoded = false;
    char32_t before = 0;
    for (char32_t c : decodeUtf8(withUnencodedPartsSpelled(ids))) {
        if (c == U'{' || c == U'}')
            unencoded = c == U'{';
        else if (!unencoded && isPart(c) && c != self)
            out.push_back({c, before == U'\u2FF0' || before == U'\u2FF2'});
        before = c;
    }
    return out;
}

std::vector<char32_t> directParts(const std::string &ids, char32_t self)
{
    std::vector<char32_t> out;
    for (const NamedPart &p : namedParts(ids, self))
        out.push_back(p.part);
    return out;
}

// A radical in Unihan's kRSUnicode: "85.0", "90'.0" (simplified), "96.-1"
// (the radical's form with strokes fewer than the radical).
struct RadicalStroke {
    int radical = 0;
    bool simplified = false;
    int residual = 0;
};

std::map<char32_t, std::vector<RadicalStroke>> readRadicalStrokes(Db &src)
{
    std::map<char32_t, std::vector<RadicalStroke>> m;
    Stmt s(src, "select UCS, value from unihan_each_kRSUnicode order by UCS, i");
    while (s.step()) {
        const auto cps = decodeUtf8(s.text(0));
        const std::string v = s.text(1);
        const size_t dot = v.find('.');
        if (cps.size() != 1 || dot == std::string::npos || dot == 0)
            continue;
        RadicalStroke r;
        r.simplified = v.find('\'') != std::string::npos && v.find('\'') < dot;
        try {
            r.radical = std::stoi(v.substr(0, dot));
            r.residual = std::stoi(v.substr(dot + 1));
        } catch (...) {
            continue;
        }
        m[cps[0]].push_back(r);
    }
    return m;
}

// The full form of each radical (水, 手, 艸) and what a search counts as that
// form: the radical's side forms (氵 氺, 扌, 艹) and the radical characters
// of the Kangxi and supplement blocks (⽔, ⺡). A side form is a unified
// ideograph that Unihan files under the radical with no strokes beyond it
// (or fewer) and that is either the equivalent ideograph of a radical
// character or described by Unihan as the radical. The rest of the radical
// characters fold into their equivalent ideograph.
class FormGroups {
    // Equivalents of radical characters that are characters of their own,
    // which the radical's full form never stands for: 巳 (the snake, ⺒) in
    // 巷 and 祀 is no 己.
    inline static const std::set<char32_t> kOwnCharacters{U'\u5DF3'};

public:
    FormGroups(Db &src)
    {
        std::map<int, char32_t> full;
        {
            Stmt s(src, "select radical_number, radical_character, radical_CJKUI from radicals "
                        "where radical_simplified=0 order by radical_number");
            while (s.step()) {
                const auto kangxi = decodeUtf8(s.text(1)), unified = decodeUtf8(s.text(2));
                if (unified.size() != 1)
                    continue;
                full[int(s.integer(0))] = unified[0];
                if (kangxi.size() == 1)
                    add(kangxi[0], unified[0]);
            }
        }
        const auto strokes = readRadicalStrokes(src);
        // The radical a unified ideograph is a form of, with the test that
        // must hold besides no strokes beyond the radical.
        auto radicalFormOf = [&](char32_t c, bool plainEnough) -> std::optional<char32_t> {
            const auto it = strokes.find(c);
            if (it == strokes.end() || !plainEnough)
                return std::nullopt;
            for (const RadicalStroke &r : it->second)
                if (!r.simplified && r.residual <= 0)
                    if (const auto f = full.find(r.radical); f != full.end() && f->second != c)
                        return f->second;
            return std::nullopt;
        };
        std::vector<std::pair<char32_t, char32_t>> equivalents;
        {
            Stmt s(src, "select radical_character, radical_CJKUI from radeqv order by rowid");
            while (s.step()) {
                const auto from = decodeUtf8(s.text(0)), to = decodeUtf8(s.text(1));
                if (from.size() == 1 && to.size() == 1)
                    equivalents.emplace_back(from[0], to[0]);
            }
        }
        for (const auto &[radicalChar, unified] : equivalents)
            if (const auto f = radicalFormOf(unified, true); f && !kOwnCharacters.count(unified))
                add(unified, *f);
        {
            Stmt s(src, "select UCS, value from unihan_kDefinition");
            while (s.step()) {
                const auto cps = decodeUtf8(s.text(0));
                std::string d = s.text(1);
                std::transform(d.begin(), d.end(), d.begin(), [](unsigned char ch) { return char(std::tolower(ch)); });
                if (cps.size() == 1 && !groups.count(cps[0]) && isIdeograph(cps[0]))
                    if (const auto f = radicalFormOf(cps[0], d.find("radical") != std::string::npos))
                        add(cps[0], *f);
            }
        }
        for (const auto &[radicalChar, unified] : equivalents)
            if (!groups.count(radicalChar))
                for (char32_t g : of(unified))
                    add(radicalChar, g);
        // The right-hand 阝 of 郎 is 邑's side form and the left-hand one of
        // 陳 阜's; descriptions write both as U+961D. 月 stands for 肉 in
        // 腸 and 肝 alike.
        if (const auto a = full.find(163); a != full.end() && groups.count(U'\u961D'))
            add(U'\u961D', a->second);
        if (const auto a = full.find(130); a != full.end())
            add(U'\u6708', a->second), add(U'\u6708', U'\u6708');
    }
    // The full forms a part counts as: itself when it is none's form.
    std::vector<char32_t> of(char32_t c) const
    {
        const auto it = groups.find(c);
        return it == groups.end() ? std::vector<char32_t>{c} : it->second;
    }
    // The same for a part at the left of its description (⿰阝東) or
    // elsewhere: 阝 on the left is 阜's form, on the right 邑's.
    std::vector<char32_t> of(char32_t c, bool atLeft) const
    {
        std::vector<char32_t> all = of(c);
        if (c == U'\u961D' && all.size() == 2) {
            const char32_t hill = U'\u961C', town = U'\u9091';
            const char32_t wanted = atLeft ? hill : town;
            if (std::find(all.begin(), all.end(), wanted) != all.end())
                return {wanted};
        }
        return all;
    }
    const std::map<char32_t, std::vector<char32_t>> &all() const { return groups; }

private:
    void add(char32_t form, char32_t fullForm)
    {
        auto &g = groups[form];
        if (std::find(g.begin(), g.end(), fullForm) == g.end())
            g.push_back(fullForm);
    }
    std::map<char32_t, std::vector<char32_t>> groups;
};

// Every part of a character down to strokes, counted as often as it occurs
// (森 holds 木 three times: once directly, twice through 林). A character
// with several descriptions counts each part as often as the description
// that holds it most often does, so any description finds it. With form
// groups, a part counts as its full forms, and a form inside another form
// of the same group (王 in 玉) is not counted twice.
class PartCounter {
public:
    using Counts = std::map<char32_t, long long>;
    PartCounter(const std::map<char32_t, std::vector<std::string>> &ids, const FormGroups *groups)
        : ids(ids), groups(groups)
    {
    }
    Counts of(char32_t c)
    {
        int cut = kNone;
        return count(c, 0, cut);
    }

private:
    static constexpr int kNone = std::numeric_limits<int>::max();
    static constexpr char32_t kSubtraction = U'\u31EF';
    static constexpr char32_t kVariationIndicator = U'\u303E';
    // cut: the least depth of a character under way that the count led back
    // to. A description that names a character under way (𬺰 as ⿱才丶 while
    // 才 is counted as ⿹𬺰㇒) is left out; a count that left one out for a
    // character further up is not kept, as it holds only there.
    Counts count(char32_t c, int depth, int &cut)
    {
        if (const auto it = memo.find(c); it != memo.end())
            return it->second;
        underWay[c] = depth;
        Counts best;
        int reached = kNone;
        const auto d = ids.find(c);
        // A description that says the character is only a variant of it
        // (〾) counts where there is no other.
        auto variantOnly = [](const std::string &i) { return i.rfind(encodeUtf8(kVariationIndicator), 0) == 0; };
        const bool plainOnes = d != ids.end() && !std::all_of(d->second.begin(), d->second.end(), variantOnly);
        if (d != ids.end())
            for (const std::string &ids : d->second) {
                if (plainOnes && variantOnly(ids))
                    continue;
                Counts parts;
                bool circular = false;
                auto inner = [&](char32_t p) -> Counts {
                    if (const auto a = underWay.find(p); a != underWay.end()) {
                        circular = true;
                        reached = std::min(reached, a->second);
                        return {};
                    }
                    return count(p, depth + 1, reached);
                };
                auto add = [&](char32_t p, int sign, bool atLeft) {
                    const Counts in = inner(p);
                    for (const auto &[q, k] : in)
                        parts[q] += sign * k;
                    for (char32_t g : groups ? groups->of(p, atLeft) : std::vector<char32_t>{p})
                        parts[g] += in.count(g) ? 0 : sign;
                };
                const auto cps = decodeUtf8(ids);
                if (std::count(cps.begin(), cps.end(), kSubtraction) > 0) {
                    // ㇯AB: A less B (𣥂 is 少 less 丶): the parts of A but
                    // not A itself, less B and its parts. Only at the start.
                    if (cps.size() < 3 || cps[0] != kSubtraction || !isPart(cps[1])
                        || std::count(cps.begin(), cps.end(), kSubtraction) > 1)
                        continue;
                    for (const auto &[q, k] : inner(cps[1]))
                        parts[q] += k;
                    std::string rest;
                    for (size_t i = 2; i < cps.size(); ++i)
                        rest += encodeUtf8(cps[i]);
                    // What is taken away must be among A's parts: 丅 as 下
                    // less 丶 would keep 卜, which holds the 丶 unseen.
                    const auto taken = namedParts(rest, c);
                    auto held = [&](const NamedPart &p) {
                        if (parts.count(p.part))
                            return true;
                        const auto forms = groups ? groups->of(p.part, p.atLeft) : std::vector<char32_t>{};
                        return std::any_of(forms.begin(), forms.end(), [&](char32_t g) { return parts.count(g) > 0; });
                    };
                    if (!std::all_of(taken.begin(), taken.end(), held))
                        continue;
                    for (const NamedPart &p : taken)
                        add(p.part, -1, p.atLeft);
                    for (auto it = parts.begin(); it != parts.end();)
                        it = it->second > 0 ? std::next(it) : parts.erase(it);
                } else {
                    for (const NamedPart &p : namedParts(ids, c))
                        add(p.part, 1, p.atLeft);
                }
                if (circular)
                    continue;
                for (const auto &[q, k] : parts)
                    best[q] = std::max(best[q], k);
            }
        underWay.erase(c);
        if (reached >= depth)
            memo[c] = best;
        else
            cut = std::min(cut, reached);
        return best;
    }

    const std::map<char32_t, std::vector<std::string>> &ids;
    const FormGroups *groups;
    std::map<char32_t, Counts> memo;
    std::map<char32_t, int> underWay;
};

// A list of (code point, count) pairs packed four bytes each: the code point
// in three bytes, most significant first, then the count (at most 255).
std::string packParts(const std::vector<std::pair<char32_t, long long>> &items)
{
    std::string blob;
    blob.reserve(items.size() * 4);
    for (const auto &[cp, k] : items) {
        blob.push_back(char((cp >> 16) & 0xFF));
        blob.push_back(char((cp >> 8) & 0xFF));
        blob.push_back(char(cp & 0xFF));
        blob.push_back(char(std::min<long long>(k, 255)));
    }
    return blob;
}

// basechar: per base character of mj its default glyph (the one the font
// shows for the character alone, else the first of its family), its
// description and its English meaning.
long long buildBaseCharacters(Db &src, Db &out, const std::map<char32_t, std::string> &plainGlyph,
                              const std::map<char32_t, std::string> &ids)
{
    std::map<char32_t, std::string> meaning;
    {
        Stmt s(src, "select UCS, value from unihan_kDefinition");
        while (s.step()) {
            const auto cps = decodeUtf8(s.text(0));
            if (cps.size() == 1)
                meaning[cps[0]] = s.text(1);
        }
    }
    long long n = 0;
    Stmt fam(out, "select ucsnum, MJcode from mj order by ucsnum, ivs");
    Stmt ins(out, "insert into basechar values (?,?,?,?,?,?)");
    char32_t last = 0;
    while (fam.step()) {
        const auto base = char32_t(fam.integer(0));
        if (base == last)
            continue;
        last = base;
        const auto plain = plainGlyph.find(base);
        const auto d = ids.find(base);
        const auto m = meaning.find(base);
        ins.bind(1, "U+" + hex(base)).bind(2, (long long)base).bind(3, encodeUtf8(base));
        ins.bind(4, plain != plainGlyph.end() ? plain->second : fam.text(1));
        ins.bindOrNull(5, d != ids.end() ? d->second : std::string());
        ins.bindOrNull(6, m != meaning.end() ? m->second : std::string()).insert();
        ++n;
    }
    return n;
}

// partstroke: the stroke count of each part that is no character of mj
// (mj has its own), for a table of components by stroke count: Unihan's
// total, the first where it gives two; a stroke of the CJK strokes block is
// one. Parts without either are left out.
template <typename ByPart>
void buildPartStrokes(Db &src, Db &out, const ByPart &byPart)
{
    std::set<char32_t> inMj;
    {
        Stmt m(out, "select distinct ucsnum from mj");
        while (m.step())
            inMj.insert(char32_t(m.integer(0)));
    }
    std::map<char32_t, int> total;
    {
        Stmt s(src, "select UCS, value from unihan_kTotalStrokes");
        while (s.step()) {
            const auto cps = decodeUtf8(s.text(0));
            try {
                if (cps.size() == 1)
                    total[cps[0]] = std::stoi(s.text(1));
            } catch (...) {
            }
        }
    }
    Stmt ins(out, "insert into partstroke values (?,?)");
    for (const auto &entry : byPart) {
        const char32_t part = entry.first;
        if (inMj.count(part))
            continue;
        int strokes = 0;
        if (part >= 0x31C0 && part <= 0x31E5)
            strokes = 1;
        else if (const auto t = total.find(part); t != total.end())
            strokes = t->second;
        if (strokes >= 1 && strokes <= 64)
            ins.bind(1, (long long)part).bind(2, (long long)strokes).insert();
    }
}

// partindex: for each part (a full form standing for its side forms too),
// the base characters that hold it and how often, in code-point order, so
// that "holds all of these" reads one value per typed part. partform: each
// side form or radical character and the full forms it counts as. partsof:
// the parts of each base character as its descriptions name them, for the
// information shown about it, the most frequent first.
long long buildComponents(Db &src, Db &out, const std::map<char32_t, std::vector<std::string>> &ids)
{
    const FormGroups groups(src);
    PartCounter grouped(ids, &groups), plain(ids, nullptr);
    std::vector<char32_t> wholes;
    {
        Stmt b(out, "select ucsnum from basechar order by ucsnum");
        while (b.step())
            wholes.push_back(char32_t(b.integer(0)));
    }
    std::map<char32_t, std::vector<std::pair<char32_t, long long>>> byPart;
    long long n = 0;
    {
        Stmt ins(out, "insert into partsof values (?,?)");
        for (char32_t w : wholes) {
            // A character holds itself: 木末 finds 末 as well as 沫.
            PartCounter::Counts held = grouped.of(w);
            for (char32_t g : groups.of(w))
                held[g] = std::max<long long>(held[g], 1);
            for (const auto &[part, k] : held)
                byPart[part].emplace_back(w, k);
            const PartCounter::Counts plainParts = plain.of(w);
            std::vector<std::pair<char32_t, long long>> own(plainParts.begin(), plainParts.end());
            if (own.empty())
                continue;
            std::stable_sort(own.begin(), own.end(), [](const auto &a, const auto &b) { return a.second > b.second; });
            ins.bind(1, (long long)w).bindBlob(2, packParts(own)).insert();
        }
    }
    Stmt ins(out, "insert into partindex values (?,?)");
    for (const auto &[part, in] : byPart) {
        ins.bind(1, (long long)part).bindBlob(2, packParts(in)).insert();
        n += (long long)in.size();
    }
    Stmt form(out, "insert or ignore into partform values (?,?)");
    for (const auto &[f, fulls] : groups.all())
        for (char32_t g : fulls)
            if (g != f && byPart.count(g))
                form.bind(1, (long long)f).bind(2, (long long)g).insert();
    buildPartStrokes(src, out, byPart);
    return n;
}

// glyphalias: other texts that stand for one MJ glyph. MJ's own first: the
// compatibility ideograph the font maps to a glyph, the compatibility
// ideographs MJ names for others, the implemented standardized variants and
// the duplicated IVS; then the standardized variants of those compatibility
// ideographs; last, compatibility ideographs MJ does not name, by their
// canonical equivalent's default glyph.
long long buildAliases(Db &src, Db &out, const std::vector<std::pair<std::string, std::string>> &compatOf)
{
    Stmt ins(out, "insert or ignore into glyphalias values (?,?,?)");
    for (const auto &[alias, mj] : compatOf)
        ins.bind(1, alias).bind(2, mj).bind(3, "compat").insert();
    out.exec("insert or ignore into glyphalias select compat, MJcode, 'compat' from mjinfo where compat is not null "
             "order by MJcode");
    out.exec("insert or ignore into glyphalias select svs, MJcode, 'svs' from mjinfo where svs is not null");
    {
        Stmt dup(src, "select MJ文字図形名, 重複実装したMoji_JohoコレクションIVS from mji_duplicated_ivs order by rowid");
        while (dup.step())
            ins.bind(1, dup.text(1)).bind(2, dup.text(0)).bind(3, "ivs").insert();
    }
    Stmt look(out, "select MJcode from glyphalias where alias=?");
    Stmt plain(out, "select MJcode from basechar where ucs=?");
    auto glyphOf = [](Stmt &q, const std::string &key) {
        q.bind(1, key);
        std::string mj = q.step() ? q.text(0) : std::string();
        q.reset();
        return mj;
    };
    Stmt svs(src, "select SVS, CJKCI from svs_cjkci order by rowid");
    while (svs.step()) {
        const std::string seq = svs.text(0), compat = svs.text(1);
        const auto cps = decodeUtf8(seq);
        if (cps.size() != 2)
            fail("svs_cjkci: unexpected sequence " + seq);
        if (const std::string mj = glyphOf(look, compat); !mj.empty()) {
            ins.bind(1, seq).bind(2, mj).bind(3, "svs").insert();
        } else if (const std::string def = glyphOf(plain, "U+" + hex(cps[0])); !def.empty()) {
            ins.bind(1, compat).bind(2, def).bind(3, "canonical").insert();
            ins.bind(1, seq).bind(2, def).bind(3, "canonical").insert();
        }
    }
    return count(out, "select count(*) from glyphalias");
}

void packRecordList(Db &out);

Counts build(const std::string &mojidata, const std::string &radicalPath, const std::string &output)
{
    if (!std::filesystem::is_regular_file(mojidata))
        fail("source " + mojidata + " not found (expected package/dist/moji.db of @mandel59/mojidata)");
    const Radicals radicals = readRadicals(radicalPath);

    Db src(mojidata, SQLITE_OPEN_READONLY);
    requireTables(src, mojidata);

    const std::string tmp = output + ".tmp";
    std::filesystem::remove(tmp);
    Counts n;
    {
        Db out(tmp, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
        out.exec("pragma journal_mode=off; pragma synchronous=off; pragma cache_size=-131072; pragma temp_store=memory;");
        out.exec(kSchema);
        out.exec(kAddressSchema);
        out.exec("begin");

        // busyu: one row per form; the radical's own row first.
        std::map<int, std::string> radicalPublic;
        {
            Stmt ins(out, "insert into busyu values (?,?,?,?,?,?)");
            for (const auto &[no, forms] : radicals) {
                const auto all = radicalNames(forms);
                radicalPublic[no] = dotted(all);
                const std::string name = forms.front().ch + "\xE9\x83\xA8(" + joinDot(all) + ")"; // 部
                for (size_t i = 0; i < forms.size(); ++i) {
                    const auto &f = forms[i];
                    ins.bind(1, hex(f.cp)).bind(2, (long long)no).bind(3, (long long)f.strokes).bind(4, f.ch);
                    ins.bind(5, name).bind(6, i == 0 ? dotted(all) : dotted(f.names)).insert();
                    ++n.busyu;
                }
            }
        }

        // mj: every glyph that the font implements, with its codes (mjinfo)
        // and every radical MJ lists for it (mjradical).
        const auto readings = listByKey(src, "select MJ文字図形名, 読み from mji_reading order by rowid");
        const auto rsindex = readRadicalIndex(src);
        const auto unihanRadicals = readUnihanRadicals(src);
        std::map<std::string, std::string> baseOf; // MJ code -> base character
        std::map<char32_t, std::string> plainGlyph; // base -> the MJ code the font shows for it alone
        std::vector<std::pair<std::string, std::string>> compatOf; // (compatibility ideograph, MJ code)
        // Whole readings (1) and radical names (2) as the reading searches
        // match them, so a search can tell at once that a reading is nowhere.
        std::set<std::pair<std::string, int>> words;
        {
            Stmt rows(src, "select MJ文字図形名, 実装したUCS, 実装したMoji_JohoコレクションIVS, 総画数, 漢字施策, "
                           "戸籍統一文字番号, 登記統一文字番号, 住基ネット統一文字コード, 入管正字コード, 入管外字コード, "
                           "X0213, X0212, 大漢和, 日本語漢字辞典, 新大字典, 大字源, 大漢語林, 対応する互換漢字, 実装したSVS, "
                           "MJ文字図形バージョン, 備考 from mji order by MJ文字図形名");
            // Staged, then stored in the record list's order so that reading
            // the list walks the file front to back.
            out.exec("create temp table mj_stage as select * from mj where 0");
            Stmt ins(out, "insert into mj_stage values (?,?,?,?,?,?,?,?,?,?)");
            Stmt info(out, "insert into mjinfo values (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
            Stmt rad(out, "insert into mjradical values (?,?,?,?)");
            while (rows.step()) {
                const std::string mj = rows.text(0), ucs = rows.text(1), ivs = rows.text(2);
                if (ucs.empty() && ivs.empty())
                    continue;
                const std::string glyph = ivs.empty() ? ucs : ivs;
                const auto cps = decodeUtf8(glyph);
                if (ivs.empty() ? cps.size() != 1 : (cps.size() != 2 || !isSelector(cps[1])))
                    fail(mojidata + ": " + mj + " has an unexpected glyph " + glyph);
                const char32_t base = cps[0];
                const auto rs = rsindex.find(mj);
                if (rs == rsindex.end())
                    fail(mojidata + ": " + mj + " has no radical");
                for (const auto &r : rs->second)
                    if (!radicals.count(r.no))
                        fail(mojidata + ": " + mj + " has an unknown radical " + std::to_string(r.no));
                const auto ur = unihanRadicals.find(base);
                const int radical = chooseRadical(rs->second, ur == unihanRadicals.end() ? nullptr : &ur->second);
                if (radical != rs->second.front().no)
                    ++n.radicalFromUnihan;
                const auto rd = readings.find(mj);
                const std::string sesaku = rows.text(4);
                ins.bind(1, mj).bind(2, "U+" + hex(base)).bind(3, (long long)base);
                ins.bind(4, ivs.empty() ? std::string() : hex(base) + "_" + hex(cps[1])).bind(5, glyph);
                ins.bind(6, rows.integer(3)).bind(7, (long long)radical);
                ins.bind(8, rd == readings.end() ? std::string() : dotted(rd->second));
                ins.bind(9, radicalPublic[radical]).bind(10, sesaku).insert();
                baseOf[mj] = encodeUtf8(base);
                ++n.mj;
                if (rd != readings.end())
                    words.insert({dotted(rd->second), 1});
                words.insert({radicalPublic[radical], 2});

                info.bind(1, mj);
                for (int c = 5; c <= 11; ++c) // registry and JIS codes, as MJ writes them
                    info.bindOrNull(c - 3, rows.text(c));
                info.bindOrNull(9, rows.text(12)); // 大漢和: a number, 補 + number, or number + primes
                for (int c = 13; c <= 16; ++c)
                    info.bindOrNull(c - 3, rows.isNull(c) ? std::nullopt : std::optional<long long>(rows.integer(c)));
                info.bindOrNull(14, rows.text(17)).bindOrNull(15, rows.text(18));
                info.bind(16, rows.text(19)).bindOrNull(17, rows.text(20)).insert();
                for (size_t i = 0; i < rs->second.size(); ++i)
                    rad.bind(1, mj).bind(2, (long long)i + 1).bind(3, (long long)rs->second[i].no)
                        .bindOrNull(4, rs->second[i].inner).insert();

                const auto implemented = decodeUtf8(ucs);
                if (implemented.size() == 1 && implemented[0] == base)
                    plainGlyph[base] = mj;
                else if (implemented.size() == 1) // a compatibility ideograph that shows this glyph
                    compatOf.emplace_back(ucs, mj);
            }
            out.exec("insert into mj select * from mj_stage order by ucsnum, ivs, MJcode; drop table mj_stage");
            // A source whose glyph columns are empty or renamed would give a
            // database that opens and shows nothing: keep the old one instead.
            const long long sourceRows = count(src, "select count(*) from mji");
            if (sourceRows == 0)
                fail(mojidata + ": table mji is empty; not the MJ character table expected");
            if (n.mj == 0 || n.mj * 2 < sourceRows)
                fail(mojidata + ": only " + std::to_string(n.mj) + " of the " + std::to_string(sourceRows)
                     + " rows of table mji have a glyph; not the MJ character table expected");
            // The rows a reading statement (yomi like '%・word・%', or the
            // radical names too) finds: the words that stand between two
            // "・" of a record's readings (kind 1) or radical names (kind 2),
            // each with the record's row; a word that is both is kind 1.
            {
                Stmt rows(out, "select rowid, yomi, buname_public from mj");
                Stmt ins(out, "insert or ignore into readingrow values (?,?,?)");
                std::vector<std::tuple<long long, std::string, std::string>> all;
                while (rows.step())
                    all.emplace_back(rows.integer(0), rows.text(1), rows.text(2));
                for (const long long kind : {1LL, 2LL})
                    for (const auto &[row, yomi, names] : all)
                        for (const auto &w : enclosedWords(kind == 1 ? yomi : names))
                            ins.bind(1, w).bind(2, row).bind(3, kind).insert();
            }
            Stmt word(out, "insert or ignore into readingword values (?,?)");
            for (const auto &[w, kind] : words)
                for (const auto &part : splitDotted(w))
                    word.bind(1, part).bind(2, (long long)kind).insert();
        }

        // hentaikana: those with a code point; the parent is the kana of the
        // first sound value.
        {
            const auto phonetic = listByKey(src, "select MJ文字図形名, 音価 from mjih_phonetic order by rowid");
            Stmt rows(src, "select MJ文字図形名, 文字, UCS符号位置, 字母, 字母のUCS符号位置, 戸籍統一文字番号 from mjih "
                           "where UCS符号位置 is not null and UCS符号位置<>'' order by MJ文字図形名");
            Stmt ins(out, "insert into hentaikana values (?,?,?,?,?)");
            Stmt source(out, "insert into kanasource values (?,?,?)");
            while (rows.step()) {
                const std::string mj = rows.text(0), ch = rows.text(1);
                const auto cps = decodeUtf8(ch);
                if (cps.size() != 1 || "U+" + hex(cps[0]) != rows.text(2))
                    fail(mojidata + ": hentaigana " + mj + " does not match its code point " + rows.text(2));
                const auto ph = phonetic.find(mj);
                if (ph == phonetic.end())
                    fail(mojidata + ": hentaigana " + mj + " has no sound value");
                const auto parent = decodeUtf8(ph->second.front());
                if (parent.size() != 1)
                    fail(mojidata + ": hentaigana " + mj + " has an unexpected sound value " + ph->second.front());
                ins.bind(1, "U+" + hex(cps[0])).bind(2, ch).bind(3, mj).bind(4, dotted(ph->second));
                ins.bind(5, "U+" + hex(parent[0])).insert();
                ++n.hentaikana;
                const auto jibo = decodeUtf8(rows.text(3));
                if (jibo.size() != 1 || (!rows.isNull(4) && rows.text(4) != "U+" + hex(jibo[0])))
                    fail(mojidata + ": hentaigana " + mj + " has an unexpected source kanji " + rows.text(3));
                source.bind(1, mj).bind(2, rows.text(3)).bindOrNull(3, rows.text(5)).insert();
            }
        }

        // itaiji: shrink map of each glyph, and the Joyo old forms; both ways.
        {
            Stmt ins(out, "insert or ignore into itaiji values (?,?)");
            auto pair = [&](const std::string &a, const std::string &b) {
                const auto ca = decodeUtf8(a), cb = decodeUtf8(b);
                if (ca.empty() || cb.empty())
                    return;
                // variants are plain characters: drop any selector
                const std::string x = encodeUtf8(ca[0]), y = encodeUtf8(cb[0]);
                if (x == y)
                    return;
                ins.bind(1, x).bind(2, y).insert();
                ins.bind(1, y).bind(2, x).insert();
            };
            Stmt sm(src, "select MJ文字図形名, 縮退UCS from mjsm where 縮退UCS is not null and 縮退UCS<>''");
            while (sm.step()) {
                const auto b = baseOf.find(sm.text(0));
                if (b != baseOf.end())
                    pair(b->second, sm.text(1));
            }
            Stmt jk(src, "select 漢字, 康熙字典体 from joyo_kangxi order by rowid");
            while (jk.step())
                pair(jk.text(0), jk.text(1));
        }

        // oldnewucs: Joyo new forms and their old forms.
        {
            Stmt jk(src, "select 漢字, 康熙字典体 from joyo_kangxi order by rowid");
            Stmt ins(out, "insert into oldnewucs values (?,?)");
            while (jk.step()) {
                const auto nw = decodeUtf8(jk.text(0)), od = decodeUtf8(jk.text(1));
                if (nw.size() != 1 || od.size() != 1)
                    fail(mojidata + ": unexpected Joyo pair " + jk.text(0) + " " + jk.text(1));
                if (nw[0] == od[0])
                    continue;
                ins.bind(1, hex(od[0])).bind(2, hex(nw[0])).insert();
                ++n.oldnewucs;
            }
        }

        {
            const auto ids = readDescriptions(src);
            n.basechar = buildBaseCharacters(src, out, plainGlyph, shownDescriptions(ids));
            n.component = buildComponents(src, out, ids);
        }
        n.glyphalias = buildAliases(src, out, compatOf);

        {
            Stmt ins(out, "insert into sources values (?,?,?,?)");
            ins.bind(1, "MJ文字情報一覧表 (MJ character information table), IPA / 文字情報技術促進協議会")
                .bind(2, "as shipped in npm @mandel59/mojidata 1.8.1")
                .bind(3, "CC BY-SA 2.1 JP")
                .bind(4, "tables mj, hentaikana, itaiji (shrink map), readings and radicals of glyphs; mjinfo, "
                         "mjradical, glyphalias (compatibility ideographs, implemented SVS, duplicated IVS), "
                         "kanasource (source kanji of the hentaigana table)")
                .insert();
            ins.bind(1, "常用漢字表 (Joyo kanji table) old/new forms, via @mandel59/mojidata")
                .bind(2, "1.8.1").bind(3, "public domain (government notice); package MIT")
                .bind(4, "tables oldnewucs, itaiji").insert();
            ins.bind(1, "Japanese radical names (radical-names.tsv)")
                .bind(2, "project data").bind(3, "MIT, as the program")
                .bind(4, "table busyu, mj.buname_public").insert();
            ins.bind(1, "Unihan database (kRSUnicode, kDefinition, kTotalStrokes), Unicode 17.0, via @mandel59/mojidata")
                .bind(2, "1.8.1").bind(3, "Unicode License v3")
                .bind(4, "mj.busyuNo (the radical among MJ's that Unihan files the character under), "
                         "basechar.definition, partform (side forms of radicals), partstroke").insert();
            ins.bind(1, "Standardized variants of CJK compatibility ideographs (StandardizedVariants.txt) and "
                        "equivalent unified ideographs of radicals (EquivalentUnifiedIdeograph.txt), Unicode 17.0, "
                        "via @mandel59/mojidata")
                .bind(2, "1.8.1").bind(3, "Unicode License v3")
                .bind(4, "glyphalias (svs, canonical), partform").insert();
            ins.bind(1, "CJK radicals (CJKRadicals.txt), Unicode 17.0, via @mandel59/mojidata")
                .bind(2, "1.8.1").bind(3, "Unicode License v3")
                .bind(4, "partform (the full form of each radical)").insert();
            ins.bind(1, "Ideographic Description Sequences for CJK Unified Ideographs (BabelStone IDS.TXT), "
                        "via @mandel59/mojidata")
                .bind(2, "1.8.1").bind(3, "not copyrighted, free for any use")
                .bind(4, "basechar.ids, partindex, partsof").insert();
        }
        out.exec(kIndexes);
        out.exec("pragma user_version=" + std::to_string(kDatabaseFormatVersion));
        out.exec("commit");
        n.itaiji = count(out, "select count(*) from itaiji");
        validate(out);
        out.exec("analyze");
        // Reading searches (LIKE, "order by kakusu") scan the whole table;
        // walking this index in order would add a row look-up for every
        // record. It stays in use for the stroke-count equality.
        out.exec("update sqlite_stat1 set stat = stat || ' unordered' where idx='mj_kakusu_busyuNo'");
        packRecordList(out);
    }
    std::filesystem::rename(tmp, output);
    return n;
}

// The record list the program shows at start (MJcode, ucs and font of every
// record, in the order of its statement "select * from mj order by ucsnum,
// ivs "), in one value it reads without a step per row, the first rows at
// its start: the row count (a little-endian 32-bit number), then per row the
// byte lengths of its three texts (one byte each) and the texts in UTF-8.
void packRecordList(Db &out)
{
    std::string blob(4, '\0');
    uint32_t n = 0;
    Stmt rows(out, "select MJcode, ucs, font from mj order by ucsnum, ivs ");
    while (rows.step()) {
        const std::string t[3] = {rows.text(0), rows.text(1), rows.text(2)};
        for (const std::string &x : t) {
            if (x.size() > 255)
                throw Failure("a text of the record list is longer than 255 bytes: " + x.substr(0, 40));
            blob.push_back(char(x.size()));
        }
        for (const std::string &x : t)
            blob += x;
        ++n;
    }
    for (int i = 0; i < 4; ++i)
        blob[size_t(i)] = char((n >> (8 * i)) & 0xFF);
    Stmt ins(out, "insert into recordpack values (0, ?)");
    ins.bindBlob(1, blob).insert();
}

// Whether a database file has the format this builder makes (or a newer one).
bool isCurrent(const std::string &path)
{
    if (!std::filesystem::is_regular_file(path)) {
        std::printf("%s does not exist\n", path.c_str());
        return false;
    }
    Db db(path, SQLITE_OPEN_READONLY);
    const long long version = count(db, "pragma user_version");
    if (version < kDatabaseFormatVersion) {
        std::printf("%s has format %lld; this builder makes format %d\n", path.c_str(), version,
                    kDatabaseFormatVersion);
        return false;
    }
    return true;
}

// Installed, the table lies in the data folder beside bin; in the build
// tree, the sources' copy is used.
std::string defaultRadicals()
{
    std::error_code ec;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    const auto installed = self.parent_path().parent_path() / "share/glyvant/radical-names.tsv";
    if (!ec && std::filesystem::is_regular_file(installed, ec))
        return installed.string();
    return GLYVANT_RADICAL_NAMES;
}

void usage()
{
    std::fprintf(stderr, "usage: glyvant-makedb --mojidata moji.db --output IPAmj.db3 [--radicals radical-names.tsv]\n"
                         "       glyvant-makedb --check IPAmj.db3   (exit 0 when it has the current format)\n");
}

} // namespace

int main(int argc, char **argv)
{
    std::string mojidata, output, radicals = defaultRadicals();
    if (argc == 3 && std::string(argv[1]) == "--check") {
        try {
            return isCurrent(argv[2]) ? 0 : 1;
        } catch (const std::exception &e) {
            std::printf("%s\n", e.what());
            return 1;
        }
    }
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (i + 1 < argc && a == "--mojidata")
            mojidata = argv[++i];
        else if (i + 1 < argc && a == "--output")
            output = argv[++i];
        else if (i + 1 < argc && a == "--radicals")
            radicals = argv[++i];
        else {
            usage();
            return 2;
        }
    }
    if (mojidata.empty() || output.empty()) {
        usage();
        return 2;
    }
    try {
        const auto start = std::chrono::steady_clock::now();
        const Counts n = build(mojidata, radicals, output);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        std::printf("%s: mj %lld, busyu %lld, hentaikana %lld, itaiji %lld, oldnewucs %lld, basechar %lld, "
                    "component %lld, glyphalias %lld; busyuNo from Unihan's radical in %lld rows\n",
                    output.c_str(), n.mj, n.busyu, n.hentaikana, n.itaiji, n.oldnewucs, n.basechar, n.component,
                    n.glyphalias, n.radicalFromUnihan);
        std::printf("built in %.2f s\n", took.count());
        return 0;
    } catch (const std::exception &e) {
        std::filesystem::remove(output + ".tmp");
        std::fprintf(stderr, "glyvant-makedb: %s\n", e.what());
        return 1;
    }
}

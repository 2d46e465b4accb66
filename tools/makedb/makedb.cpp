// glyvant-makedb: builds the program's character database (IPAmj.db3) from
// the MJ character information tables in moji.db and the radical-name table.
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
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
    void insert()
    {
        step();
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
)SQL";

void requireTables(Db &src, const std::string &path)
{
    for (const char *t : {"mji", "mji_reading", "mji_rsindex", "mjih", "mjih_phonetic", "joyo_kangxi", "mjsm"}) {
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
    };
    for (const auto &[what, sql] : checks) {
        const long long bad = count(out, sql);
        if (bad != 0)
            fail(std::string("validation failed: ") + std::to_string(bad) + " rows of " + what + " are not in the expected form");
    }
}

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
        out.exec("pragma journal_mode=off; pragma synchronous=off;");
        out.exec(kSchema);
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

        // mj: every glyph that the font implements.
        const auto readings = listByKey(src, "select MJ文字図形名, 読み from mji_reading order by rowid");
        const auto rsindex = listByKey(src, "select MJ文字図形名, 部首 from mji_rsindex order by rowid");
        std::map<std::string, std::string> baseOf; // MJ code -> base character
        {
            Stmt rows(src, "select MJ文字図形名, 実装したUCS, 実装したMoji_JohoコレクションIVS, 総画数, 漢字施策 from mji "
                           "order by MJ文字図形名");
            // Staged, then stored in the record list's order so that reading
            // the list walks the file front to back.
            out.exec("create temp table mj_stage as select * from mj where 0");
            Stmt ins(out, "insert into mj_stage values (?,?,?,?,?,?,?,?,?,?)");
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
                const auto radical = radicalNumber(rs->second.front());
                if (!radical)
                    fail(mojidata + ": table mji_rsindex, row " + mj + ", column 部首: not a radical number: '"
                         + rs->second.front() + "'");
                if (!radicals.count(*radical))
                    fail(mojidata + ": " + mj + " has an unknown radical " + rs->second.front());
                const auto rd = readings.find(mj);
                const std::string sesaku = rows.text(4);
                ins.bind(1, mj).bind(2, "U+" + hex(base)).bind(3, (long long)base);
                ins.bind(4, ivs.empty() ? std::string() : hex(base) + "_" + hex(cps[1])).bind(5, glyph);
                ins.bind(6, rows.integer(3)).bind(7, (long long)*radical);
                ins.bind(8, rd == readings.end() ? std::string() : dotted(rd->second));
                ins.bind(9, radicalPublic[*radical]).bind(10, sesaku).insert();
                baseOf[mj] = encodeUtf8(base);
                ++n.mj;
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
        }

        // hentaikana: those with a code point; the parent is the kana of the
        // first sound value.
        {
            const auto phonetic = listByKey(src, "select MJ文字図形名, 音価 from mjih_phonetic order by rowid");
            Stmt rows(src, "select MJ文字図形名, 文字, UCS符号位置 from mjih where UCS符号位置 is not null and UCS符号位置<>'' "
                           "order by MJ文字図形名");
            Stmt ins(out, "insert into hentaikana values (?,?,?,?,?)");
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
            Stmt ins(out, "insert into sources values (?,?,?,?)");
            ins.bind(1, "MJ文字情報一覧表 (MJ character information table), IPA / 文字情報技術促進協議会")
                .bind(2, "as shipped in npm @mandel59/mojidata 1.8.1")
                .bind(3, "CC BY-SA 2.1 JP")
                .bind(4, "tables mj, hentaikana, itaiji (shrink map), readings and radicals of glyphs")
                .insert();
            ins.bind(1, "常用漢字表 (Joyo kanji table) old/new forms, via @mandel59/mojidata")
                .bind(2, "1.8.1").bind(3, "public domain (government notice); package MIT")
                .bind(4, "tables oldnewucs, itaiji").insert();
            ins.bind(1, "Japanese radical names (radical-names.tsv)")
                .bind(2, "project data").bind(3, "same licence as the program")
                .bind(4, "table busyu, mj.buname_public").insert();
        }
        out.exec(kIndexes);
        out.exec("commit");
        n.itaiji = count(out, "select count(*) from itaiji");
        validate(out);
        out.exec("analyze");
        // Reading searches (LIKE, "order by kakusu") scan the whole table;
        // walking this index in order would add a row look-up for every
        // record. It stays in use for the stroke-count equality.
        out.exec("update sqlite_stat1 set stat = stat || ' unordered' where idx='mj_kakusu_busyuNo'");
    }
    std::filesystem::rename(tmp, output);
    return n;
}

void usage()
{
    std::fprintf(stderr, "usage: glyvant-makedb --mojidata moji.db --output IPAmj.db3 [--radicals radical-names.tsv]\n");
}

} // namespace

int main(int argc, char **argv)
{
    std::string mojidata, output, radicals = GLYVANT_RADICAL_NAMES;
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
        const Counts n = build(mojidata, radicals, output);
        std::printf("%s: mj %lld, busyu %lld, hentaikana %lld, itaiji %lld, oldnewucs %lld\n", output.c_str(), n.mj,
                    n.busyu, n.hentaikana, n.itaiji, n.oldnewucs);
        return 0;
    } catch (const std::exception &e) {
        std::filesystem::remove(output + ".tmp");
        std::fprintf(stderr, "glyvant-makedb: %s\n", e.what());
        return 1;
    }
}

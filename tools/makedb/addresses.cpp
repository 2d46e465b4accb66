// The base character of each glyph family and the other texts that stand for a glyph.
#include "addresses.h"

#include "text.h"

namespace makedb {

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

} // namespace makedb

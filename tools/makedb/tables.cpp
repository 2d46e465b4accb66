// The build in order: the character tables, the address tables filled beside mj, the sources, the checks.
#include "tables.h"

#include "addresses.h"
#include "components.h"
#include "dbformat.h"
#include "descriptions.h"
#include "radicals.h"
#include "recordpack.h"
#include "schema.h"
#include "shrinkmap.h"
#include "sqlite.h"
#include "text.h"
#include "validate.h"

#include <filesystem>
#include <map>
#include <set>
#include <tuple>
#include <utility>
#include <vector>

namespace makedb {

namespace {

// The range of the ideographic variation selectors, VS17 to VS256. The standardized variants use
// selectors from U+FE00 on, which lie outside it, so such a sequence does not pass as an IVS.
bool isSelector(char32_t cp) { return cp >= 0xE0100 && cp <= 0xE01EF; }

// Groups the second column of a query under its first. Values keep the row order, so the caller's
// "order by" decides what stands first in a list. A key exists only with at least one value, which
// lets a caller use front() once it has found the key.
std::map<std::string, std::vector<std::string>> listByKey(Db &src, const std::string &sql)
{
    std::map<std::string, std::vector<std::string>> m;
    Stmt s(src, sql);
    while (s.step())
        m[s.text(0)].push_back(s.text(1));
    return m;
}

} // namespace

// The database is made in a temporary file that takes the place of the output only by the rename
// at the end, so a failure at an earlier step leaves the existing output as it was. The mj step
// has to precede itaiji, the shrink map, the base characters and the aliases, because it fills
// baseOf, plainGlyph and compatOf, from which they work.
Counts build(const std::string &mojidata, const std::string &radicalPath, const std::string &output)
{
    if (!std::filesystem::is_regular_file(mojidata))
        fail("source " + mojidata + " not found (expected package/dist/moji.db of @mandel59/mojidata)");
    const Radicals radicals = readRadicals(radicalPath);

    Db src(mojidata, SQLITE_OPEN_READONLY);
    requireTables(src, mojidata);

    const std::string tmp = output + ".tmp";
    // A stopped build leaves its file behind, and the create statements would fail on the tables
    // in it.
    std::filesystem::remove(tmp);
    Counts n;
    {
        // The block around this handle closes the database before the rename; statements declared
        // further in are finalized before it.
        Db out(tmp, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
        // Without journal and syncing a crash can ruin the file, which is acceptable for one that
        // is not yet the output. A negative cache size counts KiB, here 128 MiB. These settings
        // come before "begin", as synchronous cannot be changed inside a transaction.
        out.exec("pragma journal_mode=off; pragma synchronous=off; pragma cache_size=-131072; pragma temp_store=memory;");
        out.exec(kSchema);
        out.exec(kAddressSchema);
        // One transaction spans the inserts up to the commit below; otherwise SQLite would commit
        // each row by itself.
        out.exec("begin");

        // busyu: one row per form; the radical's own row first.
        std::map<int, std::string> radicalPublic;
        {
            Stmt ins(out, "insert into busyu values (?,?,?,?,?,?)");
            for (const auto &[no, forms] : radicals) {
                const auto all = radicalNames(forms);
                radicalPublic[no] = dotted(all);
                // All forms of a radical share this name, built on the character of the first
                // form; the escaped bytes are 部 in UTF-8.
                const std::string name = forms.front().ch + "\xE9\x83\xA8(" + joinDot(all) + ")"; // 部
                for (size_t i = 0; i < forms.size(); ++i) {
                    const auto &f = forms[i];
                    ins.bind(1, hex(f.cp)).bind(2, (long long)no).bind(3, (long long)f.strokes).bind(4, f.ch);
                    // With forms named A/B and C, the first row gets A, B and C as public names
                    // and the second only C.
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
            // The loop below reads these columns by position, counted from 0, so a column added in
            // the middle shifts the number of each later one.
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
                // Such a row gets no entry in baseOf either, so itaiji and the shrink map pass
                // over it as well.
                if (ucs.empty() && ivs.empty())
                    continue;
                // The sequence goes first because it names one particular glyph, while the code
                // point alone names the character.
                const std::string glyph = ivs.empty() ? ucs : ivs;
                const auto cps = decodeUtf8(glyph);
                // The reads of cps[0] and, for a sequence, cps[1] below rest on this test: one
                // code point for a plain glyph, a base and a selector for a sequence.
                if (ivs.empty() ? cps.size() != 1 : (cps.size() != 2 || !isSelector(cps[1])))
                    fail(mojidata + ": " + mj + " has an unexpected glyph " + glyph);
                const char32_t base = cps[0];
                const auto rs = rsindex.find(mj);
                if (rs == rsindex.end())
                    fail(mojidata + ": " + mj + " has no radical");
                // All listed radicals are tested, not just the chosen one, because all go into
                // mjradical. An unknown number would also make radicalPublic[radical] create an
                // empty name without a word.
                for (const auto &r : rs->second)
                    if (!radicals.count(r.no))
                        fail(mojidata + ": " + mj + " has an unknown radical " + std::to_string(r.no));
                // Unihan is asked by base character, so the glyphs of one character get the same
                // proposal, but each follows it only where its own MJ list contains that radical.
                const auto ur = unihanRadicals.find(base);
                const int radical = chooseRadical(rs->second, ur == unihanRadicals.end() ? nullptr : &ur->second);
                if (radical != rs->second.front().no)
                    ++n.radicalFromUnihan;
                const auto rd = readings.find(mj);
                const std::string sesaku = rows.text(4);
                ins.bind(1, mj).bind(2, "U+" + hex(base)).bind(3, (long long)base);
                ins.bind(4, ivs.empty() ? std::string() : hex(base) + "_" + hex(cps[1])).bind(5, glyph);
                // An empty text, not NULL, marks a plain glyph. It sorts before any sequence, so
                // in the order ucsnum, ivs the plain glyph leads its character.
                ins.bind(6, rows.integer(3)).bind(7, (long long)radical);
                ins.bind(8, rd == readings.end() ? std::string() : dotted(rd->second));
                ins.bind(9, radicalPublic[radical]).bind(10, sesaku).insert();
                baseOf[mj] = encodeUtf8(base);
                ++n.mj;
                // Many glyphs share the same readings or radical names; the set keeps each dotted
                // text once per kind.
                if (rd != readings.end())
                    words.insert({dotted(rd->second), 1});
                words.insert({radicalPublic[radical], 2});

                info.bind(1, mj);
                // Parameter 1 is the MJ code, so source column 5 goes to parameter 2 and column 11
                // to parameter 8.
                for (int c = 5; c <= 11; ++c) // registry and JIS codes, as MJ writes them
                    info.bindOrNull(c - 3, rows.text(c));
                info.bindOrNull(9, rows.text(12)); // 大漢和: a number, 補 + number, or number + primes
                // Columns 13 to 16 go to parameters 10 to 13. NULL is tested first because
                // integer() gives 0 for it, and an absent dictionary number would be stored as 0.
                for (int c = 13; c <= 16; ++c)
                    info.bindOrNull(c - 3, rows.isNull(c) ? std::nullopt : std::optional<long long>(rows.integer(c)));
                info.bindOrNull(14, rows.text(17)).bindOrNull(15, rows.text(18));
                info.bind(16, rows.text(19)).bindOrNull(17, rows.text(20)).insert();
                // seq counts from 1 in MJ's order, so seq 1 is MJ's first radical even where
                // mj.busyuNo holds another one.
                for (size_t i = 0; i < rs->second.size(); ++i)
                    rad.bind(1, mj).bind(2, (long long)i + 1).bind(3, (long long)rs->second[i].no)
                        .bindOrNull(4, rs->second[i].inner).insert();

                // The implemented code point can stand beside a sequence. If it equals the base,
                // the font shows this glyph for the bare character, and a later row with the same
                // base would replace the entry. If it differs, it becomes a further address of the
                // glyph, passed on to buildAliases.
                const auto implemented = decodeUtf8(ucs);
                if (implemented.size() == 1 && implemented[0] == base)
                    plainGlyph[base] = mj;
                else if (implemented.size() == 1) // a compatibility ideograph that shows this glyph
                    compatOf.emplace_back(ucs, mj);
            }
            // mj_stage was created from mj and has the same columns, so "select *" fits. MJcode as
            // the last key settles ties, which makes the row order, and with it the rowids used by
            // readingrow, repeatable.
            out.exec("insert into mj select * from mj_stage order by ucsnum, ivs, MJcode; drop table mj_stage");
            // A source whose glyph columns are empty or renamed would give a
            // database that opens and shows nothing: keep the old one instead.
            const long long sourceRows = count(src, "select count(*) from mji");
            if (sourceRows == 0)
                fail(mojidata + ": table mji is empty; not the MJ character table expected");
            // Doubling avoids the rounding of a division: of 5 source rows, 2 glyphs fail (4 < 5)
            // and 3 pass (6 is not below 5).
            if (n.mj == 0 || n.mj * 2 < sourceRows)
                fail(mojidata + ": only " + std::to_string(n.mj) + " of the " + std::to_string(sourceRows)
                     + " rows of table mji have a glyph; not the MJ character table expected");
            // The rows a reading statement (yomi like '%・word・%', or the
            // radical names too) finds: the words that stand between two
            // "・" of a record's readings (kind 1) or radical names (kind 2),
            // each with the record's row; a word that is both is kind 1.
            {
                // mj has no integer primary key, so this is its implicit rowid. The numbers stored
                // in readingrow hold only as long as mj is not rewritten; a vacuum may renumber
                // such a table.
                Stmt rows(out, "select rowid, yomi, buname_public from mj");
                Stmt ins(out, "insert or ignore into readingrow values (?,?,?)");
                std::vector<std::tuple<long long, std::string, std::string>> all;
                while (rows.step())
                    all.emplace_back(rows.integer(0), rows.text(1), rows.text(2));
                // Kind 1 runs over all records before kind 2 begins. The key is (word, mjrow), so
                // "insert or ignore" drops a radical name that is already stored as a reading of
                // the same record; with the passes swapped it would be marked 2.
                for (const long long kind : {1LL, 2LL})
                    for (const auto &[row, yomi, names] : all)
                        for (const auto &w : enclosedWords(kind == 1 ? yomi : names))
                            ins.bind(1, w).bind(2, row).bind(3, kind).insert();
            }
            // Here the key is (word, kind), so a word that is both a reading and a radical name
            // keeps two rows, unlike in readingrow.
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
                // The character and its written code point must agree, since the stored ucs is
                // derived from the character and not copied from that column.
                if (cps.size() != 1 || "U+" + hex(cps[0]) != rows.text(2))
                    fail(mojidata + ": hentaigana " + mj + " does not match its code point " + rows.text(2));
                const auto ph = phonetic.find(mj);
                if (ph == phonetic.end())
                    fail(mojidata + ": hentaigana " + mj + " has no sound value");
                // front() is the first sound value by rowid. It must be a single character, as its
                // code point becomes ucsparent, while yomi keeps all the values.
                const auto parent = decodeUtf8(ph->second.front());
                if (parent.size() != 1)
                    fail(mojidata + ": hentaigana " + mj + " has an unexpected sound value " + ph->second.front());
                ins.bind(1, "U+" + hex(cps[0])).bind(2, ch).bind(3, mj).bind(4, dotted(ph->second));
                ins.bind(5, "U+" + hex(parent[0])).insert();
                ++n.hentaikana;
                const auto jibo = decodeUtf8(rows.text(3));
                // The source kanji must be one character in any case; its code point is compared
                // only where the source gives one.
                if (jibo.size() != 1 || (!rows.isNull(4) && rows.text(4) != "U+" + hex(jibo[0])))
                    fail(mojidata + ": hentaigana " + mj + " has an unexpected source kanji " + rows.text(3));
                source.bind(1, mj).bind(2, rows.text(3)).bindOrNull(3, rows.text(5)).insert();
            }
        }

        // itaiji: shrink map of each glyph, and the Joyo old forms; both ways.
        {
            // Several glyphs of one character can shrink to the same target, so equal pairs are
            // expected; the unique constraint of the table drops the repeats.
            Stmt ins(out, "insert or ignore into itaiji values (?,?)");
            auto pair = [&](const std::string &a, const std::string &b) {
                const auto ca = decodeUtf8(a), cb = decodeUtf8(b);
                if (ca.empty() || cb.empty())
                    return;
                // variants are plain characters: drop any selector
                const std::string x = encodeUtf8(ca[0]), y = encodeUtf8(cb[0]);
                // With the selectors gone, a glyph that shrinks to the plain form of its own
                // character gives two equal sides, and a character is not listed as its own
                // variant.
                if (x == y)
                    return;
                // Both directions are stored, so a look-up by the ucs column finds the partner
                // from either side.
                ins.bind(1, x).bind(2, y).insert();
                ins.bind(1, y).bind(2, x).insert();
            };
            Stmt sm(src, "select MJ文字図形名, 縮退UCS from mjsm where 縮退UCS is not null and 縮退UCS<>''");
            while (sm.step()) {
                // The shrink map is keyed by MJ code but itaiji by character, so the code is
                // turned into its base character. Codes without a stored glyph have no entry and
                // are skipped.
                const auto b = baseOf.find(sm.text(0));
                if (b != baseOf.end())
                    pair(b->second, sm.text(1));
            }
            Stmt jk(src, "select 漢字, 康熙字典体 from joyo_kangxi order by rowid");
            while (jk.step())
                pair(jk.text(0), jk.text(1));
        }

        {
            // baseOf is filled in the same pass as mj, so its keys are the codes of the glyphs
            // stored there.
            std::set<std::string> glyphs;
            for (const auto &[mj, base] : baseOf)
                glyphs.insert(mj);
            n.shrinkmap = buildShrinkMap(src, out, glyphs);
        }

        // oldnewucs: Joyo new forms and their old forms.
        {
            Stmt jk(src, "select 漢字, 康熙字典体 from joyo_kangxi order by rowid");
            Stmt ins(out, "insert into oldnewucs values (?,?)");
            while (jk.step()) {
                const auto nw = decodeUtf8(jk.text(0)), od = decodeUtf8(jk.text(1));
                // Stricter than the itaiji step, which cuts each side to its first code point:
                // anything but one character on each side stops the build here.
                if (nw.size() != 1 || od.size() != 1)
                    fail(mojidata + ": unexpected Joyo pair " + jk.text(0) + " " + jk.text(1));
                if (nw[0] == od[0])
                    continue;
                // The source row gives the new form first, the table wants the old one first,
                // hence the crossed order.
                ins.bind(1, hex(od[0])).bind(2, hex(nw[0])).insert();
                ++n.oldnewucs;
            }
        }

        {
            // Read once and used twice: by way of shownDescriptions for the base characters, and
            // directly for the components.
            const auto ids = readDescriptions(src);
            n.basechar = buildBaseCharacters(src, out, plainGlyph, shownDescriptions(ids));
            n.component = buildComponents(src, out, ids);
        }
        n.glyphalias = buildAliases(src, out, compatOf);

        {
            // The last value of each row names the tables drawn from that source, so a table that
            // is renamed or filled from elsewhere needs its entry here changed too.
            Stmt ins(out, "insert into sources values (?,?,?,?)");
            ins.bind(1, "MJ文字情報一覧表 (MJ character information table), IPA / 文字情報技術促進協議会")
                .bind(2, "as shipped in npm @mandel59/mojidata 1.8.1")
                .bind(3, "CC BY-SA 2.1 JP")
                .bind(4, "tables mj, hentaikana, itaiji (shrink map), shrinkmap (MJ縮退マップ, every row), readings and radicals of glyphs; mjinfo, "
                         "mjradical, glyphalias (compatibility ideographs, implemented SVS, duplicated IVS), "
                         "kanasource (source kanji of the hentaigana table)")
                .insert();
            ins.bind(1, "常用漢字表 (Joyo kanji table) old/new forms, via @mandel59/mojidata")
                .bind(2, "1.8.1").bind(3, "public domain (government notice); package MIT")
                .bind(4, "tables oldnewucs, itaiji").insert();
            ins.bind(1, "Japanese radical names (radical-names.tsv)")
                .bind(2, "project data").bind(3, "MIT, as the program")
                .bind(4, "table busyu, mj.buname_public").insert();
            ins.bind(1, "Unihan database (kRSUnicode, kDefinition, kTotalStrokes, kZVariant), Unicode 17.0, via @mandel59/mojidata")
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
            ins.bind(1, "Ideographic variants of the Kanji Database Project (cjkvi radical-variant and non-cognate, "
                        "koseki and UCS source separation variants), via @mandel59/mojidata")
                .bind(2, "1.8.1").bind(3, "MIT")
                .bind(4, "partform (variant and positional forms of radicals)").insert();
        }
        out.exec(kIndexes);
        out.exec("pragma user_version=" + std::to_string(kDatabaseFormatVersion));
        out.exec("commit");
        // Counted in the table because "insert or ignore" does not tell how many rows were stored.
        // A pair counts twice, once per direction.
        n.itaiji = count(out, "select count(*) from itaiji");
        // Comes after the commit but before the rename, so a failure thrown here still keeps the
        // file from becoming the output.
        validate(out);
        // Creates and fills sqlite_stat1, which the update below edits, so the two cannot change
        // places.
        out.exec("analyze");
        // Reading searches (LIKE, "order by kakusu") scan the whole table;
        // walking this index in order would add a row look-up for every
        // record. It stays in use for the stroke-count equality.
        out.exec("update sqlite_stat1 set stat = stat || ' unordered' where idx='mj_kakusu_busyuNo'");
        // Needs the finished mj, since it packs the rows present at this moment; a later change to
        // mj would not reach the packed list.
        packRecordList(out);
    }
    // Replaces an existing output in one step; the temporary file lies beside it, so no copy
    // between file systems is needed.
    std::filesystem::rename(tmp, output);
    return n;
}

} // namespace makedb

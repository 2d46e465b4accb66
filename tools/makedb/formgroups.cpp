// Grouping the side forms and radical characters under the full forms of their radicals.
#include "formgroups.h"

#include "descriptions.h"
#include "text.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <set>
#include <string>

namespace makedb {

namespace {

// Equivalents of radical characters that are characters of their own,
// which the radical's full form never stands for: 巳 (the snake, ⺒) in
// 巷 and 祀 is no 己.
const std::set<char32_t> kOwnCharacters{U'\u5DF3'};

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

// Pairs of characters that a table of the source lists as one character
// in either direction.
std::set<std::pair<char32_t, char32_t>> readPairs(Db &src, const std::string &sql)
{
    std::set<std::pair<char32_t, char32_t>> pairs;
    Stmt s(src, sql);
    while (s.step()) {
        const auto a = decodeUtf8(s.text(0));
        auto b = decodeUtf8(s.text(1));
        // Unihan writes the other character as U+XXXX, with a source after "<".
        if (const std::string v = s.text(1); v.rfind("U+", 0) == 0) {
            try {
                b = {char32_t(std::stoul(v.substr(2, v.find('<') - 2), nullptr, 16))};
            } catch (...) {
                continue;
            }
        }
        if (a.size() == 1 && b.size() == 1 && a[0] != b[0]) {
            pairs.emplace(a[0], b[0]);
            pairs.emplace(b[0], a[0]);
        }
    }
    return pairs;
}

// The component forms of a radical that CJKVI lists and that descriptions
// name as characters of their own, as (form, radical) pairs. A variant
// (户 and 戸 of 戶, 麦 of 麥, 青 of 靑) counts where the koseki register,
// Unicode's source separation or Unihan's z-variants also count it as the
// same character; a form with fewer strokes than its radical is only a part
// of it (𫠓 of 鳥), and one that CJKVI calls another character of the same
// shape (𡰣 and 尸) is no form. A form for one position (𤣩 on the left of
// 現 for 玉) counts where most of the characters whose descriptions name
// it are filed under the radical: descriptions write the top of 前 and 立
// as 䒑, which CJKVI lists as 艸 on top, and the top of 今 and 木 as 𠆢.
using Pairs = std::set<std::pair<char32_t, char32_t>>;

// Pairs that the koseki register, Unicode's source separation or Unihan's
// z-variants count as one character.
Pairs sameCharacters(Db &src)
{
    return readPairs(src, "select subject, object from \"kdpv_koseki/variant\" "
                          "union all select subject, object from \"kdpv_ucs-scs/variant\" "
                          "union all select UCS, value from unihan_each_kZVariant");
}

std::map<char32_t, int> totalStrokes(Db &src)
{
    std::map<char32_t, int> m;
    Stmt s(src, "select UCS, value from unihan_kTotalStrokes");
    while (s.step()) {
        const auto cps = decodeUtf8(s.text(0));
        try {
            if (cps.size() == 1)
                m.emplace(cps[0], std::stoi(s.text(1)));
        } catch (...) {
        }
    }
    return m;
}

// Shapes that Unihan ties to a radical but that are no form of it unless a
// source calls them the same character: a stroke that the CJK strokes block
// stands for (乛 for ㇖, 𠃌, 𡿨: strokes of many characters that hold no 乙
// or 巛), and a 常用 character that CJKVI lists as a form for no position,
// with the radical's own stroke count (西 beside 襾: a character in daily use
// drawn otherwise; the rarer forms so listed, 𦥑 of 臼 in 學, stay forms).
std::set<char32_t> shapesOfTheirOwn(Db &src, const Pairs &same)
{
    std::set<char32_t> out;
    std::map<char32_t, char32_t> radicalOf;
    const auto strokes = totalStrokes(src);
    std::set<char32_t> common;
    {
        Stmt j(src, "select 対応するUCS from mji where 漢字施策 like '%常用%'");
        while (j.step())
            if (const auto cps = decodeUtf8(j.text(0)); cps.size() == 1)
                common.insert(cps[0]);
    }
    Stmt s(src, "select subject, object, comment from \"kdpv_cjkvi/radical-variant\" "
                "where comment is not 'partial' order by rowid");
    while (s.step()) {
        const auto radical = decodeUtf8(s.text(0)), form = decodeUtf8(s.text(1));
        if (radical.size() != 1 || form.size() != 1)
            continue;
        radicalOf.emplace(form[0], radical[0]);
        if (same.count({radical[0], form[0]}))
            continue;
        const bool positional = !s.isNull(2) && !s.text(2).empty();
        const auto f = strokes.find(form[0]), r = strokes.find(radical[0]);
        if (!positional && common.count(form[0]) && f != strokes.end() && r != strokes.end()
            && f->second == r->second)
            out.insert(form[0]);
    }
    Stmt e(src, "select radical_character, radical_CJKUI from radeqv order by rowid");
    while (e.step()) {
        const auto from = decodeUtf8(e.text(0)), to = decodeUtf8(e.text(1));
        if (from.size() != 1 || to.size() != 1 || from[0] < 0x31C0 || from[0] > 0x31EF)
            continue;
        const auto r = radicalOf.find(to[0]);
        if (r == radicalOf.end() || !same.count({r->second, to[0]}))
            out.insert(to[0]);
    }
    return out;
}

std::vector<std::pair<char32_t, char32_t>> variantForms(Db &src, const std::map<int, char32_t> &full,
                                                        const std::map<char32_t, std::vector<RadicalStroke>> &strokes,
                                                        const Pairs &same)
{
    std::vector<std::pair<char32_t, char32_t>> out;
    const auto otherCharacter = readPairs(src, "select subject, object from \"kdpv_cjkvi/non-cognate\"");
    std::map<char32_t, int> radicalOf;
    for (const auto &[number, c] : full)
        radicalOf[c] = number;
    struct Candidate {
        char32_t form, radical;
        int number;
        bool variant;
    };
    std::vector<Candidate> candidates;
    Stmt s(src, "select subject, object, comment from \"kdpv_cjkvi/radical-variant\" "
                "where comment is not 'partial' order by rowid");
    while (s.step()) {
        const auto radical = decodeUtf8(s.text(0)), form = decodeUtf8(s.text(1));
        const bool positional = !s.isNull(2) && !s.text(2).empty();
        if (radical.size() != 1 || form.size() != 1 || !IsIdeograph(form[0]) || kOwnCharacters.count(form[0])
            || otherCharacter.count({radical[0], form[0]}))
            continue;
        const bool variant = same.count({radical[0], form[0]}) > 0;
        if (!variant && !positional)
            continue;
        const auto number = radicalOf.find(radical[0]);
        const auto filed = strokes.find(form[0]);
        if (number == radicalOf.end() || filed == strokes.end())
            continue;
        const bool whole = std::any_of(filed->second.begin(), filed->second.end(), [&](const RadicalStroke &r) {
            return r.radical == number->second && (variant ? r.residual >= 0 : r.residual == 0);
        });
        if (whole)
            candidates.push_back({form[0], radical[0], number->second, variant});
    }
    // For each positional form: the characters whose descriptions name it,
    // and how many of them are filed under its radical.
    std::map<char32_t, std::pair<int, int>> named;
    for (const Candidate &c : candidates)
        if (!c.variant)
            named[c.form] = {0, 0};
    if (!named.empty()) {
        std::map<char32_t, std::set<char32_t>> holders;
        Stmt d(src, "select UCS, IDS from ids");
        while (d.step()) {
            const auto whole = decodeUtf8(d.text(0));
            if (whole.size() != 1)
                continue;
            for (const NamedPart &p : namedParts(d.text(1), whole[0]))
                if (named.count(p.part))
                    holders[p.part].insert(whole[0]);
        }
        for (const Candidate &c : candidates)
            if (!c.variant)
                for (char32_t h : holders[c.form]) {
                    const auto it = strokes.find(h);
                    const bool under = it != strokes.end()
                        && std::any_of(it->second.begin(), it->second.end(),
                                       [&](const RadicalStroke &r) { return r.radical == c.number; });
                    named[c.form].first += 1;
                    named[c.form].second += under ? 1 : 0;
                }
    }
    for (const Candidate &c : candidates)
        if (c.variant || 2 * named[c.form].second > named[c.form].first)
            out.emplace_back(c.form, c.radical);
    return out;
}

} // namespace

FormGroups::FormGroups(Db &src)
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
    const Pairs same = sameCharacters(src);
    const std::set<char32_t> ownShapes = shapesOfTheirOwn(src, same);
    // The radical a unified ideograph is a form of, with the test that
    // must hold besides no strokes beyond the radical.
    auto radicalFormOf = [&](char32_t c, bool plainEnough) -> std::optional<char32_t> {
        const auto it = strokes.find(c);
        if (it == strokes.end() || !plainEnough || ownShapes.count(c))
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
            if (cps.size() == 1 && !groups.count(cps[0]) && IsIdeograph(cps[0]))
                if (const auto f = radicalFormOf(cps[0], d.find("radical") != std::string::npos))
                    add(cps[0], *f);
        }
    }
    for (const auto &[form, radical] : variantForms(src, full, strokes, same))
        if (!groups.count(form))
            add(form, radical);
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

std::vector<char32_t> FormGroups::of(char32_t c) const
{
    const auto it = groups.find(c);
    return it == groups.end() ? std::vector<char32_t>{c} : it->second;
}

std::vector<char32_t> FormGroups::of(char32_t c, bool atLeft) const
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

void FormGroups::add(char32_t form, char32_t fullForm)
{
    auto &g = groups[form];
    if (std::find(g.begin(), g.end(), fullForm) == g.end())
        g.push_back(fullForm);
}

} // namespace makedb

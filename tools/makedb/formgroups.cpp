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

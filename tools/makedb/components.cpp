// Counting the parts of every base character and storing them by part and by whole.
#include "components.h"

#include "descriptions.h"
#include "formgroups.h"
#include "text.h"

#include <algorithm>
#include <limits>
#include <set>
#include <utility>

namespace makedb {

namespace {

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
        if (IsStroke(part))
            strokes = 1;
        else if (const auto t = total.find(part); t != total.end())
            strokes = t->second;
        if (strokes >= 1 && strokes <= 64)
            ins.bind(1, (long long)part).bind(2, (long long)strokes).insert();
    }
}

} // namespace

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

} // namespace makedb

/*
 * Holds a set of components with the characters that contain each, and narrows both as components
 * are picked. The load functions fill offered and holders in step, so one index serves both, and
 * strokeGroups marks runs of equal stroke count within them. Picks are stored as such indexes,
 * repeated when a component is wanted more than once. Each change to the picks ends in narrow,
 * which recomputes the remaining characters and the open flags from scratch; pick consults those
 * flags before accepting anything.
 */
#include "componentpalette.h"

#include "codepoint.h"

#include <algorithm>
#include <cmath>
#include <numeric>

void ComponentPalette::load(Database &db, const std::function<bool(char32_t)> &drawable)
{
    // The floor of 2 matters for small databases: 900 base characters give 1, which is raised to
    // 2.
    load(db, std::max(2, int(baseCharacterCount(db) / kCharactersPerHolder)), drawable);
}

void ComponentPalette::load(Database &db, int minHolders, const std::function<bool(char32_t)> &drawable)
{
    std::vector<TableComponent> read = componentsHeldAtLeast(db, minHolders);
    if (drawable)
        read.erase(std::remove_if(read.begin(), read.end(), [&](const TableComponent &c) { return !drawable(c.part); }),
                   read.end());
    // The grouping below depends on this order, because it compares a component only with the
    // group before it.
    std::sort(read.begin(), read.end(),
              [](const TableComponent &a, const TableComponent &b) { return std::tie(a.strokes, a.part) < std::tie(b.strokes, b.part); });
    // Nothing is dropped until the read has succeeded, so a DbError leaves the former palette and
    // its picks intact.
    offered.clear();
    holders.clear();
    strokeGroups.clear();
    for (TableComponent &c : read) {
        // Stroke counts 1, 1, 2 give the groups {1, first 0, count 2} and {2, first 2, count 1}.
        if (strokeGroups.empty() || strokeGroups.back().strokes != c.strokes)
            strokeGroups.push_back({c.strokes, int(offered.size()), 0});
        ++strokeGroups.back().count;
        // The holder count is taken here because the next statement moves the holders away.
        offered.push_back({c.part, c.strokes, std::move(c.forms), int(c.holders.size())});
        holders.push_back(std::move(c.holders));
    }
    // Old picks are indexes into the replaced list, so they must go; this also sizes the open
    // flags to the new one.
    clear();
}

int ComponentPalette::indexOf(char32_t partOrForm) const
{
    for (size_t i = 0; i < offered.size(); ++i)
        if (offered[i].part == partOrForm
            || std::find(offered[i].forms.begin(), offered[i].forms.end(), partOrForm) != offered[i].forms.end())
            return int(i);
    return -1;
}

bool ComponentPalette::pick(int index)
{
    // This also rejects indexes out of range, which lets narrow use the picks as indexes
    // unchecked.
    if (!possible(index))
        return false;
    picked.push_back(index);
    narrow();
    return true;
}

void ComponentPalette::removePick(int at)
{
    if (at < 0 || size_t(at) >= picked.size())
        return;
    // The argument is a place among the picks, not a component: removing place 0 from 4, 7, 4
    // leaves 7, 4.
    picked.erase(picked.begin() + at);
    narrow();
}

void ComponentPalette::removeLast() { removePick(int(picked.size()) - 1); }

void ComponentPalette::clear()
{
    picked.clear();
    narrow();
}

std::vector<ComponentCount> ComponentPalette::pickedParts() const
{
    std::vector<ComponentCount> out;
    // Repeats are folded into the place of the first pick: 木, 口, 木 gives 木 twice, then 口 once.
    for (int i : picked) {
        const QString part = CodePointToText(offered[size_t(i)].part);
        const auto same = std::find_if(out.begin(), out.end(), [&](const ComponentCount &c) { return c.part == part; });
        if (same != out.end())
            ++same->count;
        else
            out.push_back({part, 1});
    }
    return out;
}

int ComponentPalette::timesPicked(int index) const { return int(std::count(picked.begin(), picked.end(), index)); }

void ComponentPalette::narrow()
{
    left.clear();
    open.assign(offered.size(), true);
    if (picked.empty())
        return;
    // The picks with the fewest holders first: the intersection is small at once.
    std::vector<int> distinct(picked);
    // Sorted by index first because unique drops only neighbouring duplicates. The repeats are not
    // lost: picks 3, 3, 5 still ask for at least two of component 3 through timesPicked.
    std::sort(distinct.begin(), distinct.end());
    distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
    std::sort(distinct.begin(), distinct.end(), [&](int a, int b) { return holders[size_t(a)].size() < holders[size_t(b)].size(); });
    left = CharactersInAll(distinct.size(), [&](size_t k) {
        const int i = distinct[k];
        return HoldingAtLeast(holders[size_t(i)], timesPicked(i));
    });
    // A component stays open when a character left holds it once more than
    // picked: either walk its holders against a mark per character left, or
    // look each character left up in its holders, whichever is shorter.
    if (isLeft.empty())
        isLeft.assign(0x40000, false);
    for (char32_t c : left)
        if (c < isLeft.size())
            isLeft[c] = true;
    for (size_t i = 0; i < offered.size(); ++i) {
        const auto &h = holders[i];
        // An unpicked component needs one occurrence, one already picked twice needs three.
        const int needed = timesPicked(int(i)) + 1;
        bool found = false;
        // With 1000 holders, 10 characters left cost about 100 steps and are looked up; 200 would
        // cost about 1990, so the holders are walked instead. Adding 2 keeps the logarithm
        // positive for an empty list.
        if (double(left.size()) * std::log2(double(h.size()) + 2) < double(h.size())) {
            for (char32_t c : left) {
                // The binary search requires the holders to be in code-point order.
                const auto it = std::lower_bound(h.begin(), h.end(), c, [](const auto &e, char32_t v) { return e.first < v; });
                if (it != h.end() && it->first == c && it->second >= needed) {
                    found = true;
                    break;
                }
            }
        } else {
            for (const auto &[whole, n] : h)
                if (n >= needed && whole < isLeft.size() && isLeft[whole]) {
                    found = true;
                    break;
                }
        }
        open[i] = found;
    }
    // Only the marks that were set are taken back, so the large table is all false for the next
    // call without being refilled.
    for (char32_t c : left)
        if (c < isLeft.size())
            isLeft[c] = false;
}

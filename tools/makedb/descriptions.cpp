// Reading ideographic descriptions and naming the parts each one holds.
#include "descriptions.h"

#include "text.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace makedb {

namespace {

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

} // namespace

// What an ideographic description names as a part: ideographs, radical
// forms, strokes and 〇; not its operators, variation marks or digits.
bool isPart(char32_t c) { return IsComponent(c); }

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

} // namespace makedb

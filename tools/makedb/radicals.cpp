// Reading the radicals of the name table, of MJ and of Unihan; choosing the one a glyph is filed under.
#include "radicals.h"

#include "text.h"

#include <algorithm>
#include <fstream>

namespace makedb {

namespace {

// A radical number as the source writes it: decimal digits only.
std::optional<int> radicalNumber(const std::string &text)
{
    // At most three digits keep n at 999 or below, so the sum cannot overflow. "85" runs 0, 8, 85;
    // "", "-5" and "1000" give no number.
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

} // namespace

// A line holds a radical number, then tab-separated forms with their names parted by "/". Each
// departure stops the build with path and line number, so the map that is returned has every key
// from 1 to 214, with at least one form under each.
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
        // getline leaves the carriage return of a CRLF file in place; it would end up in the last
        // name and keep a blank line from counting as empty.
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
        // A number is present once its first form is stored, so a second line for the same radical
        // stops the build instead of adding forms to it.
        if (no < 1 || no > 214 || r.count(no))
            fail(where + ": radical number out of range or repeated: " + cols[0]);
        // Column order is kept, and build relies on it: the first form supplies the character of
        // the radical's display name and the row that carries all names.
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
    // The keys are distinct and within 1 to 214, so this size proves that none is missing.
    if (r.size() != 214)
        fail(path + ": expected the 214 radicals, found " + std::to_string(r.size()));
    return r;
}

std::vector<std::string> radicalNames(const std::vector<RadicalForm> &forms)
{
    std::vector<std::string> names;
    // The search in the result keeps first-seen order, which a set would lose: forms named A/B and
    // B/C give A, B, C.
    for (const auto &f : forms)
        for (const auto &n : f.names)
            if (std::find(names.begin(), names.end(), n) == names.end())
                names.push_back(n);
    return names;
}

std::map<std::string, std::vector<ListedRadical>> readRadicalIndex(Db &src)
{
    // An MJ code enters the map only together with a radical, so no list is empty. Rowid order
    // within a list matters, because chooseRadical falls back on its first entry.
    std::map<std::string, std::vector<ListedRadical>> m;
    Stmt s(src, "select MJ文字図形名, 部首, 内画数 from mji_rsindex order by rowid");
    while (s.step()) {
        ListedRadical r;
        const auto no = s.isInteger(1) ? std::optional<int>(int(s.integer(1))) : radicalNumber(s.text(1));
        if (!no)
            fail("table mji_rsindex, row " + s.text(0) + ", column 部首: not a radical number: '" + s.text(1) + "'");
        r.no = *no;
        // NULL reads as an empty text and therefore fails as well; only a written "-" leaves inner
        // absent.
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
        // The position of the first character that is no digit: 2 in "85.3" and 3 in "120'.3",
        // which cuts out 85 and 120. Position 0 means no number in front, npos that nothing
        // follows it; both stop the build.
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
    // Null means that Unihan has no entry for the character. Unihan's order leads: if MJ lists 9
    // and 30 and Unihan gives 30 and 9, the result is 30.
    if (unihan)
        for (int u : *unihan)
            for (const auto &r : listed)
                if (r.no == u)
                    return u;
    // Needs a list with at least one entry, as front() of an empty vector is undefined.
    return listed.front().no;
}

} // namespace makedb

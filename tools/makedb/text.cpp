// UTF-8 decoding and encoding, hex code points and "・"-separated lists.
#include "text.h"

#include "sqlite.h"

#include <cstdio>
#include <sstream>

namespace makedb {

namespace {

// Converts between UTF-8 bytes and code points, writes code points as hex, and builds and takes
// apart lists separated by U+30FB. The list functions search for the separator as a plain
// three-byte string and never decode the text. That works because in valid UTF-8 the bytes of one
// character cannot begin inside another.
const std::string kDot = "\xE3\x83\xBB"; // U+30FB

} // namespace

std::vector<char32_t> decodeUtf8(const std::string &s)
{
    std::vector<char32_t> out;
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = s[i];
        // The top bits of the lead byte give the length: 0xE3 >> 4 is 14, so three bytes. A stray
        // continuation byte such as 0x83 matches no case and gives 0, which is refused below, as
        // is a sequence running past the end.
        int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (len == 0 || i + len > s.size())
            fail("invalid UTF-8 text in the source: " + s);
        char32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
        // Each further byte adds six bits: E3 83 BB goes 0x3, 0xC3, 0x30FB.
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
        // The closing separator also opens the next item, so from stays on it. "a・b・c" gives only
        // b.
        from = at;
    }
    return out;
}

// The items of a "・"-separated text, without empty ones.
std::vector<std::string> splitDotted(const std::string &s)
{
    std::vector<std::string> out;
    size_t from = 0;
    // The bound includes s.size() because a text ending in a separator leaves from exactly there;
    // substr then returns an empty item, which is dropped.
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

std::vector<std::string> split(const std::string &s, char sep)
{
    std::vector<std::string> out;
    std::string cur;
    std::istringstream in(s);
    // Empty fields in the middle are kept, but getline yields none after a final separator:
    // "a,,b," gives a, an empty string and b.
    while (std::getline(in, cur, sep))
        out.push_back(cur);
    return out;
}

} // namespace makedb

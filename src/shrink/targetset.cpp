/*
 * Builds and queries the set of characters a receiving system can hold. For the two JIS kinds the
 * constructor runs readConverter over the encoding's codes, which sets one bit per single code
 * point and collects the characters of two code points in pairs. The sort comes last because
 * holdsAfter searches pairs by bisection. The two Unicode kinds store nothing and are answered by
 * rule in holds.
 */
#include "targetset.h"

#include <algorithm>
#include <iconv.h>

std::optional<TargetKind> ParseTargetKind(std::string_view name)
{
    if (name == "x0208")
        return TargetKind::X0208;
    if (name == "x0213")
        return TargetKind::X0213;
    if (name == "ucs")
        return TargetKind::Ucs;
    if (name == "bmp")
        return TargetKind::UcsBmp;
    return std::nullopt;
}

TargetSet::TargetSet(TargetKind kind) : which(kind)
{
    if (kind == TargetKind::Ucs || kind == TargetKind::UcsBmp)
        return;
    // One bit for each code point up to U+10FFFF, in 17408 words: U+304B is bit 11 of word 193.
    // ASCII is added first, so it is held even when no converter opens.
    bits.assign(0x110000 / 64, 0);
    for (char32_t c = 0; c < 0x80; ++c)
        add(c);
    complete = kind == TargetKind::X0208 ? readConverter("EUC-JP", false) : readConverter("EUC-JISX0213", true);
    std::sort(pairs.begin(), pairs.end());
}

// Every two-byte code of the set (and, for plane 2, its three-byte form)
// decoded one at a time: a code the converter refuses is no character.
bool TargetSet::readConverter(const char *encoding, bool twoPlanes)
{
    iconv_t cd = iconv_open("UTF-32LE", encoding);
    if (cd == iconv_t(-1))
        return false;
    auto decode = [&](const char *bytes, size_t length) {
        char in[4];
        std::copy(bytes, bytes + length, in);
        char out[32];
        char *inp = in, *outp = out;
        size_t inLeft = length, outLeft = sizeof out;
        // Returns the converter to its initial state, so that a refused or half-kept code leaves
        // nothing behind for the next one.
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        const size_t r = iconv(cd, &inp, &inLeft, &outp, &outLeft);
        // A converter that keeps a base back to see whether a combining mark follows gives it on flush.
        if (r != size_t(-1))
            iconv(cd, nullptr, nullptr, &outp, &outLeft);
        if (r == size_t(-1) || inLeft != 0)
            return;
        const size_t n = (sizeof out - outLeft) / 4;
        char32_t cps[8];
        for (size_t i = 0; i < n && i < 8; ++i)
            cps[i] = char32_t(uint8_t(out[4 * i])) | char32_t(uint8_t(out[4 * i + 1])) << 8 |
                     char32_t(uint8_t(out[4 * i + 2])) << 16 | char32_t(uint8_t(out[4 * i + 3])) << 24;
        // The range test guards the index into bits; output of no code point or of more than two
        // is dropped.
        if (n == 1 && cps[0] < 0x110000)
            add(cps[0]);
        else if (n == 2 && cps[0] < 0x110000 && cps[1] < 0x110000)
            pairs.emplace_back(cps[0], cps[1]);
    };
    for (int plane = 1; plane <= (twoPlanes ? 2 : 1); ++plane)
        for (int b1 = 0xA1; b1 <= 0xFE; ++b1)
            for (int b2 = 0xA1; b2 <= 0xFE; ++b2) {
                const char two[] = {char(b1), char(b2)};
                const char three[] = {char(0x8F), char(b1), char(b2)};
                if (plane == 1)
                    decode(two, 2);
                else
                    decode(three, 3);
            }
    iconv_close(cd);
    return true;
}

bool TargetSet::holdsAfter(char32_t previous, char32_t cp) const
{
    return std::binary_search(pairs.begin(), pairs.end(), std::make_pair(previous, cp));
}

size_t TargetSet::singleCount() const
{
    // Stays 0 for the Unicode kinds, whose bits are empty.
    size_t n = 0;
    for (uint64_t w : bits)
        n += size_t(__builtin_popcountll(w));
    return n;
}

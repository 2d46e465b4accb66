#pragma once
// The characters a receiving system can hold: what a text is reduced to.
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

enum class TargetKind {
    // US-ASCII and the 6,879 characters of JIS X 0208:1997, mapped to
    // Unicode as EUC-JP maps them (〜 U+301C, − U+2212); no half-width
    // katakana, no JIS X 0212.
    X0208,
    // US-ASCII and the 11,233 characters of JIS X 0213:2004, planes 1 and 2,
    // mapped as EUC-JISX0213 maps them; the 25 that are two code points
    // (か゚ U+304B U+309A) count as such a pair.
    X0213,
    // Every Unicode character without a variation selector (U+FE00–FE0F,
    // U+E0100–E01EF), in any plane.
    Ucs,
    // The same within the Basic Multilingual Plane.
    UcsBmp,
};

// "x0208", "x0213", "ucs", "bmp".
std::optional<TargetKind> ParseTargetKind(std::string_view name);

class TargetSet {
public:
    // The JIS sets are read from the C library's converters; a system
    // without them gives an empty set (nothing but ASCII) and ok() false.
    explicit TargetSet(TargetKind kind);

    TargetKind kind() const { return which; }
    bool ok() const { return complete; }
    // Whether the character, standing alone, is one of the set.
    bool holds(char32_t cp) const
    {
        if (which == TargetKind::Ucs)
            return !isSelector(cp);
        if (which == TargetKind::UcsBmp)
            return cp <= 0xFFFF && !isSelector(cp);
        return cp < 0x110000 && (bits[cp >> 6] >> (cp & 63) & 1);
    }
    // Whether cp after previous completes a character of two code points.
    bool holdsAfter(char32_t previous, char32_t cp) const;
    // The number of characters of one code point the set holds, and of pairs.
    size_t singleCount() const;
    size_t pairCount() const { return pairs.size(); }

    static bool isSelector(char32_t cp) { return (cp >= 0xFE00 && cp <= 0xFE0F) || (cp >= 0xE0100 && cp <= 0xE01EF); }

private:
    void add(char32_t cp) { bits[cp >> 6] |= uint64_t(1) << (cp & 63); }
    bool readConverter(const char *encoding, bool twoPlanes);

    TargetKind which;
    bool complete = true;
    std::vector<uint64_t> bits;
    std::vector<std::pair<char32_t, char32_t>> pairs; // sorted
};

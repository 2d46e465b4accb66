// Clipboard texts: a reference text parses back to the same text as the
// plain copy; copy and insertion agree on references; junk codes give an
// error, never a fault.
#include "codepoint.h"
#include "collect.h"
#include "copytext.h"
#include "fuzzcheck.h"

#include <optional>

namespace {
// "&#x" hex ";" ... back to text; nullopt when the text is not only references.
std::optional<QString> parseReferences(const QString &refs)
{
    CodePoints cps;
    qsizetype i = 0;
    while (i < refs.size()) {
        if (!refs.mid(i).startsWith(QLatin1String("&#x")))
            return std::nullopt;
        // The search starts at the current reference, so the semicolon found is the one that
        // closes it.
        const qsizetype end = refs.indexOf(QLatin1Char(';'), i);
        if (end < 0)
            return std::nullopt;
        bool ok = false;
        // For "&#x4E00;" at i = 0, end is 7 and the four characters from index 3 are read; i then
        // moves to 8. A reference without digits, "&#x;", fails the conversion and gives nullopt.
        const uint cp = refs.mid(i + 3, end - i - 3).toUInt(&ok, 16);
        if (!ok)
            return std::nullopt;
        cps.push_back(cp);
        i = end + 1;
    }
    // UCS4ToText takes a list closed by 0. Empty input skips the loop and passes the 0 alone, so
    // it counts as no characters, not as an error.
    cps.push_back(0);
    return UCS4ToText(cps);
}

bool valid(char32_t cp) { return cp != 0 && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF); }
}

// Builds a glyph list from the input, copies it as characters and as references, and compares the
// two through parseReferences. Glyphs made here have valid parts, so they can be compared exactly;
// the raw entry at the end may hold any values and is only run through the calls.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Every 4 bytes a glyph: a base code point and maybe a selector.
    GlyphList list;
    QStringList cells;
    for (size_t i = 0; i + 3 < size; i += 4) {
        // The mask leaves 21 bits, at most 0x1FFFFF, and the remainder brings that below 0x110000.
        // Bytes 00 4E 00 give U+4E00.
        const char32_t base = char32_t((data[i] | data[i + 1] << 8 | (data[i + 2] & 0x1F) << 16) % 0x110000);
        if (!valid(base))
            continue;
        GlyphEntry e;
        e.base = base;
        const uint8_t s = data[i + 3];
        // The 240 values from 0 to 239 cover the selectors U+E0100 to U+E01EF; the other 16 give a
        // glyph without one.
        e.selector = s < 240 ? 0xE0100 + s : 0;
        e.glyph = CodePointToText(base) + (e.selector ? CodePointToText(e.selector) : QString());
        list.push_back(e);
        cells << e.glyph;
    }
    if (!list.empty()) {
        // The remainder keeps the index inside the list even when bytes were left over or skipped:
        // 9 bytes with two valid glyphs give index 1.
        const int current = int(size % list.size());
        for (CopyScope scope : {CopyScope::Current, CopyScope::All}) {
            const QString plain = CopyText(list, scope, current, GlyphPart::Glyph, TextForm::Characters);
            // A nullopt never equals a string, so references that fail to parse fail this check
            // too.
            Check(parseReferences(CopyText(list, scope, current, GlyphPart::Glyph, TextForm::References)) == plain,
                  "the glyphs' references parse back to the glyphs");
            Check(parseReferences(CopyText(list, scope, current, GlyphPart::Base, TextForm::References))
                      == CopyText(list, scope, current, GlyphPart::Base, TextForm::Characters),
                  "the base characters' references parse back to them");
        }
        const GlyphEntry &e = list[size_t(current)];
        Check(InsertionText(DoubleClickAction::InsertReferences, e)
                  == CopyText(list, CopyScope::Current, current, GlyphPart::Glyph, TextForm::References),
              "insertion and copy give the same references");
        QString firsts;
        for (const QString &c : cells)
            firsts += CodePointToText(TextToUCS4(c).front());
        // The cells still carry their selectors, but only the base of each is expected back: a
        // cell of U+4E00 and U+E0100 must give the reference of U+4E00 alone.
        Check(parseReferences(CopyText(VariantEntries(cells), CopyScope::All, 0, GlyphPart::Glyph, TextForm::References))
                  == firsts,
              "the variant window's references are the first code point of each cell");
    }

    // Any code point at all, as a damaged row would give.
    if (size >= 8) {
        GlyphEntry e;
        // Nothing is filtered here, so surrogates and values above U+10FFFF get through. The glyph
        // text is made from all the bytes and need not match the base or selector.
        e.base = char32_t(data[0] | data[1] << 8 | data[2] << 16 | uint32_t(data[3]) << 24);
        e.selector = char32_t(data[4] | data[5] << 8 | data[6] << 16 | uint32_t(data[7]) << 24);
        e.glyph = UnitsOf(data, size);
        // Each action goes through both functions, whether it opens a lookup or inserts text, and
        // the results are dropped.
        for (DoubleClickAction a : {DoubleClickAction::Unihan, DoubleClickAction::Wiktionary, DoubleClickAction::Chise,
                                    DoubleClickAction::InsertReferences, DoubleClickAction::InsertBase,
                                    DoubleClickAction::InsertGlyph}) {
            (void)LookupURL(a, e, LookupBases());
            (void)InsertionText(a, e);
        }
    }
    return 0;
}

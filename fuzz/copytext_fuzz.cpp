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
        const qsizetype end = refs.indexOf(QLatin1Char(';'), i);
        if (end < 0)
            return std::nullopt;
        bool ok = false;
        const uint cp = refs.mid(i + 3, end - i - 3).toUInt(&ok, 16);
        if (!ok)
            return std::nullopt;
        cps.push_back(cp);
        i = end + 1;
    }
    cps.push_back(0);
    return UCS4ToText(cps);
}

bool valid(char32_t cp) { return cp != 0 && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF); }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Every 4 bytes a glyph: a base code point and maybe a selector.
    TGlyphList list;
    QStringList cells;
    for (size_t i = 0; i + 3 < size; i += 4) {
        const char32_t base = char32_t((data[i] | data[i + 1] << 8 | (data[i + 2] & 0x1F) << 16) % 0x110000);
        if (!valid(base))
            continue;
        TFontInfo e;
        e.ucs = QLatin1Char('$') + HexCode(base);
        const uint8_t s = data[i + 3];
        e.ivs = s < 240 ? QLatin1Char('$') + HexCode(0xE0100 + s) : s < 248 ? QStringLiteral("$0") : QString();
        list.push_back(e);
        cells << CodeText(e.ucs) + (HasSelector(e.ivs) ? CodeText(e.ivs) : QString());
    }
    if (!list.empty()) {
        const int current = int(size % list.size());
        for (bool all : {false, true}) {
            const QString plain = SelectedCopyText(list, cells, current, all, false);
            Check(parseReferences(SelectedCopyText(list, cells, current, all, true)) == plain,
                  "the glyphs' references parse back to the glyphs");
            Check(parseReferences(BaseCopyText(list, current, all, true)) == BaseCopyText(list, current, all, false),
                  "the base characters' references parse back to them");
        }
        const TFontInfo &e = list[size_t(current)];
        Check(InsertionText(DblClickAction::InsertReferences, e, cells.at(current))
                  == SelectedCopyText(list, cells, current, false, true),
              "insertion and copy give the same references");
        QString firsts;
        for (const QString &c : cells)
            firsts += CodePointToText(TextToUCS4(c).front());
        Check(parseReferences(VariantCopyText(cells, 0, true, true)) == firsts,
              "the variant window's references are the first code point of each cell");
    }

    // The bytes as "$" codes of any form.
    const QString junk = UnitsOf(data, size);
    (void)CodeToCharRef(junk);
    (void)HasSelector(junk);
    TFontInfo e;
    e.ucs = junk;
    e.ivs = junk;
    try {
        (void)CodeText(junk);
    } catch (const CodeError &) {
    }
    for (DblClickAction a : {DblClickAction::Unihan, DblClickAction::Wiktionary, DblClickAction::Chise,
                             DblClickAction::InsertReferences, DblClickAction::InsertBase, DblClickAction::InsertGlyph}) {
        try {
            (void)LookupURL(a, e, LookupBases());
            (void)InsertionText(a, e, junk);
        } catch (const CodeError &) {
        }
    }
    return 0;
}

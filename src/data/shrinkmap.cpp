/*
 * Reads the shrink map from the character database: by glyph, in reverse from a target character,
 * or whole into a ShrinkIndex. Each reader asks hasShrinkMap first and returns an empty result on
 * a no, so the shrinkmap table is not queried in a file without it. Stored numbers are checked
 * while still 64 bits wide, and only then does rowAt narrow them into a ShrinkRow. MjNumber and
 * MjCodeText convert between the code as text and the number the map stores.
 */
#include "shrinkmap.h"

#include "codepoint.h"
#include "dbformat.h"

#include <QStringView>

// The version is asked for only once the database is known to be open.
bool hasShrinkMap(const Database &db) { return db.isOpen() && db.formatVersion() >= kShrinkMapVersion; }

namespace {
// A stored table number outside the ten is a file this program cannot read
// rightly: its rows are left out rather than shown under another authority.
bool knownTable(qint64 t) { return t >= 1 && t <= kShrinkTableCount; }

// Expects tbl, target, x0213, rank and hops in this order from column first on; a select that
// changes the order breaks it. It checks nothing, so callers test the table number before the cast
// to ShrinkTable.
ShrinkRow rowAt(const Statement &st, int first)
{
    ShrinkRow r;
    r.table = ShrinkTable(st.integer(first));
    r.target = char32_t(st.integer(first + 1));
    r.x0213 = int(st.integer(first + 2));
    r.rank = int(st.integer(first + 3));
    r.hops = int(st.integer(first + 4));
    return r;
}

// Rejects 0, the surrogates and whatever lies above the last Unicode code point. The parameter is
// 64 bits wide so that a large stored number fails here instead of being cut down to a valid one.
bool validTarget(qint64 cp) { return cp > 0 && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF); }
}

std::optional<uint32_t> MjNumber(const QString &mjCode)
{
    if (mjCode.size() != 8 || !mjCode.startsWith(QLatin1String("MJ")))
        return std::nullopt;
    // Six digits give at most 999999, so the sum cannot overflow.
    uint32_t n = 0;
    for (QChar c : QStringView(mjCode).mid(2)) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
        n = n * 10 + uint32_t(c.unicode() - '0');
    }
    return n;
}

// A number above 999999 would give a longer text, which MjNumber refuses.
QString MjCodeText(uint32_t number) { return QStringLiteral("MJ%1").arg(number, 6, 10, QLatin1Char('0')); }

std::vector<ShrinkRow> shrinkRowsOfGlyph(Database &db, const QString &mjCode)
{
    const auto mj = MjNumber(mjCode);
    if (!hasShrinkMap(db) || !mj)
        return {};
    Statement st(db, "select tbl, target, x0213, rank, hops from shrinkmap where mj=:Val1 order by seq");
    st.bind("Val1", qint64(*mj));
    std::vector<ShrinkRow> out;
    while (st.next())
        if (knownTable(st.integer(0)) && validTarget(st.integer(1)))
            out.push_back(rowAt(st, 0));
    return out;
}

std::vector<ReducingGlyph> glyphsReducingTo(Database &db, char32_t target)
{
    if (!hasShrinkMap(db))
        return {};
    // The map stores the bare number, so the join rebuilds the text code from it, 26190 becoming
    // MJ026190. A row whose glyph is not in mj drops out of the result.
    Statement st(db, "select s.mj, s.tbl, s.target, s.x0213, s.rank, s.hops from shrinkmap s "
                     "join mj m on m.MJcode='MJ'||printf('%06d',s.mj) where s.target=:Val1 "
                     "order by s.tbl, m.ucsnum, m.ivs, s.seq");
    st.bind("Val1", qint64(target));
    std::vector<ReducingGlyph> out;
    // The target needs no check here, since the where clause already fixes it.
    while (st.next())
        if (knownTable(st.integer(1)))
            out.push_back({MjCodeText(uint32_t(st.integer(0))), rowAt(st, 1)});
    return out;
}

namespace {
// The key of a text of one glyph: one character, or a base and one selector.
std::optional<uint64_t> keyOfText(std::string_view utf8)
{
    // Counted in code points, not UTF-16 units, so a character outside the basic plane is still
    // one.
    const QList<uint> cps = QString::fromUtf8(utf8.data(), qsizetype(utf8.size())).toUcs4();
    if (cps.size() == 1)
        return SequenceKey(cps[0], 0);
    if (cps.size() == 2 && IsSelector(cps[1]))
        return SequenceKey(cps[0], cps[1]);
    return std::nullopt;
}
}

ShrinkIndex loadShrinkIndex(Database &db)
{
    ShrinkIndex index;
    if (!hasShrinkMap(db))
        return index;
    // A glyph's own text first; then the texts that stand for a glyph; then
    // a base character alone for its default glyph.
    {
        // try_emplace keeps the entry that is already there, so the order of these three blocks
        // decides which glyph wins a text that several claim.
        Statement st(db, "select MJcode, font from mj");
        while (st.next())
            if (const auto mj = MjNumber(st.text(0)))
                if (const auto key = keyOfText(st.utf8(1)))
                    index.glyphOf.try_emplace(*key, *mj);
    }
    {
        Statement st(db, "select MJcode, alias from glyphalias");
        while (st.next())
            if (const auto mj = MjNumber(st.text(0)))
                if (const auto key = keyOfText(st.utf8(1)))
                    index.glyphOf.try_emplace(*key, *mj);
    }
    {
        // Selector 0 makes the same key as a text of one bare character, so this default fills in
        // only where neither query above has given that character a glyph.
        Statement st(db, "select MJcode, ucsnum from basechar");
        while (st.next())
            if (const auto mj = MjNumber(st.text(0)); mj && validTarget(st.integer(1)))
                index.glyphOf.try_emplace(SequenceKey(char32_t(st.integer(1)), 0), *mj);
    }
    // The order by mj is required: the index keeps one start and one count per glyph, so rows of
    // two glyphs mixed together would be handed out under the wrong one.
    Statement st(db, "select mj, tbl, target, x0213, rank, hops from shrinkmap order by mj, seq");
    while (st.next())
        if (knownTable(st.integer(1)) && validTarget(st.integer(2)) && st.integer(0) >= 0)
            index.add(uint32_t(st.integer(0)), rowAt(st, 1));
    return index;
}

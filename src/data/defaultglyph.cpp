/*
 * Asks basechar first, when the database has the address tables, and falls back to mj.
 */
#include "defaultglyph.h"

#include "codepoint.h"

#include <QList>

std::optional<QString> defaultGlyphOf(Database &db, const QString &character)
{
    const QList<uint> cps = character.toUcs4();
    if (cps.isEmpty())
        return std::nullopt;
    // Only the first code point is looked up; a selector after it changes nothing.
    const QString ucs = QStringLiteral("U+") + HexCode(cps.front());
    if (db.hasAddressTables()) {
        Statement st(db, "select MJcode from basechar where ucs=:Val1");
        st.bind("Val1", ucs);
        // An empty MJcode counts as none, so mj is asked.
        if (st.next() && !st.text(0).isEmpty())
            return st.text(0);
    }
    Statement st(db, "select MJcode from mj where ucs=:Val1 order by ivs limit 1");
    st.bind("Val1", ucs);
    if (st.next())
        return st.text(0);
    return std::nullopt;
}

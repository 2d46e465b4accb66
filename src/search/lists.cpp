/*
 * Builds display entries from the current rows of open queries and finds hentaigana rows for a
 * search text. The Make functions read the row their query stands on and do not move it;
 * MakeRadicalEntry needs a second query to collect the sibling forms of the radical. The Find
 * functions work the other way round: they replace the SQL of the query they are given and leave
 * its rows open for the caller to step through.
 */
#include "lists.h"

#include "codepoint.h"
#include "copytext.h"
#include "refill.h"
#include "searchkey.h"

QString RadicalDescription(qint64 kakusu, const QStringList &forms, const QString &name, const QString &ownUcs,
                           const QString &namePublic)
{
    const qsizetype paren = name.indexOf(QLatin1Char('('));
    QString namePart = paren >= 0 ? name.mid(paren) : name;
    if (!ownUcs.isEmpty())
        namePart.remove(ownUcs, Qt::CaseInsensitive);
    return QString::number(kakusu) + QStringLiteral(" 画 :  ") + forms.join(QStringLiteral("・"))
           + QStringLiteral(" 部　") + namePart + QStringLiteral("　[  ") + InnerReadings(namePublic)
           + QStringLiteral(" ]");
}

TFontInfo MakeRadicalEntry(const Query &radical, Query &lookup)
{
    const QString s = radical.text(QStringLiteral("ucs"));
    const qint64 r = radical.integer(QStringLiteral("busyuNo"));
    const qint64 k = radical.integer(QStringLiteral("kakusu"));
    // This query gets new SQL and is run to its end, so it must not be the one the caller is
    // stepping through as radical.
    lookup.setSql(QStringLiteral("select * from ") + QStringLiteral("busyu") + QStringLiteral(" where busyuNo=:Value"));
    lookup.bindInt(QStringLiteral("Value"), r);
    lookup.open();
    QString name, namePublic;
    QStringList forms;
    for (lookup.first(); !lookup.eof(); lookup.next()) {
        // True only on the first row, because each pass appends a form below; that row supplies
        // both names for the whole radical.
        if (forms.isEmpty()) {
            name = lookup.text(QStringLiteral("name"));
            namePublic = lookup.text(QStringLiteral("name_public"));
        }
        forms << lookup.text(QStringLiteral("ucs"));
    }
    const CodePoints cps = TextToUCS4(s);
    // An empty ucs column falls back to code 0, and only the first code point of a longer one is
    // used.
    const char32_t first = cps.empty() ? 0 : cps.front();
    TFontInfo e;
    e.CodeLIst = QStringLiteral("U+") + HexCode(first);
    e.Yomi = RadicalDescription(k, forms, name, s, namePublic);
    // The same code is kept in two notations: for 氵, CodeLIst holds "U+6C35" and ucs holds
    // "$6C35".
    e.ucs = QLatin1Char('$') + HexCode(first);
    e.ivs = QStringLiteral("$0");
    return e;
}

TFontInfo MakeHentaiganaEntry(const Query &row)
{
    const QString ucs = row.text(QStringLiteral("ucs"));
    QString parentCode = row.text(QStringLiteral("ucsparent"));
    // CodeText is given the "$" notation, so "U+304B" is passed on as "$304B".
    parentCode.replace(QStringLiteral("U+"), QStringLiteral("$"), Qt::CaseInsensitive);
    TFontInfo e;
    e.Sesaku = QStringLiteral("変体仮名");
    e.CodeLIst = row.text(QStringLiteral("MJcode")) + QStringLiteral("   ") + ucs;
    e.Yomi = InnerReadings(row.text(QStringLiteral("yomi"))) + QStringLiteral("   字母 : ") + CodeText(parentCode);
    // Works on a copy, since replace changes the string in place.
    e.ucs = QString(ucs).replace(QStringLiteral("U+"), QStringLiteral("$"), Qt::CaseSensitive);
    e.ivs = QStringLiteral("$0");
    return e;
}

TFontInfo MakeParentEntry(const Query &row)
{
    const QString parent = row.text(QStringLiteral("ucsparent"));
    TFontInfo e;
    e.Sesaku = QStringLiteral("字母");
    e.CodeLIst = parent;
    // CodeLIst keeps the code as the row has it; only this copy changes to the "$" notation.
    e.ucs = QString(parent).replace(QStringLiteral("U+"), QStringLiteral("$"), Qt::CaseInsensitive);
    e.ivs = QStringLiteral("$0");
    return e;
}

bool FindInTable(Query &query, const QString &table, const QString &text)
{
    // A table name cannot be bound as a parameter, so it is joined into the SQL and must be a
    // fixed name from the code. The text itself is bound.
    query.setSql(QStringLiteral("select * from ") + table
                 + QStringLiteral(" where font=:Val1 or ucs=:Val2 or MJcode=:Val3 "));
    query.bindText(QStringLiteral("Val1"), text);
    // One text is tried in three roles: "9089" matches a font of "9089", a ucs of "U+9089" or an
    // MJcode of "MJ9089".
    query.bindText(QStringLiteral("Val2"), QStringLiteral("U+") + text);
    query.bindText(QStringLiteral("Val3"), QStringLiteral("MJ") + text);
    query.open();
    return query.recordCount() > 0;
}

// Tries one query after another until one returns rows. Passing found as true skips them all and
// leaves the query as the caller had it, except for the text "0", which is looked up regardless.
// On false, the query still holds the last attempt, without rows.
bool FindHentaiganaRows(Query &query, const QString &text, bool found)
{
    const QString table = QStringLiteral("hentaikana");
    // "0" asks for the whole table; if that is empty, the later attempts still run with "0" as
    // ordinary text.
    if (text == QStringLiteral("0")) {
        query.setSql(QStringLiteral("select * from ") + table + QStringLiteral(" order by ucs "));
        query.open();
        found = query.recordCount() >= 1;
    }
    if (!found)
        found = FindInTable(query, table, text);
    if (!found) {
        // A single character is converted to its code, so か becomes "U+304B"; longer text is taken
        // as the digits themselves, so "304B" gives the same value.
        if (text.size() == 1) {
            query.setSql(QStringLiteral("select * from ") + table + QStringLiteral(" where ucsparent=:Val2 "));
            query.bindText(QStringLiteral("Val2"), QStringLiteral("U+") + HexCode(text.at(0).unicode()));
        } else {
            query.setSql(QStringLiteral("select * from ") + table + QStringLiteral(" where ucsparent=:Val1 "));
            query.bindText(QStringLiteral("Val1"), QStringLiteral("U+") + text);
        }
        query.open();
        found = query.recordCount() >= 1;
    }
    if (!found && CanBeReading(text)) {
        query.setSql(QStringLiteral("select * from ") + table + QStringLiteral(" where yomi like :Val1 order by ucs "));
        // The delimiters on both sides restrict the match to whole readings: か finds "・あ・か・" but
        // not "・かん・".
        query.bindText(QStringLiteral("Val1"), QStringLiteral("%・") + text + QStringLiteral("・%"));
        query.open();
        found = query.recordCount() >= 1;
    }
    return found;
}

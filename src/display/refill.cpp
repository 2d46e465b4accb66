/*
 * Turns database rows into the texts and codes of a glyph entry, and finds a character's old or
 * new partner. MakeRecordEntry sets the new-form mark from the pair handed to it in Record mode,
 * and otherwise from a query of its own.
 */
#include "refill.h"

namespace {
QString removeFirst(QString text, const QString &what)
{
    const qsizetype i = text.indexOf(what);
    if (i >= 0 && !what.isEmpty())
        text.remove(i, what.size());
    return text;
}
}

OldNewPair FindOldNewPair(Query &lookup, const QString &base)
{
    lookup.setSql(QStringLiteral("select * from \"oldnewucs\" where newucs=:Value or olducs=:Value"));
    lookup.bindText(QStringLiteral("Value"), base);
    lookup.open();
    // No row gives two empty codes; of several rows the first counts.
    if (lookup.recordCount() == 0)
        return {};
    lookup.first();
    return {lookup.text(QStringLiteral("olducs")), lookup.text(QStringLiteral("newucs"))};
}

QString PartnerCode(const QString &ucs, const QString &olducs, const QString &newucs)
{
    const QString prefix = QStringLiteral("U+");
    // ucs carries the prefix, the pair does not: "U+8FBA" with old "908A" and new "8FBA" gives
    // "U+908A".
    if (ucs == prefix + newucs)
        return prefix + olducs;
    if (ucs == prefix + olducs)
        return prefix + newucs;
    return QString(QLatin1String(""));
}

QString InnerReadings(const QString &dotted)
{
    // "・ヘン・" has four units and keeps the middle two; below three nothing lies between the
    // delimiters.
    return dotted.size() < 3 ? QString(QLatin1String("")) : dotted.mid(1, dotted.size() - 2);
}

TFontInfo MakeRecordEntry(const Query &row, RefillMode mode, const OldNewPair &pair, Query *lookup)
{
    const QString base = removeFirst(row.text(QStringLiteral("ucs")), QStringLiteral("U+"));
    // With base "8FBA", "8FBA_E0100" leaves "E0100".
    const QString selector = removeFirst(row.text(QStringLiteral("ivs")), base + QLatin1Char('_'));
    TFontInfo e;
    e.Sesaku = row.text(QStringLiteral("sesaku"));
    e.CodeLIst = row.text(QStringLiteral("MJcode")) + QLatin1String("   U+") + base + QLatin1String("   ") + selector;
    e.Yomi = QString::number(row.integer(QStringLiteral("kakusu"))) + QStringLiteral(" 画　")
             + InnerReadings(row.text(QStringLiteral("yomi")));
    e.ucs = base.isEmpty() ? QStringLiteral("$0") : QLatin1Char('$') + base;
    e.ivs = selector.isEmpty() ? QStringLiteral("$0") : QLatin1Char('$') + selector;
    if (mode == RefillMode::Record) {
        // An old form gets no mark, nor does a character without a pair, whose olducs is empty.
        if (base == pair.newucs)
            e.NewGlyph = pair.newucs;
        else if (!pair.olducs.isEmpty() && pair.olducs != base)
            e.NewGlyph = base;
    } else if (lookup) {
        // Replaces whatever query lookup held before.
        lookup->setSql(QStringLiteral("select * from \"oldnewucs\" where newucs=:Value "));
        lookup->bindText(QStringLiteral("Value"), base);
        lookup->open();
        if (lookup->recordCount() > 0)
            e.NewGlyph = base;
    }
    return e;
}

QString ResultCountTitle(const QString &baseTitle, int count)
{
    return baseTitle + QStringLiteral("　検索数 : ") + QString::number(count) + QStringLiteral(" 件");
}

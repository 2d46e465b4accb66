#include "meanings.h"

#include <QRegularExpression>
#include <algorithm>
#include <tuple>

namespace {
bool isLatinLetter(QChar c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }

// The meaning's letters, lower case, every run of other characters one blank.
QString wordsOnly(const QString &text)
{
    QString out;
    for (QChar c : text) {
        if (isLatinLetter(c))
            out += c.toLower();
        else if (!out.isEmpty() && !out.endsWith(u' '))
            out += u' ';
    }
    return out.trimmed();
}

// 常用漢字 first, then 人名用漢字, then JIS level 1 (plane 1 rows 16–47 of
// JIS X 0213), level 2 (rows 48–84), the rest.
int commonness(const MeaningRow &row)
{
    if (row.policy.contains(QStringLiteral("常用")))
        return 0;
    if (row.policy.contains(QStringLiteral("人名用")))
        return 1;
    const QStringList n = row.x0213.split(u'-');
    if (n.size() != 3 || n[0] != QLatin1String("1"))
        return 4;
    const int r = n[1].toInt();
    return r >= 16 && r <= 47 ? 2 : r >= 48 && r <= 84 ? 3 : 4;
}
}

std::optional<QStringList> LatinWords(const QString &typed)
{
    QString text = typed;
    for (QChar &c : text) {
        const char16_t u = c.unicode();
        if (u >= 0xFF01 && u <= 0xFF5E)
            c = QChar(char16_t(u - 0xFEE0));
        else if (u == 0x3000)
            c = u' ';
    }
    bool letters = false;
    for (QChar c : text) {
        if (isLatinLetter(c))
            letters = true;
        else if (c != u' ' && c != u'-' && c != u'\'' && c != u'\t')
            return std::nullopt;
    }
    if (!letters)
        return std::nullopt;
    static const QRegularExpression between(QStringLiteral("[\\s\\-']+"));
    return text.split(between, Qt::SkipEmptyParts);
}

std::optional<int> MeaningRank(const QString &definition, const QStringList &words)
{
    QStringList lower;
    for (const QString &w : words)
        lower << w.toLower();
    const QString phrase = lower.join(u' ');
    if (phrase.isEmpty())
        return std::nullopt;
    const QString padded = u' ' + phrase + u' ';
    std::optional<int> best;
    auto keep = [&](int r) { best = best ? std::min(*best, r) : r; };
    int sense = 0;
    for (const QString &s : definition.split(u';')) {
        for (const QString &n : s.split(u',')) {
            const QString w = wordsOnly(n);
            if (w == phrase)
                keep(sense == 0 ? 0 : 1);
            else if ((w + u' ').startsWith(phrase + u' '))
                keep(2);
            else if ((u' ' + w + u' ').contains(padded))
                keep(3);
        }
        ++sense;
    }
    if (best)
        return best;
    // Every word somewhere in the meaning, not as one phrase.
    const QString all = u' ' + wordsOnly(definition) + u' ';
    for (const QString &w : lower)
        if (!all.contains(u' ' + w + u' '))
            return std::nullopt;
    return 4;
}

std::vector<MeaningRow> RankedByMeaning(std::vector<MeaningRow> rows, const QStringList &words)
{
    // Among equals, the fewer senses a character has, the more the words
    // are what it means (村 "village, hamlet; uncouth, vulgar" before 屯
    // "village, hamlet; camp; station; hexagram").
    std::vector<std::tuple<int, int, qsizetype, int, char32_t, size_t>> keys;
    for (size_t i = 0; i < rows.size(); ++i)
        if (const auto r = MeaningRank(rows[i].definition, words))
            keys.emplace_back(*r, commonness(rows[i]), rows[i].definition.count(u';'), rows[i].strokes, rows[i].ucs, i);
    std::sort(keys.begin(), keys.end());
    std::vector<MeaningRow> out;
    out.reserve(keys.size());
    for (const auto &k : keys)
        out.push_back(std::move(rows[std::get<5>(k)]));
    return out;
}

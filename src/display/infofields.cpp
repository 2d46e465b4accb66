/*
 * Turns the facts about a glyph into captioned rows for display, and such rows into plain text.
 * infoFields() adds the rows in their display order through a local helper that drops empty
 * values, so an absent fact leaves no row. Facts with several values share one row, mostly one
 * value a line, and infoFieldsText() flattens those lines again.
 */
#include "infofields.h"

#include "codepoint.h"

#include <QStringList>

namespace {
// "欄 (U+F91D)", "欄︀ (U+6B04 U+FE00)": the text and every code point of it.
QString withCodes(const QString &text)
{
    // Going through UCS-4 keeps a surrogate pair together: a base character with U+E0100 lists two
    // codes, not three.
    QStringList codes;
    for (char32_t cp : text.toUcs4())
        codes << QStringLiteral("U+") + HexCode(cp);
    return text + QStringLiteral(" (") + codes.join(QLatin1Char(' ')) + QLatin1Char(')');
}

QString radicalLine(const RadicalEntry &r)
{
    QString line = r.character.isEmpty() ? QString::number(r.number)
                                         : r.character + QStringLiteral(" (") + QString::number(r.number) + QLatin1Char(')');
    if (r.innerStrokes)
        line += QStringLiteral("　内画数 ") + QString::number(*r.innerStrokes);
    if (r.filedUnder)
        line += QStringLiteral("　[部首索引]");
    return line;
}
}

// The target character always opens the line; a rank or hop count of 0 is left out.
QString shrinkLine(const ShrinkRow &row)
{
    QString line = withCodes(QString::fromUcs4(&row.target, 1));
    if (row.x0213)
        line += QLatin1Char(' ') + QString::fromStdString(JisCodeText(row.x0213));
    line += QStringLiteral("　") + QString::fromUtf8(ShrinkTableName(row.table));
    if (row.rank)
        line += QStringLiteral("　順位 ") + QString::number(row.rank);
    if (row.hops)
        line += QStringLiteral("　ホップ数 ") + QString::number(row.hops);
    return line;
}

std::vector<InfoField> infoFields(const GlyphInfo &g)
{
    std::vector<InfoField> out;
    auto add = [&out](const char *key, const QString &caption, const QString &value, bool characters = false) {
        if (!value.isEmpty())
            out.push_back({QLatin1String(key), caption, value, characters});
    };
    // Both helpers turn an absent value into an empty string, which add() then drops. A number
    // that is present but 0 still makes a row.
    auto text = [](const std::optional<QString> &v) { return v.value_or(QString()); };
    auto number = [](const std::optional<int> &v) { return v ? QString::number(*v) : QString(); };

    add("mjCode", QStringLiteral("MJ文字図形名"), g.mjCode);
    add("codePoint", QStringLiteral("符号位置"), g.codePoint);
    // The check cannot be left to add(): the "U+" prefix alone would already make the value
    // non-empty.
    if (g.selector)
        add("selector", QStringLiteral("異体字セレクタ"), QStringLiteral("U+") + *g.selector);
    if (g.compatibilityIdeograph)
        add("compatibility", QStringLiteral("対応する互換漢字"), withCodes(*g.compatibilityIdeograph), true);
    if (g.standardizedVariant)
        add("svs", QStringLiteral("実装したSVS"), withCodes(*g.standardizedVariant), true);
    add("koseki", QStringLiteral("戸籍統一文字番号"), text(g.koseki));
    add("juki", QStringLiteral("住基ネット統一文字コード"), text(g.juki));
    add("toki", QStringLiteral("登記統一文字番号"), text(g.toki));
    add("nyukanSeiji", QStringLiteral("入管正字コード"), text(g.nyukanSeiji));
    add("nyukanGaiji", QStringLiteral("入管外字コード"), text(g.nyukanGaiji));
    add("jisX0213", QStringLiteral("JIS X 0213"), text(g.jisX0213));
    add("jisX0212", QStringLiteral("JIS X 0212"), text(g.jisX0212));
    add("daikanwa", QStringLiteral("大漢和"), text(g.daikanwa));
    add("nihongoKanjiJiten", QStringLiteral("日本語漢字辞典"), number(g.nihongoKanjiJiten));
    add("shinDaijiten", QStringLiteral("新大字典"), number(g.shinDaijiten));
    add("daijigen", QStringLiteral("大字源"), number(g.daijigen));
    add("daikangorin", QStringLiteral("大漢語林"), number(g.daikangorin));

    QStringList radicals;
    for (const RadicalEntry &r : g.radicals)
        radicals << radicalLine(r);
    // Without radicals the join is empty and the row disappears; the components, partners and
    // shrink rows work the same way.
    add("radicals", QStringLiteral("部首"), radicals.join(QLatin1Char('\n')), true);
    add("totalStrokes", QStringLiteral("総画数"), number(g.totalStrokes));
    add("readings", QStringLiteral("読み"), g.readings.join(QStringLiteral("・")));
    add("kanjiPolicy", QStringLiteral("漢字施策"), text(g.kanjiPolicy));
    add("meaning", QStringLiteral("意味 (英語)"), text(g.meaning));
    add("description", QStringLiteral("構成"), text(g.description), true);
    QStringList parts;
    // A part that occurs twice reads "木×2", a single one just "木".
    for (const ComponentCount &c : g.components)
        parts << (c.count > 1 ? c.part + QStringLiteral("×") + QString::number(c.count) : c.part);
    add("components", QStringLiteral("部品"), parts.join(QLatin1Char(' ')), true);
    QStringList partners;
    for (const FormPartner &p : g.partners)
        partners << (p.role == FormPartner::Role::OldForm ? QStringLiteral("旧字体 ") : QStringLiteral("新字体 "))
                        + withCodes(p.character);
    add("partners", QStringLiteral("新旧字体"), partners.join(QLatin1Char('\n')), true);
    if (g.familySize > 0)
        add("familySize", QStringLiteral("同じ符号位置の字形"), QString::number(g.familySize));
    add("variantCount", QStringLiteral("異体字の数"), number(g.variantCount));
    QStringList shrink;
    std::vector<char32_t> targets;
    for (const ShrinkRow &r : g.shrinkRows) {
        shrink << shrinkLine(r);
        targets.push_back(r.target);
    }
    add("shrink", QStringLiteral("縮退"), shrink.join(QLatin1Char('\n')), true);
    // back() is the shrink row only because this directly follows its add(): one target means at
    // least one non-empty line, so that row was certainly pushed. Keep other add() calls out from
    // between. The targets stand in the same order as the lines.
    if (!targets.empty())
        out.back().targets = targets;
    // withCodes() on an empty string would return " ()" and slip past the empty check, so the
    // absent case is settled here.
    add("kanaSource", QStringLiteral("字母"), g.kanaSource ? withCodes(*g.kanaSource) : QString(), true);
    add("soundValues", QStringLiteral("音価"), g.soundValues.join(QStringLiteral("・")));
    add("version", QStringLiteral("MJ文字図形バージョン"), text(g.version));
    add("note", QStringLiteral("備考"), text(g.note));
    return out;
}

QString infoFieldsText(const std::vector<InfoField> &fields)
{
    QStringList lines;
    // One line a field, with a tab between caption and value; line breaks within a value become "
    // / " so that they cannot pass for new fields. replace() changes its string in place, hence
    // the copy.
    for (const InfoField &f : fields)
        lines << f.caption + QLatin1Char('\t') + QString(f.value).replace(QLatin1Char('\n'), QStringLiteral(" / "));
    return lines.join(QLatin1Char('\n'));
}

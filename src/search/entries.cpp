#include "entries.h"

#include "codepoint.h"
#include "copytext.h"
#include "searchkey.h"

QString InnerReadings(const QString &dotted)
{
    return dotted.size() < 3 ? QString(QLatin1String("")) : dotted.mid(1, dotted.size() - 2);
}

QString PartnerCode(const QString &ucs, const QString &olducs, const QString &newucs)
{
    const QString prefix = QStringLiteral("U+");
    if (ucs == prefix + newucs)
        return prefix + olducs;
    if (ucs == prefix + olducs)
        return prefix + newucs;
    return QString(QLatin1String(""));
}

namespace {
// Every field but the new-form mark.
GlyphEntry recordEntry(const GlyphRecord &record, const QString &base)
{
    const QString selector = RemoveFirst(record.ivs, base + QLatin1Char('_'));
    GlyphEntry e;
    e.glyph = record.font;
    e.category = record.category;
    e.codeLine = record.mjcode + QLatin1String("   U+") + base + QLatin1String("   ") + selector;
    e.readingLine = QString::number(record.strokes) + QStringLiteral(" 画　") + InnerReadings(record.readings);
    e.baseCode = base.isEmpty() ? QStringLiteral("$0") : QLatin1Char('$') + base;
    e.selectorCode = selector.isEmpty() ? QStringLiteral("$0") : QLatin1Char('$') + selector;
    return e;
}

QString baseOf(const GlyphRecord &record) { return RemoveFirst(record.ucs, QStringLiteral("U+")); }
}

GlyphEntry FamilyEntry(const GlyphRecord &record, const OldNewPair &pair)
{
    const QString base = baseOf(record);
    GlyphEntry e = recordEntry(record, base);
    if (base == pair.newucs)
        e.newForm = pair.newucs;
    else if (!pair.olducs.isEmpty() && pair.olducs != base)
        e.newForm = base;
    return e;
}

GlyphEntry ResultEntry(const GlyphRecord &record, CharacterData &data)
{
    const QString base = baseOf(record);
    GlyphEntry e = recordEntry(record, base);
    if (data.isNewForm(base))
        e.newForm = base;
    return e;
}

QString RadicalDescription(qint64 strokes, const QStringList &forms, const QString &name, const QString &ownForm,
                           const QString &publicName)
{
    const qsizetype paren = name.indexOf(QLatin1Char('('));
    QString namePart = paren >= 0 ? name.mid(paren) : name;
    if (!ownForm.isEmpty())
        namePart.remove(ownForm, Qt::CaseInsensitive);
    return QString::number(strokes) + QStringLiteral(" 画 :  ") + forms.join(QStringLiteral("・"))
           + QStringLiteral(" 部　") + namePart + QStringLiteral("　[  ") + InnerReadings(publicName)
           + QStringLiteral(" ]");
}

GlyphEntry RadicalEntry(const RadicalForm &form, const std::vector<RadicalForm> &formsOfItsRadical)
{
    // The radical's name and its public names come from its first form.
    QString name, publicName;
    QStringList forms;
    for (const RadicalForm &f : formsOfItsRadical) {
        if (forms.isEmpty()) {
            name = f.name;
            publicName = f.publicName;
        }
        forms << f.form;
    }
    const CodePoints cps = TextToUCS4(form.form);
    const char32_t first = cps.empty() ? 0 : cps.front();
    GlyphEntry e;
    e.codeLine = QStringLiteral("U+") + HexCode(first);
    e.readingLine = RadicalDescription(form.strokes, forms, name, form.form, publicName);
    e.baseCode = QLatin1Char('$') + HexCode(first);
    e.selectorCode = QStringLiteral("$0");
    e.glyph = CodeText(e.baseCode);
    return e;
}

GlyphEntry HentaiganaEntry(const HentaiganaRecord &record)
{
    QString parentCode = record.parent;
    parentCode.replace(QStringLiteral("U+"), QStringLiteral("$"), Qt::CaseInsensitive);
    GlyphEntry e;
    e.category = QStringLiteral("変体仮名");
    e.codeLine = record.mjcode + QStringLiteral("   ") + record.ucs;
    // The kana is the sound value the hentaigana is read as; its 字母 is the
    // kanji it was written from.
    e.readingLine = InnerReadings(record.readings) + QStringLiteral("   音価 : ") + CodeText(parentCode);
    if (!record.source.isEmpty())
        e.readingLine += QStringLiteral("   字母 : ") + record.source;
    e.source = record.source;
    e.baseCode = QString(record.ucs).replace(QStringLiteral("U+"), QStringLiteral("$"), Qt::CaseSensitive);
    e.selectorCode = QStringLiteral("$0");
    e.glyph = CodeText(e.baseCode);
    return e;
}

GlyphEntry ParentEntry(const HentaiganaRecord &record)
{
    GlyphEntry e;
    e.category = QStringLiteral("音価");
    e.codeLine = record.parent;
    e.source = record.source;
    e.baseCode = QString(record.parent).replace(QStringLiteral("U+"), QStringLiteral("$"), Qt::CaseInsensitive);
    e.selectorCode = QStringLiteral("$0");
    e.glyph = CodeText(e.baseCode);
    return e;
}

int IndexOfCode(const GlyphList &entries, const QString &code)
{
    if (entries.size() < 2 || code.isEmpty())
        return 0;
    const QString needle = code.toUpper();
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i].codeLine.toUpper().contains(needle))
            return int(i);
    return 0;
}

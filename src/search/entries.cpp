/*
 * Turns glyph, radical and hentaigana records into the entries that lists display. Glyph records
 * share recordEntry, which fills all but the new-form mark; FamilyEntry derives that mark from a
 * pair the caller supplies, while ResultEntry asks CharacterData about each record. Radical and
 * hentaigana entries start from a bare character instead and add their own description line. Codes
 * arrive as text, with or without "U+", and an unreadable one becomes 0.
 */
#include "entries.h"

#include "codepoint.h"
#include "searchkey.h"

QString InnerReadings(const QString &dotted)
{
    // Cuts one character from each end without checking what it is: "・ア・イ・" becomes "ア・イ". Below
    // three characters nothing can stand between the delimiters.
    return dotted.size() < 3 ? QString(QLatin1String("")) : dotted.mid(1, dotted.size() - 2);
}

QString PartnerCode(const QString &ucs, const QString &olducs, const QString &newucs)
{
    const QString prefix = QStringLiteral("U+");
    // ucs carries the "U+" while the pair's codes are bare digits. With old 908A and new 8FBA,
    // "U+8FBA" returns "U+908A" and the reverse; a code outside the pair returns empty text.
    if (ucs == prefix + newucs)
        return prefix + olducs;
    if (ucs == prefix + olducs)
        return prefix + newucs;
    return QString(QLatin1String(""));
}

namespace {
// "U+9089", "u+304b" or "9089" as a code point; 0 when it is none.
char32_t codeOf(const QString &text)
{
    QString digits = text;
    if (digits.startsWith(QLatin1String("U+"), Qt::CaseInsensitive))
        digits = digits.mid(2);
    // The digits are hexadecimal even without a prefix, so "9089" means 0x9089. Zero, negative
    // numbers and values beyond 0x10FFFF, the end of Unicode, all count as no code.
    const auto n = ParseInteger(QStringLiteral("0x") + digits);
    return n && *n > 0 && *n <= 0x10FFFF ? char32_t(*n) : 0;
}

// Every field but the new-form mark. The codes come from the record's code
// columns; where a damaged row's columns say nothing, from its glyph.
GlyphEntry recordEntry(const GlyphRecord &record, const QString &base)
{
    // For base 9089, "9089_E0100" leaves "E0100".
    const QString selector = RemoveFirst(record.ivs, base + QLatin1Char('_'));
    GlyphEntry e;
    e.kind = GlyphEntry::Kind::Glyph;
    e.glyph = record.font;
    e.category = record.category;
    e.mjCode = record.mjcode;
    const QList<uint> shown = record.font.toUcs4();
    e.base = codeOf(base);
    if (!e.base && !shown.isEmpty())
        e.base = shown.front();
    e.selector = selector.isEmpty() ? 0 : codeOf(selector);
    // The glyph's second code point is used only when the column holds something unreadable. An
    // empty column means no selector, whatever the glyph contains.
    if (!e.selector && !selector.isEmpty() && shown.size() > 1 && IsSelector(shown[1]))
        e.selector = shown[1];
    e.strokes = int(record.strokes);
    e.readingLine = QString::number(record.strokes) + QStringLiteral(" 画　") + InnerReadings(record.readings);
    return e;
}

// Gives the bare digits, the notation in which the old and new codes of a pair are compared.
QString baseOf(const GlyphRecord &record) { return RemoveFirst(record.ucs, QStringLiteral("U+")); }

// A character of its own: what the cell shows is the code point.
GlyphEntry characterEntry(char32_t cp)
{
    GlyphEntry e;
    e.base = cp;
    // Code 0 gives an empty glyph rather than a null character.
    e.glyph = cp ? CodePointToText(cp) : QString();
    return e;
}
}

GlyphEntry FamilyEntry(const GlyphRecord &record, const OldNewPair &pair)
{
    const QString base = baseOf(record);
    GlyphEntry e = recordEntry(record, base);
    // With old 908A and new 8FBA, the record 8FBA is marked, 908A is not, and a third code such as
    // 9089 is marked with itself. When the pair has no old code, only a match with the new one
    // sets the mark.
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
    // Drops the text before the parenthesis, then the form itself: "水(みず・氵)" described for 氵
    // becomes "(みず・)". A name without a parenthesis is kept whole.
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
        // The empty list serves as the test for the first row, so the form must be appended after
        // this check.
        if (forms.isEmpty()) {
            name = f.name;
            publicName = f.publicName;
        }
        forms << f.form;
    }
    // Only the first code point is shown; an empty form ends up as code 0 with an empty glyph.
    const QList<uint> cps = form.form.toUcs4();
    GlyphEntry e = characterEntry(cps.isEmpty() ? 0 : cps.front());
    e.readingLine = RadicalDescription(form.strokes, forms, name, form.form, publicName);
    e.strokes = int(form.strokes);
    return e;
}

GlyphEntry HentaiganaEntry(const HentaiganaRecord &record)
{
    GlyphEntry e = characterEntry(codeOf(record.ucs));
    e.kind = GlyphEntry::Kind::Hentaigana;
    e.mjCode = record.mjcode;
    e.category = QStringLiteral("変体仮名");
    // The kana is the sound value the hentaigana is read as; its 字母 is the
    // kanji it was written from.
    const char32_t kana = codeOf(record.parent);
    // An unreadable parent code leaves the sound label with nothing after it.
    e.readingLine = InnerReadings(record.readings) + QStringLiteral("   音価 : ") + (kana ? CodePointToText(kana) : QString());
    if (!record.source.isEmpty())
        e.readingLine += QStringLiteral("   字母 : ") + record.source;
    e.source = record.source;
    return e;
}

GlyphEntry ParentEntry(const HentaiganaRecord &record)
{
    // The entry is built on the parent's code, and the hentaigana's MJ code is not carried over to
    // it.
    GlyphEntry e = characterEntry(codeOf(record.parent));
    e.category = QStringLiteral("音価");
    e.source = record.source;
    return e;
}

int IndexOfMJCode(const GlyphList &entries, const QString &mjCode)
{
    if (entries.size() < 2 || mjCode.isEmpty())
        return 0;
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i].mjCode.compare(mjCode, Qt::CaseInsensitive) == 0)
            return int(i);
    // No match gives 0 just like a hit on the first entry, so the result suits a selection but
    // cannot tell whether the code is present. For an empty list it is not a valid index.
    return 0;
}

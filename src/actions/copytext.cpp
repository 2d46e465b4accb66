/*
 * Turns glyph entries into the strings that are copied, pasted or opened as look-ups. The held
 * keys choose an action in DoubleClickActionFor(); LookupURL() and InsertionText() each answer for
 * their own share of the actions and give an empty string for the rest, so Nothing yields neither.
 * Copies and insertions both get their text from EntryText().
 */
#include "copytext.h"

#include "codepoint.h"

#include <QUrl>

QString CharacterReference(char32_t cp)
{
    return cp ? QStringLiteral("&#x") + HexCode(cp) + QLatin1Char(';') : QString();
}

QString CharacterReferences(const GlyphEntry &entry)
{
    return CharacterReference(entry.base) + CharacterReference(entry.selector);
}

QString EntryText(const GlyphEntry &entry, GlyphPart part, TextForm form)
{
    const bool references = form == TextForm::References;
    // A base of 0 gives an empty string in both forms, so it adds nothing when CopyText() joins
    // entries.
    if (part == GlyphPart::Base)
        return references ? CharacterReference(entry.base) : (entry.base ? CodePointToText(entry.base) : QString());
    return references ? CharacterReferences(entry) : entry.glyph;
}

QString CopyText(const GlyphList &entries, CopyScope scope, std::optional<int> current, GlyphPart part, TextForm form)
{
    if (scope == CopyScope::Current) {
        // An index outside the list counts as no current entry. The cast to size_t below relies on
        // this check, since a negative value would turn into a huge one.
        if (!current || *current < 0 || *current >= int(entries.size()))
            return {};
        return EntryText(entries[size_t(*current)], part, form);
    }
    QString s;
    for (const GlyphEntry &e : entries)
        s += EntryText(e, part, form);
    return s;
}

DoubleClickAction DoubleClickActionFor(Qt::KeyboardModifiers held)
{
    const bool shift = held.testFlag(Qt::ShiftModifier), ctrl = held.testFlag(Qt::ControlModifier);
    // Alt is tested first because it turns the action into a look-up. Without it Shift goes before
    // Ctrl, so Ctrl+Shift inserts references, while Alt+Ctrl+Shift does nothing.
    if (held.testFlag(Qt::AltModifier)) {
        if (shift && ctrl)
            return DoubleClickAction::Nothing;
        if (shift)
            return DoubleClickAction::Wiktionary;
        if (ctrl)
            return DoubleClickAction::Chise;
        return DoubleClickAction::Unihan;
    }
    if (shift)
        return DoubleClickAction::InsertReferences;
    if (ctrl)
        return DoubleClickAction::InsertBase;
    return DoubleClickAction::InsertGlyph;
}

QString LookupURL(DoubleClickAction action, const GlyphEntry &entry, const LookupBases &bases)
{
    switch (action) {
    case DoubleClickAction::Unihan:
        return bases.UnihanBaseURL + QStringLiteral("/cgi-bin/GetUnihanData.pl?codepoint=") + HexCode(entry.base);
    case DoubleClickAction::Wiktionary:
        return bases.WiktionaryBaseURL + QStringLiteral("/wiki/") + CodePointToText(entry.base);
    case DoubleClickAction::Chise:
        // The path takes the character as percent-encoded UTF-8: 辻, U+8FBB, becomes %E8%BE%BB.
        return bases.ChiseBaseURL + QStringLiteral("/est/view/character/")
               + QString::fromLatin1(QUrl::toPercentEncoding(CodePointToText(entry.base), ":/"));
    default:
        return {};
    }
}

QString MJSearchURL(const LookupBases &bases) { return bases.MJSearchBaseURL + QStringLiteral("/mojikibansearch/detail"); }

QString InsertionText(DoubleClickAction action, const GlyphEntry &entry)
{
    switch (action) {
    case DoubleClickAction::InsertReferences:
        return EntryText(entry, GlyphPart::Glyph, TextForm::References);
    case DoubleClickAction::InsertBase:
        return EntryText(entry, GlyphPart::Base, TextForm::Characters);
    case DoubleClickAction::InsertGlyph:
        return EntryText(entry, GlyphPart::Glyph, TextForm::Characters);
    default:
        return {};
    }
}

#include "copytext.h"

#include "codepoint.h"

bool HasSelector(const QString &selectorCode)
{
    // blanks and control characters at both ends do not count
    qsizetype b = 0, e = selectorCode.size();
    while (b < e && selectorCode.at(b).unicode() <= 0x20)
        ++b;
    while (e > b && selectorCode.at(e - 1).unicode() <= 0x20)
        --e;
    const QStringView code = QStringView(selectorCode).mid(b, e - b);
    return !code.isEmpty() && code != QStringLiteral("$0");
}

CodeError::CodeError(const QString &code)
    : std::runtime_error("bad code"), msg(QStringLiteral("文字コード %1 は数値ではありません．").arg(code))
{
}

QString CodeText(const QString &code)
{
    const auto n = ParseInteger(code);
    if (!n || *n < 0)
        throw CodeError(code);
    return CodePointToText(char32_t(*n));
}

QString CharacterReference(const QString &code)
{
    QString s = code;
    s.replace(QLatin1Char('$'), QStringLiteral("&#x"));
    return s + QLatin1Char(';');
}

QString CharacterReferences(const GlyphEntry &entry)
{
    QString s = CharacterReference(entry.baseCode);
    if (HasSelector(entry.selectorCode))
        s += CharacterReference(entry.selectorCode);
    return s;
}

QString EntryText(const GlyphEntry &entry, GlyphPart part, TextForm form)
{
    const bool references = form == TextForm::References;
    if (part == GlyphPart::Base)
        return references ? CharacterReference(entry.baseCode) : CodeText(entry.baseCode);
    return references ? CharacterReferences(entry) : entry.glyph;
}

QString CopyText(const GlyphList &entries, CopyScope scope, std::optional<int> current, GlyphPart part, TextForm form)
{
    if (scope == CopyScope::Current) {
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
    case DoubleClickAction::Unihan: {
        QString digits = entry.baseCode;
        digits.remove(QLatin1Char('$'));
        return bases.UnihanBaseURL + QStringLiteral("/cgi-bin/GetUnihanData.pl?codepoint=") + digits;
    }
    case DoubleClickAction::Wiktionary:
        return bases.WiktionaryBaseURL + QStringLiteral("/wiki/") + CodeText(entry.baseCode);
    case DoubleClickAction::Chise: {
        const QByteArray utf8 = CodeText(entry.baseCode).toUtf8();
        QString enc;
        for (unsigned char b : utf8) {
            if (b < 0x80 && (isalnum(b) || b == '.' || b == ':' || b == '/' || b == '-' || b == '_' || b == '~'))
                enc += QLatin1Char(char(b));
            else
                enc += QStringLiteral("%%1").arg(uint(b), 2, 16, QLatin1Char('0')).toUpper();
        }
        return bases.ChiseBaseURL + QStringLiteral("/est/view/character/") + enc;
    }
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

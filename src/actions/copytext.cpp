#include "copytext.h"

#include "codepoint.h"

namespace {
QString references(const TFontInfo &e)
{
    QString s = CodeToCharRef(e.ucs);
    if (HasSelector(e.ivs))
        s += CodeToCharRef(e.ivs);
    return s;
}
}

bool HasSelector(const QString &ivs)
{
    // blanks and control characters at both ends do not count
    qsizetype b = 0, e = ivs.size();
    while (b < e && ivs.at(b).unicode() <= 0x20)
        ++b;
    while (e > b && ivs.at(e - 1).unicode() <= 0x20)
        --e;
    const QStringView code = QStringView(ivs).mid(b, e - b);
    return !code.isEmpty() && code != QStringLiteral("$0");
}

CodeError::CodeError(const QString &code)
    : std::runtime_error("bad code"), msg(QStringLiteral("文字コード %1 は数値ではありません．").arg(code))
{
}

QString CodeToCharRef(const QString &code)
{
    QString s = code;
    s.replace(QLatin1Char('$'), QStringLiteral("&#x"));
    return s + QLatin1Char(';');
}

QString CodeText(const QString &code)
{
    const auto n = ParseInteger(code);
    if (!n || *n < 0)
        throw CodeError(code);
    return CodePointToText(char32_t(*n));
}

QString BaseCopyText(const TGlyphList &list, std::optional<int> current, bool all, bool refs)
{
    auto one = [&](const TFontInfo &e) { return refs ? CodeToCharRef(e.ucs) : CodeText(e.ucs); };
    if (!all) {
        if (!current || *current < 0 || *current >= int(list.size()))
            return {};
        return one(list[size_t(*current)]);
    }
    QString s;
    for (const auto &e : list)
        s += one(e);
    return s;
}

QString SelectedCopyText(const TGlyphList &list, const QStringList &cells, std::optional<int> current, bool all,
                         bool refs)
{
    if (!all) {
        if (!current || *current < 0 || *current >= int(list.size()))
            return {};
        return refs ? references(list[size_t(*current)]) : cells.value(*current);
    }
    QString s;
    for (int i = 0; i < int(list.size()); ++i)
        s += refs ? references(list[size_t(i)]) : cells.value(i);
    return s;
}

DblClickAction DoubleClickAction(bool alt, bool shift, bool ctrl)
{
    if (alt) {
        if (shift && ctrl)
            return DblClickAction::Nothing;
        if (shift)
            return DblClickAction::Wiktionary;
        if (ctrl)
            return DblClickAction::Chise;
        return DblClickAction::Unihan;
    }
    if (shift)
        return DblClickAction::InsertReferences;
    if (ctrl)
        return DblClickAction::InsertBase;
    return DblClickAction::InsertGlyph;
}

QString LookupURL(DblClickAction action, const TFontInfo &entry, const LookupBases &bases)
{
    switch (action) {
    case DblClickAction::Unihan: {
        QString digits = entry.ucs;
        digits.remove(QLatin1Char('$'));
        return bases.UnihanBaseURL + QStringLiteral("/cgi-bin/GetUnihanData.pl?codepoint=") + digits;
    }
    case DblClickAction::Wiktionary:
        return bases.WiktionaryBaseURL + QStringLiteral("/wiki/") + CodeText(entry.ucs);
    case DblClickAction::Chise: {
        const QByteArray utf8 = CodeText(entry.ucs).toUtf8();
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

QString InsertionText(DblClickAction action, const TFontInfo &entry, const QString &cellText)
{
    switch (action) {
    case DblClickAction::InsertReferences:
        return references(entry);
    case DblClickAction::InsertBase:
        return CodeText(entry.ucs);
    case DblClickAction::InsertGlyph:
        return cellText;
    default:
        return {};
    }
}

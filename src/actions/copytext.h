#pragma once
// Texts that leave the program: clipboard copies, inserted text, lookup URLs.
#include "fontinfo.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <stdexcept>

// A "$" code that is not a hexadecimal number.
class CodeError : public std::runtime_error {
public:
    explicit CodeError(const QString &code);
    QString message() const { return msg; }

private:
    QString msg;
};

QString CodeToCharRef(const QString &code);
// Whether a glyph's "$" selector code names a selector: not "$0" and not
// empty, blanks and control characters at both ends not counting. The one
// rule for copies and insertions alike.
bool HasSelector(const QString &ivs);
// The character a "$" code denotes; throws CodeError.
QString CodeText(const QString &code);

// current: index of the entry under the current cell, or none.
// cells: the cell text of each entry, in list order.
QString BaseCopyText(const TGlyphList &list, std::optional<int> current, bool all, bool references);
QString SelectedCopyText(const TGlyphList &list, const QStringList &cells, std::optional<int> current, bool all,
                         bool references);

enum class DblClickAction { Nothing, Unihan, Wiktionary, Chise, InsertReferences, InsertBase, InsertGlyph };
DblClickAction DoubleClickAction(bool alt, bool shift, bool ctrl);

struct LookupBases {
    QString UnihanBaseURL = QStringLiteral("https://www.unicode.org");
    QString WiktionaryBaseURL = QStringLiteral("https://ja.wiktionary.org");
    QString ChiseBaseURL = QStringLiteral("https://www.chise.org");
    QString MJSearchBaseURL = QStringLiteral("https://moji.or.jp");
};
QString LookupURL(DblClickAction action, const TFontInfo &entry, const LookupBases &bases);
QString MJSearchURL(const LookupBases &bases);
QString InsertionText(DblClickAction action, const TFontInfo &entry, const QString &cellText);

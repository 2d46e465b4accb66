#pragma once
// Record browsing without widgets: the old/new pair, the partner code, the
// glyph entry of a record row and the counted window title.
#include "database.h"
#include "fontinfo.h"

struct OldNewPair {
    QString olducs;
    QString newucs;
};

enum class RefillMode { Record, ResultList };

OldNewPair FindOldNewPair(Query &lookup, const QString &base);
QString PartnerCode(const QString &ucs, const QString &olducs, const QString &newucs);
// row: the current row of a query over table mj. In result-list mode the
// new-form mark needs one look-up in oldnewucs, run on lookup.
TFontInfo MakeRecordEntry(const Query &row, RefillMode mode, const OldNewPair &pair, Query *lookup);
QString ResultCountTitle(const QString &baseTitle, int count);
// The reading column without its outer "・" delimiters.
QString InnerReadings(const QString &dotted);

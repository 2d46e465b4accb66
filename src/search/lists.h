#pragma once
// Glyph entries of the radical and hentaigana lists.
#include "database.h"
#include "fontinfo.h"

#include <QStringList>

// The description line of a radical form (eight pieces).
QString RadicalDescription(qint64 kakusu, const QStringList &forms, const QString &name, const QString &ownUcs,
                           const QString &namePublic);
// Entry of the current busyu row; lookup holds the rows of its radical.
TFontInfo MakeRadicalEntry(const Query &radical, Query &lookup);

TFontInfo MakeHentaiganaEntry(const Query &row);
TFontInfo MakeParentEntry(const Query &row);

// A row of the table whose font is text, whose ucs is "U+" + text or whose
// MJcode is "MJ" + text; the rows stay open in query.
bool FindInTable(Query &query, const QString &table, const QString &text);
// The hentaigana rows for a reduced search text, left open in query.
bool FindHentaiganaRows(Query &query, const QString &text, bool found);

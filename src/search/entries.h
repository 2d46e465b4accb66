#pragma once
// The glyph entries of every list the grids show, made from database rows.
#include "characterdata.h"
#include "glyphentry.h"

#include <QStringList>

// The reading column without its outer "・" delimiters.
QString InnerReadings(const QString &dotted);
// The code of a record's old or new partner ("U+…"), or empty text.
QString PartnerCode(const QString &ucs, const QString &olducs, const QString &newucs);

// A record of a family: marked as the new form by the family's pair.
GlyphEntry FamilyEntry(const GlyphRecord &record, const OldNewPair &pair);
// A record of a result list: marked as the new form by a look-up of its own.
GlyphEntry ResultEntry(const GlyphRecord &record, CharacterData &data);

// The description line of a radical form (eight pieces).
QString RadicalDescription(qint64 strokes, const QStringList &forms, const QString &name, const QString &ownForm,
                           const QString &publicName);
// A radical form, described with every form of its radical (table order).
GlyphEntry RadicalEntry(const RadicalForm &form, const std::vector<RadicalForm> &formsOfItsRadical);

GlyphEntry HentaiganaEntry(const HentaiganaRecord &record);
// The kana a hentaigana stands for, listed beside it.
GlyphEntry ParentEntry(const HentaiganaRecord &record);

// The first entry with the MJ code (case ignored), when there are two
// entries or more and a code; otherwise 0.
int IndexOfMJCode(const GlyphList &entries, const QString &mjCode);

#pragma once
// The variant characters of a base character, and where the variant window docks.
#include "glyphentry.h"

#include <QPoint>
#include <QStringList>
#include <functional>

// The variants listed for one character.
using VariantLookup = std::function<QStringList(const QString &character)>;

// Three passes over a list kept sorted under the user's locale (case
// ignored), duplicates under that comparison left out. A base without
// variants lists nothing, not even itself.
QStringList CollectVariants(const QString &base, const VariantLookup &lookup);
// The variant grid's entries: each character with its first code point.
GlyphList VariantEntries(const QStringList &variants);
QPoint DockVariantWindow(int mainLeft, int mainTop, int mainWidth);

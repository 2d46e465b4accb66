#pragma once
// The variant characters of a base character, and where the variant window docks.
#include <QPoint>
#include <QRect>
#include <QStringList>
#include <functional>

using VariantLookup = std::function<QStringList(const QString &character)>;

// Three passes over a list kept sorted under the user's locale (case
// ignored), duplicates under that comparison left out. A base without
// variants lists nothing, not even itself.
QStringList CollectVariants(const QString &base, const VariantLookup &lookup);
QPoint DockVariantWindow(int mainLeft, int mainTop, int mainWidth);
// The variant window's copy text.
QString VariantCopyText(const QStringList &cells, int current, bool all, bool references);

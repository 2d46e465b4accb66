#pragma once
// The variant characters of a base character, and where the variant window docks.
#include "glyphentry.h"

#include <QPoint>
#include <QRect>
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
// Flush at the main window's right frame edge, level with its top: the
// frame is the visible one, so nothing of the main window is covered.
QPoint DockVariantWindow(int mainLeft, int mainTop, int mainWidth);
// Where a window of that frame size docks beside the main window's frame
// inside the available area: at the right edge when it fits there, else at
// the left edge, else inside the area as near the right edge as it can be.
// An empty area places it at the right edge.
QPoint DockBeside(const QRect &mainFrame, QSize frame, const QRect &available);
// A frame moved (and at most shrunk) so that it lies inside the area.
QRect FitInside(const QRect &frame, const QRect &available);
class QScreen;
// The screen's free area in the program's coordinates, less the pixel that
// rounding adds at a fractional scale (1.5: 1024 pixels are 682.67 wide).
QRect UsableArea(const QScreen *screen);

#pragma once
// Glyphs dragged between the program's own widgets: where a drag starts and
// where it ends travel with the drag's data.
#include <QList>
#include <QString>

class QDropEvent;
class QMimeData;

enum class DropSite { None, GlyphGrid, VariantGrid, SearchBox, ComposeLine };

namespace GlyphDrag {
// The drag data of a glyph leaving a site.
QMimeData *data(const QString &glyph, DropSite source);
// Which of our sites a drag comes from; None for anything else.
DropSite source(const QMimeData *mime);
// Tells the drag's source where it ended.
void markTarget(const QMimeData *mime, DropSite target);
DropSite target(const QMimeData *mime);
// Accepts a drag event that comes from one of the sites; ignores others.
bool accept(QDropEvent *event, const QList<DropSite> &from);
}

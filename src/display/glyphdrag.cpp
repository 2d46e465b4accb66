/*
 * Carries the start and the end of a drag inside its mime data, each as a short tag under a format
 * of its own. The source widget fills in its site through data, the receiving widget filters with
 * accept and leaves its site through markTarget, and the source reads that back with target after
 * the drag.
 */
#include "glyphdrag.h"

#include <QDropEvent>
#include <QMimeData>

namespace {
const QString kSourceType = QStringLiteral("application/x-glyvant-grid");
const QString kTargetType = QStringLiteral("application/x-glyvant-drop-target");

QByteArray tag(DropSite site)
{
    switch (site) {
    case DropSite::GlyphGrid:
        return "glyphgrid";
    case DropSite::VariantGrid:
        return "variantgrid";
    case DropSite::SearchBox:
        return "searchbox";
    case DropSite::ComposeLine:
        return "composeline";
    case DropSite::None:
        break;
    }
    return {};
}

DropSite siteOf(const QByteArray &t)
{
    // Searches through tag, so both directions share one spelling. A new site has to be added to
    // this list as well as to the switch; data without the format gives an empty tag and ends as
    // None.
    for (DropSite s : {DropSite::GlyphGrid, DropSite::VariantGrid, DropSite::SearchBox, DropSite::ComposeLine})
        if (t == tag(s))
            return s;
    return DropSite::None;
}
}

namespace GlyphDrag {
QMimeData *data(const QString &glyph, DropSite source)
{
    auto *mime = new QMimeData;
    // The plain text is what the receiving widget inserts; the tag only says where it came from.
    mime->setText(glyph);
    mime->setData(kSourceType, tag(source));
    return mime;
}

DropSite source(const QMimeData *mime) { return siteOf(mime->data(kSourceType)); }

void markTarget(const QMimeData *mime, DropSite target)
{
    // The data belongs to the drag, which the source still holds.
    const_cast<QMimeData *>(mime)->setData(kTargetType, tag(target));
}

DropSite target(const QMimeData *mime) { return siteOf(mime->data(kTargetType)); }

bool accept(QDropEvent *event, const QList<DropSite> &from)
{
    const DropSite s = source(event->mimeData());
    // None is refused even if the caller's list should contain it.
    if (s == DropSite::None || !from.contains(s)) {
        event->ignore();
        return false;
    }
    event->acceptProposedAction();
    return true;
}
}

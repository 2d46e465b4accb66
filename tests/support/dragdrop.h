#pragma once
// Glyph drags between our widgets, delivered as the window system would.
#include "glyphdrag.h"

#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QDropEvent>
#include <QMimeData>
#include <memory>

namespace dragdrop {
// Scroll areas take drags on their viewport.
inline QWidget *receiver(QWidget *w)
{
    auto *area = qobject_cast<QAbstractScrollArea *>(w);
    return area ? area->viewport() : w;
}

// Whether the widget takes a glyph dragged from the site.
inline bool accepts(QWidget *target, DropSite from)
{
    const std::unique_ptr<QMimeData> mime(GlyphDrag::data(QStringLiteral("x"), from));
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(receiver(target), &enter);
    return enter.isAccepted();
}

// Drops a glyph dragged from the site; returns where the drag says it ended.
inline DropSite drop(QWidget *target, DropSite from, const QString &glyph)
{
    const std::unique_ptr<QMimeData> mime(GlyphDrag::data(glyph, from));
    // a drop follows the drag's entering, as a drag by hand
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(receiver(target), &enter);
    QDropEvent event(QPointF(5, 5), Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(receiver(target), &event);
    return GlyphDrag::target(mime.get());
}
}

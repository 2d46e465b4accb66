/*
 * Puts the text on the clipboard, then either reports at once why the user has to paste, or starts
 * a paste sequence whose started() and finished() are passed on as the route's own.
 */
#include "insertionroute.h"

#include <QClipboard>
#include <QGuiApplication>

void CopyOnlyRoute::insert(const QString &text)
{
    QGuiApplication::clipboard()->setText(text);
    emit finished(reason);
}

KeysRoute::KeysRoute(InsertionWay way, ForeignWindows &windows, PasteTiming timing, QObject *parent)
    : InsertionRoute(parent), kind(way), paste(windows, timing)
{
    connect(&paste, &PasteSequence::started, this, &InsertionRoute::started);
    connect(&paste, &PasteSequence::finished, this, &InsertionRoute::finished);
}

void KeysRoute::insert(const QString &text)
{
    QGuiApplication::clipboard()->setText(text);
    emit preparing(text);
    paste.start();
}

#pragma once
// One way into another program's window (see insertionway.h), behind one
// interface: the platform picks the route, the route does the insertion.
#include "insertionway.h"
#include "pastesequence.h"

#include <QObject>
#include <QString>

class InsertionRoute : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    virtual InsertionWay way() const = 0;
    // Copies the text, then brings it into the window the user came from;
    // finished() reports how it ended, once (perhaps before this returns).
    virtual void insert(const QString &text) = 0;
    virtual bool isRunning() const = 0;

signals:
    // Another window is about to get the keyboard: ours leave the stay-on-top band.
    void started();
    void finished(PasteResult result);
};

// The clipboard and nothing more, with the reason the notice gives.
class CopyOnlyRoute : public InsertionRoute {
    Q_OBJECT
public:
    using InsertionRoute::InsertionRoute;
    InsertionWay way() const override { return InsertionWay::CopyOnly; }
    void setReason(PasteResult why) { reason = why; }
    void insert(const QString &text) override;
    bool isRunning() const override { return false; }

private:
    PasteResult reason = PasteResult::Unsupported;
};

// The keys of a paste sequence over a window system (X11 XTest, wlroots).
class KeysRoute : public InsertionRoute {
    Q_OBJECT
public:
    KeysRoute(InsertionWay way, ForeignWindows &windows, PasteTiming timing = {}, QObject *parent = nullptr);
    InsertionWay way() const override { return kind; }
    void insert(const QString &text) override;
    bool isRunning() const override { return paste.isRunning(); }
    PasteSequence &sequence() { return paste; }

signals:
    // Before the sequence starts: what the window system will need to know (the text typed).
    void preparing(const QString &text);

private:
    InsertionWay kind;
    PasteSequence paste;
};

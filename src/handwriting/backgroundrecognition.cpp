/*
 * Runs the recognizer on one worker thread and reports through signals on the object's own thread.
 * ask puts a numbered question into the single slot pending, work takes it out, and deliver
 * accepts the result only while that number is still wanted. latest and settled are used only on
 * the object's thread, pending and stopping only under the lock.
 */
#include "backgroundrecognition.h"

BackgroundRecognition::BackgroundRecognition(std::unique_ptr<HandwritingRecognizer> recognizer, QObject *parent,
                                             int answerWithinMs)
    : QObject(parent), engine(std::move(recognizer))
{
    deadline.setSingleShot(true);
    deadline.setInterval(answerWithinMs);
    connect(&deadline, &QTimer::timeout, this, [this] {
        if (!waiting())
            return;
        settled = latest; // its answer, should it come, is dropped
        emit gaveUp();
    });
    worker = std::thread([this] { work(); });
}

BackgroundRecognition::~BackgroundRecognition()
{
    {
        const std::lock_guard<std::mutex> hold(lock);
        stopping = true;
        pending.reset();
    }
    wake.notify_one();
    // A recognition under way ends soon: its strokes are bounded.
    worker.join();
}

void BackgroundRecognition::ask(std::vector<Stroke> strokes, QSizeF canvas, size_t count)
{
    {
        const std::lock_guard<std::mutex> hold(lock);
        // Overwrites a question that the worker has not yet taken.
        pending = Question{++latest, std::move(strokes), canvas, count};
    }
    wake.notify_one();
    // Restarts a running timer, so the bound counts from the newest question.
    deadline.start();
}

void BackgroundRecognition::forget()
{
    {
        const std::lock_guard<std::mutex> hold(lock);
        pending.reset();
    }
    // The new number makes an answer under way outdated, and equal values end waiting().
    settled = ++latest;
    deadline.stop();
}

void BackgroundRecognition::work()
{
    for (;;) {
        Question q;
        {
            std::unique_lock<std::mutex> hold(lock);
            // The condition also covers a wake-up without cause and a notify sent before the wait
            // began.
            wake.wait(hold, [this] { return stopping || pending; });
            if (stopping)
                return;
            q = std::move(*pending);
            // A moved-from optional still counts as filled; without the reset the loop would run
            // again on an emptied question.
            pending.reset();
        }
        // Runs without the lock, so ask need not wait for the model.
        auto found = engine->recognize(q.strokes, q.canvas, q.count);
        // Handed to the window's thread; dropped there unless still wanted.
        QMetaObject::invokeMethod(
            this, [this, number = q.number, found = std::move(found)] { deliver(number, found); }, Qt::QueuedConnection);
    }
}

void BackgroundRecognition::deliver(quint64 number, const std::vector<RecognizedCharacter> &found)
{
    // After a timeout the number still matches latest, and only settled shows that the answer
    // comes too late.
    if (number != latest || settled == latest)
        return; // a newer question was asked, or this one was given up
    settled = latest;
    deadline.stop();
    emit answered(found);
}

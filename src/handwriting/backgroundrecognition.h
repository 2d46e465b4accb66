#pragma once
// Recognition on a thread of its own, so that the window draws on while the
// model works. Only the latest question counts: an answer to an earlier one,
// or one later than the bound, is never given.
#include "recognizer.h"

#include <QObject>
#include <QTimer>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

class BackgroundRecognition : public QObject {
    Q_OBJECT
public:
    // How long an answer may take before the question is given up.
    static constexpr int kAnswerWithinMs = 4000;

    explicit BackgroundRecognition(std::unique_ptr<HandwritingRecognizer> recognizer, QObject *parent = nullptr,
                                   int answerWithinMs = kAnswerWithinMs);
    ~BackgroundRecognition() override;

    // The model's facts (whether it is ready, the characters it knows): they
    // do not change while it works.
    const HandwritingRecognizer &recognizer() const { return *engine; }

    // Asks for at most count candidates of the strokes on a canvas of that
    // size; a question still unanswered is forgotten.
    void ask(std::vector<Stroke> strokes, QSizeF canvas, size_t count);
    // Forgets the question still unanswered, if any.
    void forget();
    // Whether a question waits for its answer.
    bool waiting() const { return latest != settled; }

signals:
    // The answer to the latest question.
    void answered(const std::vector<RecognizedCharacter> &found);
    // The latest question took longer than the bound and is given up.
    void gaveUp();

private:
    struct Question {
        quint64 number = 0;
        std::vector<Stroke> strokes;
        QSizeF canvas;
        size_t count = 0;
    };
    void work();
    void deliver(quint64 number, const std::vector<RecognizedCharacter> &found);

    std::unique_ptr<HandwritingRecognizer> engine;
    QTimer deadline;
    // On the window's thread: the number of the latest question, and of the
    // latest answered, forgotten or given up.
    quint64 latest = 0, settled = 0;

    std::mutex lock;
    std::condition_variable wake;
    std::optional<Question> pending; // under lock
    bool stopping = false;           // under lock
    std::thread worker;              // last: started once the rest is ready
};

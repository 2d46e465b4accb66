#pragma once
// Recognition of one handwritten character: strokes in, ranked candidates
// out. No widgets, so that it can be driven by tests and benchmarks alone.
#include <QPointF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QSet>
#include <memory>
#include <vector>

// The points of one stroke, pen down to pen up, in the drawing's coordinates
// (x to the right, y downwards).
using Stroke = std::vector<QPointF>;

struct RecognizedCharacter {
    QString character;
    float score = 0; // higher is likelier; comparable within one answer only
};

// Where the handwriting model is looked for: the path in the environment
// variable GLYVANT_HANDWRITING_MODEL when it is set, else
// tegaki/models/zinnia/handwriting-ja.model under each data folder
// ($XDG_DATA_DIRS, by default /usr/local/share and /usr/share).
QStringList HandwritingModelCandidates(const QString &overridePath, const QString &dataDirs);
// The first of them that exists, or empty.
QString FindHandwritingModel(const QString &overridePath, const QString &dataDirs);
// The same, read from this process's environment.
QString FindHandwritingModel();

class HandwritingRecognizer {
public:
    // Opens the model file; a missing or unreadable file (or none: empty)
    // leaves the recogniser unready, with a message that says what to do.
    explicit HandwritingRecognizer(const QString &modelPath);
    ~HandwritingRecognizer();
    HandwritingRecognizer(const HandwritingRecognizer &) = delete;
    HandwritingRecognizer &operator=(const HandwritingRecognizer &) = delete;

    bool isReady() const { return ready; }
    // Why the recogniser is not ready, in the program's words; empty when it is.
    QString problem() const { return problemText; }
    // The message for a model that was looked for and not found.
    static QString missingModelMessage(const QStringList &lookedIn);

    // At most count candidates, best first, for strokes drawn on a canvas of
    // that size. No strokes, or an unready recogniser, give none. One
    // recognition at a time: the engine reuses its character.
    std::vector<RecognizedCharacter> recognize(const std::vector<Stroke> &strokes, QSizeF canvas, size_t count) const;
    // Whether the model knows the character (it can be among the candidates).
    bool knows(const QString &character) const { return known.contains(character); }
    qsizetype characterCount() const { return known.size(); }

private:
    struct Engine;
    std::unique_ptr<Engine> engine;
    QSet<QString> known;
    bool ready = false;
    QString problemText;
};

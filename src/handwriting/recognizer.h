#pragma once
// Recognition of one handwritten character: strokes in, ranked candidates
// out. No widgets, so that it can be driven by tests and benchmarks alone.
#include "strokeoutline.h"

#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QSet>
#include <memory>
#include <vector>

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
    // Opens the model file; a missing, unreadable or broken file (or none:
    // empty) leaves the recogniser unready, with a message that says what to
    // do. The file is checked whole before the engine reads it: the engine
    // trusts the counts a file gives.
    explicit HandwritingRecognizer(const QString &modelPath);
    ~HandwritingRecognizer();
    HandwritingRecognizer(const HandwritingRecognizer &) = delete;
    HandwritingRecognizer &operator=(const HandwritingRecognizer &) = delete;

    bool isReady() const { return ready; }
    // Why the recogniser is not ready, in the program's words; empty when it is.
    QString problem() const { return problemText; }
    // The message for a model that was looked for and not found.
    static QString missingModelMessage(const QStringList &lookedIn);

    // How much of a drawing the engine is given: each stroke's outline (see
    // StrokeOutline), which answers the same at once; or every point, which
    // on a long coiled stroke takes time and memory without bound (for
    // comparisons only).
    enum class Detail { Outline, EveryPoint };
    // The most strokes read; the model knows characters of up to 30.
    static constexpr size_t kMaxStrokes = 32;
    // At most count candidates, best first, for strokes drawn on a canvas of
    // that size; of the strokes, the first kMaxStrokes. No strokes, or an
    // unready recogniser, give none. One recognition at a time: the engine
    // reuses its character.
    std::vector<RecognizedCharacter> recognize(const std::vector<Stroke> &strokes, QSizeF canvas, size_t count,
                                               Detail detail = Detail::Outline) const;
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

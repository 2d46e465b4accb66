#pragma once
// The handwriting pad: a square to draw one character in, and the
// characters it may be, recognised after every stroke on a thread of their
// own, so that drawing goes on while the model works. It only draws and
// lists; what a chosen candidate does is the window's business.
#include "backgroundrecognition.h"
#include "candidates.h"
#include "recognizer.h"

#include <QPixmap>
#include <QWidget>
#include <memory>
#include <vector>

class QLabel;
class QListWidget;
class QListWidgetItem;
class QToolButton;

// Where the strokes are drawn: mouse, pen or touch (touch arrives as the
// mouse events Qt makes of it).
class DrawingArea : public QWidget {
    Q_OBJECT
public:
    explicit DrawingArea(QWidget *parent = nullptr);
    const std::vector<Stroke> &strokes() const { return done; }
    void undoStroke();
    void clear();
    QSize sizeHint() const override { return {188, 188}; }

signals:
    // A stroke was finished, undone or all were cleared.
    void strokesChanged();

protected:
    void paintEvent(QPaintEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    void changeEvent(QEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void tabletEvent(QTabletEvent *e) override;

private:
    void begin(QPointF at);
    void extend(QPointF at);
    void end(QPointF at);
    // The ink of every stroke, drawn once: a long stroke is painted a piece
    // at a time as it grows, never whole again at each move.
    QPen inkPen() const;
    void redrawInk();
    void inkFrom(size_t point);

    QPixmap ink;
    std::vector<Stroke> done;
    Stroke drawing;
    bool pressed = false;
};

class HandwritingPad : public QWidget {
    Q_OBJECT
public:
    // The recogniser may be unready (no model): the pad then says why and
    // draws nothing. variantsOf adds the variant characters of the best
    // candidates; it may be empty.
    HandwritingPad(std::unique_ptr<HandwritingRecognizer> recognizer, VariantsOf variantsOf, QWidget *parent = nullptr);
    ~HandwritingPad() override;

    // How many of the model's candidates are listed, and of how many of the
    // best the variants are added.
    static constexpr int kModelCandidates = 10;
    static constexpr int kVariantSources = 3;
    static constexpr int kMaxVariants = 8;

    const std::vector<PadCandidate> &candidates() const { return listed; }
    int strokeCount() const { return int(area->strokes().size()); }
    bool modelReady() const { return recognition().isReady(); }
    const HandwritingRecognizer &recognition() const { return background->recognizer(); }
    // Whether the candidates of the latest stroke are still being worked out.
    bool recognizing() const { return background->waiting(); }

    void undoStroke() { area->undoStroke(); }
    void clear() { area->clear(); }
    // Puts the focus on the drawing area, ready for strokes and keys.
    void focusDrawing();

    DrawingArea *area = nullptr;
    QListWidget *candidateList = nullptr;
    QToolButton *undoButton = nullptr;
    QToolButton *clearButton = nullptr;
    QToolButton *closeButton = nullptr;
    QLabel *message = nullptr; // the model's absence, or how to use the list

signals:
    // A candidate was clicked, or Enter pressed on it (or on the drawing:
    // the first candidate).
    void candidateChosen(const QString &character);
    // Esc on an empty pad, or the close button.
    void closeRequested();

protected:
    bool eventFilter(QObject *o, QEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;

private:
    void recognize();
    void list(const std::vector<RecognizedCharacter> &found);
    void choose(const QListWidgetItem *item);

    BackgroundRecognition *background = nullptr;
    VariantsOf variantsOf;
    std::vector<PadCandidate> listed;
};

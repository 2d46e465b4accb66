#pragma once
// Small widgets of the main window's top bar; each turns its input into signals.
#include <QLabel>
#include <QLineEdit>
#include <QWidget>

// The search box: reports the release of Enter and glyphs dropped on it,
// and knows whether an input-method composition is open. An Enter release
// counts only when its press came here too (or to the input method composing
// here), never the release of an Enter that closed a message box.
class SearchBox : public QLineEdit {
    Q_OBJECT
public:
    explicit SearchBox(QWidget *parent = nullptr);
    // Longer texts keep a steady cursor: each blink would lay the whole
    // line out again (a core's tenth at 32,767 characters, idle).
    static constexpr int kSteadyCursorLength = 256;
    bool isComposing() const { return !preedit.isEmpty(); }
    // Ends an open composition with its text committed: by the input method
    // when one runs, otherwise here.
    void commitComposition();

signals:
    // Enter or Return released (not auto-repeated); held: the modifiers held
    // when it went down, however the keys came up afterwards.
    void enterReleased(Qt::KeyboardModifiers held);
    // A glyph dragged from one of the grids was dropped here.
    void glyphDropped(const QString &glyph);
    // Ctrl+C or Ctrl+Shift+C with no text selected here: the glyph grid's
    // copy, instead of nothing (which left an older glyph to be pasted);
    // held: the modifiers of that key press.
    void copyRequested(Qt::KeyboardModifiers held);

protected:
    bool event(QEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void inputMethodEvent(QInputMethodEvent *e) override;
    void keyReleaseEvent(QKeyEvent *e) override;
    void focusOutEvent(QFocusEvent *e) override;
    void dragEnterEvent(QDragEnterEvent *e) override;
    void dragMoveEvent(QDragMoveEvent *e) override;
    void dropEvent(QDropEvent *e) override;

private:
    QString preedit;
    QObject *lineControl = nullptr; // the line edit's own text control, whose timer blinks the cursor
    bool enterPressedHere = false;
    Qt::KeyboardModifiers heldAtEnter;
};

// The top bar: reports a double-click on its empty area.
class TopBar : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;

signals:
    void doubleClicked();

protected:
    void mouseDoubleClickEvent(QMouseEvent *e) override;
};

// An image that reports a click, or Enter or Space when it has the focus.
class ClickableIcon : public QLabel {
    Q_OBJECT
public:
    explicit ClickableIcon(QWidget *parent = nullptr);

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void paintEvent(QPaintEvent *e) override;
};

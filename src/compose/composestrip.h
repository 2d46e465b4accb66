#pragma once
// The composing line on the screen: a strip with the glyphs of the line,
// each drawn exactly (its selector applied), a cursor between them, and
// buttons for the line's copies, its insertion and the history. The strip
// holds the line; what a copy or an insertion does is the window's.
#include "composeline.h"
#include "copytext.h"

#include <QWidget>
#include <memory>

class GlyphPainter;
class QToolButton;

// The line itself: glyph cells and a cursor. Keys: arrows, Home and End
// move; Backspace and Delete remove; Alt+Left and Alt+Right move the glyph
// before the cursor; typed and composed text goes in at the cursor; Enter
// asks for the insertion, Ctrl+C and Ctrl+Shift+C for the copies. A glyph
// dragged from a grid goes in where it is dropped.
class ComposeLineView : public QWidget {
    Q_OBJECT
public:
    explicit ComposeLineView(QWidget *parent = nullptr);
    ~ComposeLineView() override;

    const ComposeLine &line() const { return contents; }
    void setLine(const ComposeLine &line);
    // The text goes in at the cursor, which moves past it.
    void insertAtCursor(const QString &text);
    int cursorPosition() const { return cursor; }
    void setCursorPosition(int position);
    // The glyph before the cursor, which Alt+arrows move and Backspace removes.
    void removeBeforeCursor();
    void removeAfterCursor();
    void moveGlyphBeforeCursor(int step);
    // The cell side for the strip's height.
    int cellSide() const;
    // Where a glyph cell lies, for tests and the drop.
    QRect cellRect(int index) const;
    int positionAt(const QPoint &at) const;
    QString preeditText() const { return preedit; }

    QSize sizeHint() const override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

signals:
    void changed();
    void copyRequested(TextForm form);
    void insertRequested();

protected:
    void paintEvent(QPaintEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void inputMethodEvent(QInputMethodEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void focusInEvent(QFocusEvent *e) override;
    void focusOutEvent(QFocusEvent *e) override;
    void dragEnterEvent(QDragEnterEvent *e) override;
    void dragMoveEvent(QDragMoveEvent *e) override;
    void dropEvent(QDropEvent *e) override;

private:
    void edited();
    void keepCursorInSight();

    ComposeLine contents;
    int cursor = 0;
    int firstShown = 0; // the first cell in sight when the line is longer than the strip
    QString preedit;
    std::unique_ptr<GlyphPainter> painter;
    int painterSide = 0;
};

class ComposeStrip : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 40;
    explicit ComposeStrip(QWidget *parent = nullptr);

    const ComposeLine &line() const { return view->line(); }
    void setLine(const ComposeLine &line) { view->setLine(line); }
    // A glyph added from elsewhere goes in at the cursor.
    void addGlyph(const QString &glyph) { view->insertAtCursor(glyph); }
    void focusLine();

    // Found by their object names: composeLine, copyLineButton,
    // copyLineReferencesButton, insertLineButton, historyButton,
    // clearLineButton, closeLineButton.
    ComposeLineView *view = nullptr;
    // The insertion's button, worded as it works on the desktop at hand.
    void setInsertionWords(const QString &text);

signals:
    void changed();
    void copyRequested(TextForm form);
    void insertRequested();
    void historyRequested();
    void closeRequested();

private:
    QToolButton *insertButton = nullptr;
};

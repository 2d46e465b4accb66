#pragma once
// The component palette's window: the picks, and the components by stroke
// count to pick from. What the picks find is decided by ComponentPalette.
#include "componentpalette.h"

#include <QFont>
#include <QWidget>

class QLabel;
class QScrollArea;
class QHBoxLayout;
class QToolButton;

// The components by stroke count, a heading before each count; those that
// cannot occur with the picks dimmed. Arrows move, Space or Enter picks,
// Backspace takes the last pick back, Esc asks to close.
class ComponentTable : public QWidget {
    Q_OBJECT
public:
    explicit ComponentTable(const ComponentPalette &palette, QWidget *parent = nullptr);
    static constexpr int kCell = 34;

    // The components were read again.
    void rebuild();
    int current() const { return at; }
    void setCurrent(int index);
    // The cell of a component, in this widget's coordinates.
    QRect cellRect(int index) const;
    int componentAt(QPoint p) const;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

signals:
    void picked(int index);
    void removeLastRequested();
    void closeRequested();
    void currentChanged(int index);

protected:
    void paintEvent(QPaintEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    bool event(QEvent *e) override;

private:
    // Cells and headings flow row by row; a heading takes a cell.
    void layOut(int width, std::vector<QRect> *cells, std::vector<QRect> *headings) const;
    void moveVertically(int direction);

    const ComponentPalette &logic;
    std::vector<QRect> cells, headings;
    int at = 0;
    QFont glyphFont, formFont, headingFont;
};

class ComponentPaletteWindow : public QWidget {
    Q_OBJECT
public:
    static constexpr QSize kDefaultSize{420, 320};
    static constexpr QSize kMinimumSize{240, 160};
    // Where the screen has no room for more: three cells and the picks.
    static constexpr QSize kSmallestSize{3 * ComponentTable::kCell + 24, 3 * ComponentTable::kCell + 40};
    explicit ComponentPaletteWindow(QWidget *parent = nullptr);

    // Reads the components the database offers; throws DbError.
    void load(Database &db);
    bool loaded() const { return isLoaded; }
    const ComponentPalette &palette() const { return logic; }
    // Picks and removals as the keys and clicks do them.
    bool pick(int index);
    void removePick(int at);
    void removeLast();
    void clearPicks();
    // The number of characters the picks leave, shown beside them.
    void showFound(int count);

    ComponentTable *table = nullptr;
    QWidget *pickRow = nullptr; // a button per pick; a click takes it back
    QLabel *foundLabel = nullptr;
    QToolButton *clearButton = nullptr;

signals:
    // The picks changed: the window shows what they find.
    void picksChanged();

protected:
    void keyPressEvent(QKeyEvent *e) override;

private:
    void showPicks();

    ComponentPalette logic;
    QScrollArea *scroll = nullptr;
    QHBoxLayout *pickLayout = nullptr;
    bool isLoaded = false;
};

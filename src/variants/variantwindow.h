#pragma once
// The variant window: a small grid of variant characters, docked at the
// main window's right edge and kept above other windows.
#include "copytext.h"
#include "glyphmodel.h"

#include <QElapsedTimer>
#include <QLineEdit>
#include <QStringList>
#include <QToolButton>
#include <QWidget>
#include <optional>

class GlyphGridView;
class Platform;

class VariantWindow : public QWidget {
    Q_OBJECT
public:
    explicit VariantWindow(Platform &platform, QWidget *parent = nullptr);

    // Lists the variants with the base character current.
    void showVariants(const QStringList &variants, const QString &base);
    // Places the window at the main window's right edge.
    void dockTo(const QRect &mainFrame);
    // A pane of the main window instead of a window of its own: it is
    // placed by its parent, never docked.
    void becomePane(QWidget *holder);
    bool isPane() const { return pane; }
    // Shows the window where it docks and keeps it there while the window
    // manager frames it.
    void showDocked();

    bool selectedAll() const { return variants.allSelected(); }
    int count() const { return variants.count(); }
    const GlyphModel &model() const { return variants; }
    QString lastWarning() const { return warning; }
    bool showErrors = true; // message boxes; tests read lastWarning instead
    // The grid's current variant (an index into model().entries()).
    std::optional<int> currentEntry() const;
    // The grid's cell size, as the user zoomed it.
    void setZoomedCell(int cell);
    // Tab came in from the main window: forward to the grid, backward to
    // the last part.
    void focusByTab(bool forward);

public slots:
    // The current variant, or all of them after select-all (Shift: as
    // references); held: the modifiers of the key that asks, else those held
    // with the input being handled.
    void copySelected(std::optional<Qt::KeyboardModifiers> held = std::nullopt);
    // The same in the form given, as the context menu asks.
    void copyAs(TextForm form);

signals:
    // A copy put the text on the clipboard.
    void copied(const QString &text);
    // Tab left the window: forward from its last part, backward from its first.
    void leftByTab(bool forward);
    // The grid's, passed on: a zoom, a context menu, a cell picked.
    void zoomed(int cell);
    void menuRequested(const QPoint &globalPos);
    void cellPicked(const QModelIndex &cell);
    // A middle click made a variant current.
    void glyphMiddleClicked();

protected:
    bool focusNextPrevChild(bool next) override;
    void resizeEvent(QResizeEvent *e) override;
    void moveEvent(QMoveEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void showCode(const QModelIndex &cell);
    void redock();

    // Found by their object names: codeLine, copyButton, variantGrid.
    QLineEdit *codeLine = nullptr;
    QToolButton *copyButton = nullptr;
    GlyphGridView *grid = nullptr;
    Platform &platform;
    GlyphModel variants;
    QString warning;
    QPoint dockPos;
    QRect dockedTo; // the main window's frame it docks at
    QElapsedTimer settling;
    bool pane = false;
};

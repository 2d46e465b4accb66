#pragma once
// The commands of the composing line and the glyph history, each with its
// key written here once: the window's shortcuts, the menus' key column and
// the strip's tips all read it from here.
#include <QKeySequence>
#include <QString>

enum class ComposeCommand {
    AddGlyph,    // the current glyph of the grid, the panel or the pad onto the line
    InsertLine,  // the whole line into the window the user came from
    ShowHistory, // the glyphs used lately and the pinned ones, in the glyph grid
    PinGlyph,    // the glyph at the focus kept in the history, or no longer
    CopyLine,    // the whole line onto the clipboard (the line focused)
    CopyLineReferences,
};

struct ComposeCommandInfo {
    const char *name; // object name of its shortcut and menu entry
    QString text;     // the menu's words
    QKeySequence key; // none: only from the menu or the strip
    QString gesture;  // a mouse gesture that does the same, for the menu's key column
};

ComposeCommandInfo ComposeCommandOf(ComposeCommand command);
// The menu's key column: the key, and the gesture after it.
QString ComposeKeyLabel(ComposeCommand command);

#pragma once
// The composing line's contents, without widgets: a row of glyphs, each a
// base character with the variation selectors that follow it (or one plain
// character typed by the user), with the edits the line offers and the texts
// it gives out.
#include <QString>
#include <QStringList>

class ComposeLine {
public:
    // More than any name or line a user sets; a longer paste is cut.
    static constexpr int kMaxGlyphs = 256;

    ComposeLine() = default;
    // The line that holds the text, split into glyphs.
    static ComposeLine fromText(const QString &text);
    // The line that holds these glyphs, as kept in the settings: each
    // element one glyph; longer elements are split, empty ones dropped.
    static ComposeLine fromGlyphs(const QStringList &glyphs);

    const QStringList &glyphs() const { return items; }
    int size() const { return int(items.size()); }
    bool isEmpty() const { return items.isEmpty(); }

    // Inserts the glyphs of the text before position at (0 … size(), held
    // within); returns how many went in (fewer at the bound).
    int insert(int at, const QString &text);
    // Removes the glyph at a position; false when there is none.
    bool remove(int at);
    // Moves the glyph at from so that it stands at to; false when either
    // is outside the line.
    bool move(int from, int to);
    void clear() { items.clear(); }

    // The whole line as text: what a copy and an insertion give out.
    QString text() const;
    // The whole line as &#x…; references, selectors included.
    QString references() const;

    bool operator==(const ComposeLine &) const = default;

private:
    QStringList items;
};

// The glyphs of a text: each base character with the selectors that follow
// it (standardized and ideographic); a selector with nothing before it
// stands alone.
QStringList SplitIntoGlyphs(const QString &text);

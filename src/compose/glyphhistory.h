#pragma once
// The glyphs used lately and the ones the user keeps, without widgets.
// Each glyph is its exact sequence: 邉 and 邉 with a selector are two.
#include <QString>
#include <QStringList>

class GlyphHistory {
public:
    // How many glyphs used lately are kept; the kept (pinned) ones count apart.
    static constexpr int kDefaultBound = 200;
    static constexpr int kMaxPinned = 1000;

    explicit GlyphHistory(int bound = kDefaultBound) : limit(bound) {}

    // A glyph was copied, inserted or added to the line: it goes first, and
    // the oldest falls off past the bound. Whitespace and controls are not
    // glyphs and are not kept.
    void use(const QString &glyph);
    // Each glyph of a text, in the order they stand (the last ends first).
    void useAll(const QStringList &glyphs);
    // Kept on purpose, whatever the bound; pin() adds at the end.
    void pin(const QString &glyph);
    void unpin(const QString &glyph);
    bool isPinned(const QString &glyph) const { return kept.contains(glyph); }
    void forgetRecent() { lately.clear(); }

    // Most recent first.
    const QStringList &recent() const { return lately; }
    const QStringList &pinned() const { return kept; }
    // What the list shows: the pinned glyphs, then the recent ones not pinned.
    QStringList listed() const;

    // As read back from the settings: duplicates and what is no glyph
    // dropped, each list held within its bound.
    void restore(const QStringList &recent, const QStringList &pinned);

    int bound() const { return limit; }

private:
    int limit;
    QStringList lately;
    QStringList kept;
};

// Whether a text is one glyph the history keeps: a character (with its
// selectors), not whitespace, a control or a selector alone.
bool IsKeptGlyph(const QString &glyph);

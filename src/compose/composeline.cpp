/*
 * Splits text into glyphs and keeps a bounded row of them that can be edited and joined back into
 * text. Both factory functions fill their line through insert, so splitting and the kMaxGlyphs
 * limit are applied in one place.
 */
#include "composeline.h"

#include "codepoint.h"
#include "copytext.h"

#include <algorithm>

QStringList SplitIntoGlyphs(const QString &text)
{
    QStringList out;
    bool open = false; // the last element may still take selectors
    // UCS-4 keeps a surrogate pair whole, so a selector beyond the BMP is tested as one code
    // point.
    for (char32_t cp : text.toUcs4()) {
        if (IsSelector(cp) && open) {
            out.last() += CodePointToText(cp);
            continue;
        }
        out << CodePointToText(cp);
        // A selector standing alone stays closed: two leading selectors give two elements.
        open = !IsSelector(cp);
    }
    return out;
}

ComposeLine ComposeLine::fromText(const QString &text)
{
    ComposeLine line;
    line.insert(0, text);
    return line;
}

ComposeLine ComposeLine::fromGlyphs(const QStringList &glyphs)
{
    ComposeLine line;
    for (const QString &g : glyphs)
        line.insert(line.size(), g);
    return line;
}

int ComposeLine::insert(int at, const QString &text)
{
    at = std::clamp(at, 0, size());
    QStringList glyphs = SplitIntoGlyphs(text);
    const int room = kMaxGlyphs - size();
    // With 250 glyphs present, a text of 10 has room for 6: its first six go in and 6 is returned.
    if (glyphs.size() > room)
        glyphs = glyphs.mid(0, std::max(0, room));
    for (int i = 0; i < glyphs.size(); ++i)
        items.insert(at + i, glyphs[i]);
    return int(glyphs.size());
}

bool ComposeLine::remove(int at)
{
    if (at < 0 || at >= size())
        return false;
    items.removeAt(at);
    return true;
}

bool ComposeLine::move(int from, int to)
{
    if (from < 0 || from >= size() || to < 0 || to >= size())
        return false;
    items.move(from, to);
    return true;
}

QString ComposeLine::text() const { return items.join(QString()); }

QString ComposeLine::references() const
{
    QString out;
    for (char32_t cp : text().toUcs4())
        out += CharacterReference(cp);
    return out;
}

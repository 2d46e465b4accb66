#pragma once
// Sections of the settings file for the composing line ([ComposeLine]:
// Glyphs, Open) and the glyphs used lately and kept ([History]: Recent,
// Pinned). Glyphs are written as their code points in hexadecimal, "+"
// between a base and its selectors and a blank between glyphs
// ("6E21 9089+E010F"): a selector survives any editor, and a value never
// holds a quote, a blank at its ends or a line break.
#include <QString>
#include <QStringList>

struct ComposeSettings {
    QStringList line; // the composing line, glyph by glyph
    bool open = false;
    QStringList recent; // most recent first
    QStringList pinned;
};

// Glyphs that are not code points (over 10FFFF, surrogates, 0, not hex) are
// left out; the line and the lists are held within their bounds.
ComposeSettings ReadComposeSettings(const QString &content);
QString WriteComposeSettings(const QString &content, const ComposeSettings &s);

// The value form of a list of glyphs, and back.
QString GlyphsToSetting(const QStringList &glyphs);
QStringList GlyphsFromSetting(const QString &value);

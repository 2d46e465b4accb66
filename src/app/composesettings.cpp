/*
 * Turns the composing line and the glyph lists into text values of the settings file and back.
 * Reading passes the parsed glyphs through ComposeLine and GlyphHistory, so the struct holds what
 * those classes keep and not simply what the text said. Writing hands the whole file content
 * through four replacements, each working on the result of the one before.
 */
#include "composesettings.h"

#include "codepoint.h"
#include "composeline.h"
#include "glyphhistory.h"
#include "settings.h"

namespace {
const QString kLine = QStringLiteral("ComposeLine");
const QString kHistory = QStringLiteral("History");

QString read(const QString &content, const QString &section, const char *key)
{
    bool found = false;
    const QString v = ReadProfileString(content, section, QLatin1String(key), &found);
    return found ? v : QString();
}
}

QString GlyphsToSetting(const QStringList &glyphs)
{
    QStringList words;
    for (const QString &g : glyphs) {
        QStringList codes;
        // UCS-4 gives a character beyond FFFF one code; as two surrogates it would be refused on
        // reading.
        for (char32_t cp : g.toUcs4())
            codes << HexCode(cp);
        if (!codes.isEmpty())
            words << codes.join(QLatin1Char('+'));
    }
    return words.join(QLatin1Char(' '));
}

QStringList GlyphsFromSetting(const QString &value)
{
    QStringList glyphs;
    for (const QString &word : value.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        QString glyph;
        bool whole = true;
        for (const QString &code : word.split(QLatin1Char('+'))) {
            bool ok = false;
            const uint cp = code.toUInt(&ok, 16);
            // One bad code drops its whole word, so a base never comes back without its selector:
            // "6E21 9089+D800" yields 6E21 alone. The length test also refuses padded codes such
            // as 00006E21.
            if (!ok || code.size() > 6 || cp == 0 || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
                whole = false;
                break;
            }
            glyph += CodePointToText(char32_t(cp));
        }
        if (whole)
            glyphs << glyph;
    }
    return glyphs;
}

ComposeSettings ReadComposeSettings(const QString &content)
{
    ComposeSettings s;
    s.line = ComposeLine::fromGlyphs(GlyphsFromSetting(read(content, kLine, "Glyphs"))).glyphs();
    s.open = read(content, kLine, "Open").trimmed() == QLatin1String("1");
    GlyphHistory history;
    history.restore(GlyphsFromSetting(read(content, kHistory, "Recent")), GlyphsFromSetting(read(content, kHistory, "Pinned")));
    s.recent = history.recent();
    s.pinned = history.pinned();
    return s;
}

QString WriteComposeSettings(const QString &content, const ComposeSettings &s)
{
    QString out = WriteProfileString(content, kLine, QStringLiteral("Glyphs"), GlyphsToSetting(s.line));
    out = WriteProfileString(out, kLine, QStringLiteral("Open"), s.open ? QStringLiteral("1") : QStringLiteral("0"));
    out = WriteProfileString(out, kHistory, QStringLiteral("Recent"), GlyphsToSetting(s.recent));
    return WriteProfileString(out, kHistory, QStringLiteral("Pinned"), GlyphsToSetting(s.pinned));
}

// The settings file: any file reads without fault; a value written reads
// back as written (line breaks become blanks), leaving other sections be;
// settings saved to a file load back the same; a composing line and glyph
// lists of any characters load back glyph for glyph.
#include "codepoint.h"
#include "composeline.h"
#include "copytext.h"
#include "fuzzcheck.h"
#include "glyphhistory.h"
#include "settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdlib>
#include <unistd.h>

namespace {
QString scratch()
{
    // In memory when there is such a folder: every save is synced to disk.
    static const QString folder = QFileInfo(QStringLiteral("/dev/shm")).isWritable() ? QStringLiteral("/dev/shm") : QDir::tempPath();
    static const QString path = folder + QStringLiteral("/glyvant-fuzz-%1.ini").arg(::getpid());
    static const bool removedAtExit = std::atexit([] { QFile::remove(path); }) == 0;
    (void)removedAtExit;
    return path;
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const uint8_t mode = data[0] % 4;
    ++data;
    --size;
    if (mode == 0) { // the bytes as a whole file
        QFile f(scratch());
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(reinterpret_cast<const char *>(data), qint64(size));
        f.close();
        const StoredSettings s = LoadStoredSettings(scratch(), 7);
        Check(s.lookup.UnihanBaseURL.size() <= kMaxLookupBaseLength, "lookup bases have a sane length");
        return 0;
    }
    // A file's text and a value, parted by the first U+001F.
    const QString all = UnitsOf(data, size);
    const qsizetype cut = all.indexOf(QChar(0x1F));
    const QString content = cut < 0 ? all : all.left(cut);
    const QString value = cut < 0 ? all : all.mid(cut + 1);
    QString expected = value;
    expected.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    if (mode == 1) {
        bool had = false, found = false;
        const QString other = ReadProfileString(content, QStringLiteral("Lookup"), QStringLiteral("ChiseBaseURL"), &had);
        const QString written = WriteProfileString(content, QStringLiteral("MainForm"), QStringLiteral("Text"), value);
        Check(ReadProfileString(written, QStringLiteral("MainForm"), QStringLiteral("Text"), &found) == expected && found,
              "a value written reads back as written");
        bool still = false;
        Check(ReadProfileString(written, QStringLiteral("Lookup"), QStringLiteral("ChiseBaseURL"), &still) == other
                  && still == had,
              "other sections are kept");
        const QString twice = WriteProfileString(written, QStringLiteral("MainForm"), QStringLiteral("Text"), value);
        Check(twice == written, "writing the same value again changes nothing");
        return 0;
    }
    if (mode == 3) {
        // Characters only: a lone surrogate is no code point to keep.
        QString text;
        for (char32_t cp : value.toUcs4())
            if (cp != 0 && cp <= 0x10FFFF && (cp < 0xD800 || cp > 0xDFFF))
                text += CodePointToText(cp);
        ComposeSettings in;
        in.line = ComposeLine::fromText(text).glyphs();
        GlyphHistory history;
        history.useAll(in.line);
        for (const QString &glyph : in.line)
            history.pin(glyph);
        in.recent = history.recent();
        in.pinned = history.pinned();
        const ComposeSettings out = ReadComposeSettings(WriteComposeSettings(content, in));
        Check(out.line == in.line, "the composing line reads back glyph for glyph");
        Check(out.recent == in.recent && out.pinned == in.pinned, "the glyph lists read back as written");
        Check(ComposeLine::fromGlyphs(out.line).text() == ComposeLine::fromText(text).text(), "the line's text is kept");
        return 0;
    }
    WindowSettings in;
    in.Text = value;
    if (size >= 12) {
        in.Left = int(data[0] | data[1] << 8 | data[2] << 16 | uint32_t(data[3]) << 24);
        in.Top = int(data[4] | data[5] << 8 | data[6] << 16 | uint32_t(data[7]) << 24);
        in.Height = int(data[8] | data[9] << 8 | data[10] << 16 | uint32_t(data[11]) << 24);
    }
    QFile::remove(scratch());
    Check(SaveWindowSettings(scratch(), in), "settings can be saved");
    const WindowSettings out = LoadWindowSettings(scratch());
    Check(out.Left == in.Left && out.Top == in.Top && out.Height == in.Height && out.SavedPosition,
          "numbers load back");
    Check(out.Text == expected, "the text loads back as saved");
    return 0;
}

#pragma once
// What the short message after a copy or an insertion says: the glyphs (or
// references), their codes, and where they went.
#include <QString>
#include <QStringList>

enum class CopyTarget { Clipboard, PreviousWindow };

struct CopyNotice {
    QString glyphs; // the glyphs to show, each with its selector; empty for references
    QString codes;  // "U+9089 U+E0110", "16 文字", or the references themselves
    QString where;  // "クリップボードにコピーしました" …
    // One line for screen readers and the log.
    QString sentence() const;
};

// Splits a text into glyphs: each base character with the variation
// selectors that follow it.
QStringList splitGlyphs(const QString &text);
// The notice for a text that was copied or inserted. Long texts are cut
// with "…": a message, not a preview.
CopyNotice copyNotice(const QString &text, CopyTarget target);

#pragma once
// The clipboard's forms of a copied text: the plain text as it always was,
// and for glyphs a rich-text form that a word processor shows in the glyph
// font, marked Japanese, instead of a font of its own choosing (a Chinese
// one, where the variation glyphs look alike).
#include <QString>

class QMimeData;

// The HTML form of a text: every character set in the font family and
// marked lang="ja"; markup characters escaped.
QString GlyphTextHtml(const QString &text, const QString &fontFamily);
// The clipboard data of a copy: text/plain always; text/html as well when
// the text is glyphs, not &#x…; references (those are meant as typed).
QMimeData *GlyphClipboardData(const QString &text, const QString &fontFamily);

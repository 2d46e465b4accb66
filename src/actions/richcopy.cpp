#include "richcopy.h"

#include <QMimeData>

QString GlyphTextHtml(const QString &text, const QString &fontFamily)
{
    QString family = fontFamily;
    family.remove(QLatin1Char('\'')).remove(QLatin1Char('"')).remove(QLatin1Char(';'));
    // A fragment as browsers put on the clipboard: word processors read the
    // span's font and language from it.
    return QStringLiteral("<html lang=\"ja\"><head><meta charset=\"utf-8\"></head><body>"
                          "<span lang=\"ja\" style=\"font-family:'%1'\">%2</span></body></html>")
        .arg(family.toHtmlEscaped(), text.toHtmlEscaped());
}

QMimeData *GlyphClipboardData(const QString &text, const QString &fontFamily)
{
    auto *mime = new QMimeData;
    mime->setText(text);
    if (!text.isEmpty() && !text.startsWith(QLatin1String("&#x")))
        mime->setHtml(GlyphTextHtml(text, fontFamily));
    return mime;
}

/*
 * Shows a copy notice as a frame near the lower edge of its host. showNotice stores the notice,
 * makes the frame opaque, places it and starts the hold timer; the timer starts the fade, and the
 * end of the fade hides the frame. Measuring and painting share kTextFlags, the paddings and
 * glyphsWidth, so a change to one has to be made in the other.
 */
#include "copytoast.h"

#include "labelstyle.h"

#include <QAccessible>
#include <QStyle>
#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QPainter>
#include <QPropertyAnimation>

CopyToast::CopyToast(QWidget *host) : QFrame(host)
{
    setObjectName(QStringLiteral("CopyToast"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    setFont(uiFont(13));
    glyphPainter = std::make_unique<GlyphPainter>(FontWithCellHeight(QStringLiteral("IPAmj明朝"), kGlyphCell - 4));
    opacity = new QGraphicsOpacityEffect(this);
    setGraphicsEffect(opacity);
    fade = new QPropertyAnimation(opacity, "opacity", this);
    fade->setStartValue(1.0);
    fade->setEndValue(0.0);
    connect(fade, &QPropertyAnimation::finished, this, &QWidget::hide);
    hold.setSingleShot(true);
    connect(&hold, &QTimer::timeout, fade, [this] { fade->start(); });
    // Comes after fade is created, because setTimings writes to it.
    setTimings(1800, 600);
    // The host has to exist: its resize events are watched to keep the message in place.
    host->installEventFilter(this);
    hide();
}

CopyToast::~CopyToast() = default;

void CopyToast::setTimings(int holdMs, int fadeMs)
{
    hold.setInterval(holdMs);
    fade->setDuration(fadeMs);
}

QString CopyToast::line() const
{
    return current.codes.isEmpty() ? current.where : current.codes + QStringLiteral("　") + current.where;
}

int CopyToast::glyphsWidth() const
{
    // Two glyphs take 2 * 36 + 8 = 80 pixels, the last 8 being the gap before the text. Without
    // glyphs the text starts right at the padding.
    const int glyphs = int(splitGlyphs(current.glyphs).size());
    return glyphs ? glyphs * kGlyphCell + kPadding : 0;
}

QRect CopyToast::textBounds(int width) const
{
    // The height of 10000 leaves room for wrapping, and the width is kept at 1 or more for hosts
    // narrower than the paddings.
    return fontMetrics().boundingRect(QRect(0, 0, qMax(1, width), 10000), kTextFlags, line());
}

QSize CopyToast::sizeFor(int maxWidth) const
{
    // One line when it fits; otherwise as many lines as the text needs, so
    // that nothing of it is ever cut off.
    const int oneLine = fontMetrics().horizontalAdvance(line());
    // At a maxWidth of 400 with two glyphs the text may take 400 - 16 - 80 = 304 pixels before it
    // wraps.
    const int textWidth = qMin(oneLine, maxWidth - 2 * kPadding - glyphsWidth());
    const QRect text = textBounds(textWidth);
    return {2 * kPadding + glyphsWidth() + text.width(), qMax(kGlyphCell, text.height()) + 2 * kPadding};
}

QSize CopyToast::sizeHint() const { return sizeFor(QWIDGETSIZE_MAX / 2); }

void CopyToast::showNotice(const CopyNotice &notice)
{
    current = notice;
    setAccessibleName(notice.sentence());
    // A fade still running from the previous notice has to stop first, or it would go on lowering
    // the opacity and then hide the new message. hold.start() below likewise restarts a hold
    // already under way.
    fade->stop();
    opacity->setOpacity(1.0);
    place();
    show();
    raise();
    hold.start();
    // Screen readers announce the message as it appears.
    QAccessibleEvent alert(this, QAccessible::Alert);
    QAccessible::updateAccessibility(&alert);
    update();
}

void CopyToast::place()
{
    QWidget *host = parentWidget();
    const QSize s = sizeFor(host->width() - 2 * kPadding);
    // Centred across the host, 16 pixels above its lower edge.
    setGeometry((host->width() - s.width()) / 2, host->height() - s.height() - 2 * kPadding, s.width(), s.height());
}

bool CopyToast::eventFilter(QObject *watched, QEvent *e)
{
    // A hidden message is not moved; showNotice places it anew before showing it.
    if (watched == parentWidget() && e->type() == QEvent::Resize && isVisible())
        place();
    return QFrame::eventFilter(watched, e);
}

void CopyToast::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The tooltip colours: a message, readable on any palette.
    const QPalette &pal = palette();
    p.setPen(pal.color(QPalette::ToolTipText));
    p.setBrush(pal.color(QPalette::ToolTipBase));
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    int x = kPadding;
    for (const QString &g : splitGlyphs(current.glyphs)) {
        glyphPainter->draw(p, QRectF(x, kPadding, kGlyphCell, kGlyphCell), g, pal.color(QPalette::ToolTipText));
        x += kGlyphCell;
    }
    x = kPadding + glyphsWidth();
    p.setPen(pal.color(QPalette::ToolTipText));
    p.drawText(QRect(x, kPadding, width() - x - kPadding, height() - 2 * kPadding), kTextFlags | Qt::AlignVCenter,
               line());
}

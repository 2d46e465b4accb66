#pragma once
// The short message after a copy or an insertion: it shows what went where
// over the lower edge of its window, takes neither focus nor clicks, and
// fades out by itself.
#include "copynotice.h"
#include "glyphpainter.h"

#include <QFrame>
#include <QTimer>
#include <memory>

class QGraphicsOpacityEffect;
class QPropertyAnimation;

class CopyToast : public QFrame {
    Q_OBJECT
public:
    // host: the widget the message is shown over (its window's content).
    explicit CopyToast(QWidget *host);
    ~CopyToast() override;

    void showNotice(const CopyNotice &notice);
    const CopyNotice &notice() const { return current; }
    // How long the message stays, then how long it fades (milliseconds).
    void setTimings(int holdMs, int fadeMs);

    QSize sizeHint() const override;
    // The size that shows the whole message within a width.
    QSize sizeFor(int maxWidth) const;
    // Where the text goes and what it needs there, at a width.
    QRect textBounds(int width) const;
    int glyphsWidth() const;
    static constexpr int kTextFlags = Qt::AlignLeft | Qt::TextWordWrap;

protected:
    void paintEvent(QPaintEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *e) override;

private:
    void place();
    QString line() const;

    CopyNotice current;
    std::unique_ptr<GlyphPainter> glyphPainter;
    QGraphicsOpacityEffect *opacity;
    QPropertyAnimation *fade;
    QTimer hold;
    static constexpr int kGlyphCell = 36;
    static constexpr int kPadding = 8;
};

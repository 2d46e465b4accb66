// The handwriting pad in the main window: its button, its key, and the
// strip at the foot of the window it takes while open.
#include "mainwindow.h"

#include "collect.h"
#include "componentpalettewindow.h"
#include "handwritingpad.h"
#include "infopanel.h"
#include "platform.h"
#include "variantwindow.h"
#include "widgets.h"

#include <QPainter>
#include <QPainterPath>
#include <QShortcut>
#include <algorithm>
#include <cstdio>

namespace {
// The pad's strip: the drawing square and its margins.
constexpr int kPadHeight = 200;
// The least height of the window without the pad: the top bar, the detail
// lines and a row of glyphs.
constexpr int kLeastHeightAbovePad = 200;

// A pen over a stroke it has just drawn: the pad's button.
QIcon penIcon(const QPalette &palette)
{
    QPixmap pm(22, 22);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor ink = palette.color(QPalette::ButtonText);
    p.setPen(QPen(ink, 1.6, Qt::SolidLine, Qt::RoundCap));
    QPainterPath stroke(QPointF(2, 18));
    stroke.cubicTo(QPointF(6, 12), QPointF(8, 22), QPointF(12, 17));
    p.drawPath(stroke);
    // The pen, tip at the stroke's end.
    p.translate(12, 17);
    p.rotate(-45);
    p.setBrush(ink);
    p.drawPolygon(QPolygonF({QPointF(0, 0), QPointF(4, -2.2), QPointF(4, 2.2)}));
    p.drawRect(QRectF(5, -2.2, 9, 4.4));
    return QIcon(pm);
}
}

void MainWindow::buildHandwritingParts()
{
    QWidget *bar = searchBox->parentWidget();
    // The box gives up the room for the pad's button beside it, and takes
    // some of the gap after the icon.
    searchBox->setGeometry(57, 7, 110, 31);
    handwritingButton = new QToolButton(bar);
    handwritingButton->setObjectName(QStringLiteral("handwritingButton"));
    handwritingButton->setGeometry(169, 7, 26, 32);
    handwritingButton->setIcon(penIcon(palette()));
    handwritingButton->setIconSize(QSize(20, 20));
    handwritingButton->setCheckable(true);
    handwritingButton->setFocusPolicy(Qt::TabFocus);
    handwritingButton->setToolTip(QStringLiteral("手書き入力 (Ctrl+D)\n読めない字を書くと候補が出ます．候補をクリックで検索"));
    handwritingButton->setAccessibleName(QStringLiteral("手書き入力"));
    connect(handwritingButton, &QToolButton::clicked, this, &MainWindow::toggleHandwritingPad);
    auto *key = new QShortcut(QKeySequence(QStringLiteral("Ctrl+D")), this, this, &MainWindow::toggleHandwritingPad,
                              Qt::ApplicationShortcut);
    key->setObjectName(QStringLiteral("handwritingShortcut"));
}

int MainWindow::handwritingStrip() const
{
    return handwritingPad && !handwritingPad->isHidden() ? kPadHeight : 0;
}

void MainWindow::toggleHandwritingPad()
{
    if (handwritingPad && !handwritingPad->isHidden()) {
        closeHandwritingPad();
        return;
    }
    if (!handwritingPad) {
        // The model is read only when the pad is first wanted: a program
        // without it starts and works as before.
        auto recognizer = std::make_unique<HandwritingRecognizer>(FindHandwritingModel());
        if (!recognizer->isReady())
            std::fprintf(stderr, "%s\n", qPrintable(recognizer->problem()));
        handwritingPad = new HandwritingPad(
            std::move(recognizer),
            [this](const QString &character) {
                if (!data.isOpen())
                    return QStringList();
                try {
                    return data.variantsOf(character);
                } catch (const DbError &e) {
                    std::fprintf(stderr, "%s\n", qPrintable(e.message()));
                    return QStringList();
                }
            },
            this);
        connect(handwritingPad, &HandwritingPad::candidateChosen, this, &MainWindow::searchHandwritten);
        connect(handwritingPad, &HandwritingPad::closeRequested, this, &MainWindow::closeHandwritingPad);
    }
    // The window grows by the strip downwards, or upwards where the screen
    // ends, so that the grid keeps its size; only what the screen cannot
    // give comes off the grid.
    const QRect frame = platform->frameGeometry(this);
    const QRect area = UsableArea(screen());
    // A side window below the window (the palette's first place) ends the
    // room there: the window grows upwards instead of over it.
    int bottom = area.bottom();
    for (QWidget *side : {static_cast<QWidget *>(paletteWindow), static_cast<QWidget *>(infoPanel),
                          static_cast<QWidget *>(variantWindow)}) {
        if (!side || !side->isVisible() || !side->isWindow())
            continue;
        const QRect f = platform->frameGeometry(side);
        if (f.top() > frame.bottom() && f.left() <= frame.right() && f.right() >= frame.left())
            bottom = std::min(bottom, f.top() - 1);
    }
    int room = area.isEmpty() || !isVisible() ? kPadHeight : bottom - frame.bottom();
    int up = 0;
    if (room < kPadHeight && platform->canPlaceWindows() && isVisible()) {
        up = std::max(0, std::min(kPadHeight - room, frame.top() - area.top()));
        room += up;
    }
    handwritingPad->show();
    // Never so short that the pad would reach over the lists or the top bar.
    setMinimumHeight(kPadHeight + kLeastHeightAbovePad);
    const int target = std::max(height() + std::clamp(room, 0, kPadHeight), minimumHeight());
    padGrowth = target - height();
    // The move and the growth in one request: a move asked for apart is
    // undone by a resize that still carries the old position.
    if (up > 0)
        setGeometry(QRect(geometry().topLeft() - QPoint(0, up), QSize(width(), target)));
    else
        resize(width(), target);
    layoutChildren();
    handwritingButton->setChecked(true);
    handwritingPad->focusDrawing();
}

void MainWindow::closeHandwritingPad()
{
    if (!handwritingPad || handwritingPad->isHidden())
        return;
    const bool hadFocus = handwritingPad->isAncestorOf(focusWidget());
    handwritingPad->hide();
    setMinimumHeight(0);
    resize(width(), height() - std::exchange(padGrowth, 0));
    layoutChildren();
    handwritingButton->setChecked(false);
    if (hadFocus)
        searchBox->setFocus(Qt::OtherFocusReason);
}

void MainWindow::searchHandwritten(const QString &character)
{
    // As if typed into the box: the plain search, whatever keys are held.
    searchBox->setText(character);
    runSearch(SearchTrigger::Drop, Qt::NoModifier);
}

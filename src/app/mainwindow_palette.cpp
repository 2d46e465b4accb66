// The component palette beside the main window: opened from the search box
// and by Ctrl+P; its picks run the component search into the glyph grid.
#include "mainwindow.h"

#include "collect.h"
#include "componentpalettewindow.h"
#include "infopanel.h"
#include "labelstyle.h"
#include "platform.h"
#include "sidewindows.h"
#include "variantwindow.h"
#include "widgets.h"

#include <QAction>
#include <QApplication>
#include <QPainter>
#include <QShortcut>
#include <QToolButton>

namespace {
QIcon paletteIcon()
{
    QPixmap pm(QSize(32, 32));
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setFont(uiFont(26));
    p.setPen(QApplication::palette().color(QPalette::Text));
    p.drawText(pm.rect(), Qt::AlignCenter, QStringLiteral("部"));
    return QIcon(pm);
}
}

void MainWindow::buildComponentPalette()
{
    paletteWindow = new ComponentPaletteWindow(this);
    paletteWindow->setAttribute(Qt::WA_ShowWithoutActivating, false);
    paletteWindow->hide();
    if (paneColumn) {
        paletteWindow->setParent(paneColumn, Qt::Widget);
        paletteWindow->setAutoFillBackground(true);
        paletteWindow->installEventFilter(this);
        paletteWindow->hide();
    }
    // The top bar has no free place for a button of its own: the search
    // box's end holds it, as the palette feeds what the box would.
    auto *open = new QAction(paletteIcon(), QStringLiteral("部品パレット"), searchBox);
    open->setObjectName(QStringLiteral("paletteAction"));
    open->setToolTip(QStringLiteral("部品パレット：部品を選んで絞り込む (Ctrl+P)"));
    searchBox->addAction(open, QLineEdit::TrailingPosition);
    for (QToolButton *b : searchBox->findChildren<QToolButton *>())
        if (b->defaultAction() == open) {
            b->setObjectName(QStringLiteral("paletteButton"));
            b->setToolTip(open->toolTip());
            b->setAccessibleName(open->text());
        }
    connect(open, &QAction::triggered, this, &MainWindow::toggleComponentPalette);
    auto *key = new QShortcut(QKeySequence(QStringLiteral("Ctrl+P")), this, this, &MainWindow::toggleComponentPalette,
                              Qt::ApplicationShortcut);
    key->setObjectName(QStringLiteral("paletteShortcut"));
    connect(paletteWindow, &ComponentPaletteWindow::picksChanged, this, &MainWindow::showPickedComponents);
}

void MainWindow::toggleComponentPalette()
{
    if (paletteWindow->isVisible()) {
        paletteWindow->hide();
        activateWindow();
        return;
    }
    if (!paletteWindow->loaded() && data.isOpen())
        guarded([this] { paletteWindow->load(data.database()); });
    paletteWindow->show();
    if (paneColumn) {
        layoutSidePanes();
    } else {
        paletteWindow->resize(ComponentPaletteWindow::kDefaultSize);
        placeComponentPalette();
        platform->placeWhenFramed(paletteWindow, [this](const QRect &) { placeComponentPalette(); });
        paletteWindow->raise();
        paletteWindow->activateWindow();
    }
    paletteWindow->table->setFocus(Qt::ShortcutFocusReason);
}

void MainWindow::showPickedComponents()
{
    guarded([this] {
        const auto parts = paletteWindow->palette().pickedParts();
        if (parts.empty())
            return; // the grid keeps what the last pick found
        const SearchOutcome outcome = ComponentList(parts, data, records);
        showOutcome(outcome);
        paletteWindow->showFound(outcome.count());
    });
}

void MainWindow::placeComponentPalette()
{
    if (!paletteWindow || !paletteWindow->isVisible())
        return;
    if (paneColumn) {
        layoutSidePanes();
        return;
    }
    // While the window grows, the window manager may still report the frame
    // of its old size: the frame Qt makes of the new size counts too.
    const QRect main = platform->frameGeometry(this).united(frameGeometry());
    std::vector<QRect> taken;
    if (variantWindow && variantWindow->isVisible())
        taken.push_back(platform->frameGeometry(variantWindow));
    if (infoPanel->isVisible())
        taken.push_back(platform->frameGeometry(infoPanel));
    const QSize extra = (paletteWindow->frameGeometry().size() - paletteWindow->size()).expandedTo(QSize(0, 0));
    const QRect area = UsableArea(screen());
    const QSize wanted = ComponentPaletteWindow::kDefaultSize + extra, least = ComponentPaletteWindow::kMinimumSize + extra;
    auto spot = PlacePalette(area, main, taken, wanted, least);
    // Short of room: over the other side windows rather than over the main
    // window, and smaller, down to a few rows of components.
    if (!spot)
        spot = PlacePalette(area, main, {}, wanted, least);
    if (!spot)
        spot = PlacePalette(area, main, {}, wanted, ComponentPaletteWindow::kSmallestSize + extra);
    if (!spot)
        return;
    paletteWindow->resize(spot->size() - extra);
    platform->moveFrameTo(paletteWindow, spot->topLeft());
}

// The settings file, read once at start and written once at close, and the
// window's frame on the screen.
#include "mainwindow.h"

#include "collect.h"
#include "glyphgridview.h"
#include "infopanel.h"
#include "locations.h"
#include "platform.h"
#include "widgets.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>

namespace {
constexpr int kClientWidth = MainWindow::kMainClientWidth;
constexpr int kMinHeight = 200;
// Room for a title bar and borders, before the window manager says how much.
constexpr int kFrameAllowance = 40;
// When the frame is looked at again after it was fitted.
constexpr int kFrameRecheckMs = 500;
}

void MainWindow::loadSettings()
{
    settingsFiles = opt.settingsFiles;
    if (settingsFiles.write.isEmpty())
        settingsFiles = SettingsFilesAt(Places::current(QCoreApplication::applicationFilePath()));
    if (settingsFiles.read.isEmpty())
        settingsFiles.read = settingsFiles.write;
    // A file that is not ours stays as it is; the user's own file serves.
    QString notice;
    settingsFiles = AvoidForeignSettingsFile(settingsFiles, &notice);
    if (!notice.isEmpty())
        tellOnce(QStringLiteral("設定ファイル"), notice);
    saved = LoadStoredSettings(settingsFiles.read, y());
    // A saved geometry may come from another screen, or be no geometry at
    // all: never one that loses the window or overflows.
    const QRect fitted = FitFrame(saved.window.Left, saved.window.Top, kClientWidth, saved.window.Height, availableAreas(), kMinHeight);
    saved.window.Height = fitted.height();
    if (saved.window.SavedPosition) {
        saved.window.Left = fitted.left();
        saved.window.Top = fitted.top();
    }
    // The saved height is the frame's; until the frame is known, a window
    // as tall as the screen leaves room for a title bar, or the window
    // manager places a window that does not fit by rules of its own.
    int client = saved.window.Height;
    for (const QRect &area : availableAreas())
        if (area.contains(fitted.center()))
            client = qMin(client, qMax(kMinHeight, area.height() - kFrameAllowance));
    resize(kClientWidth, client);
    searchBox->setText(saved.window.Text);
    glyphGrid->setZoomedCell(saved.zoom.glyphCell);
    infoPanel->resize(saved.panel.size);
    panelWanted = saved.panel.size;
    setCellCode(saved.cellCode);
    platform->setRestoreToken(saved.restoreToken);
    restoreCompose();
}

void MainWindow::saveSettings()
{
    closed = true;
    if (settingsFiles.write.isEmpty())
        return; // nowhere that is ours: said at start
    StoredSettings now = saved;
    now.window = currentSettings();
    now.panel = {infoPanel->isVisible(), panelWanted};
    now.compose = composeSettings();
    // The user's own folder is created when missing, and their new file
    // starts as a copy of the one read.
    QString error;
    if (!PrepareSettingsWrite(settingsFiles, &error) || !SaveStoredSettings(settingsFiles.write, now, &error)) {
        const QString msg =
            QStringLiteral("設定ファイル %1 に書き込めませんでした．\n%2").arg(settingsFiles.write, error);
        lastErrorText = msg;
        if (opt.showErrors)
            QMessageBox::warning(this, QStringLiteral("設定の保存"), msg);
    }
}

WindowSettings MainWindow::currentSettings() const
{
    WindowSettings s;
    QRect frame = platform->frameGeometry(this);
    // Never a maximised geometry: the normal one with the frame's extents.
    if (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) {
        const QRect normal = normalGeometry();
        frame = QRect(normal.topLeft() - (geometry().topLeft() - frame.topLeft()),
                      normal.size() + (frame.size() - size()));
    }
    s.Left = frame.left();
    s.Top = frame.top();
    s.Height = frame.height() - padGrowth;
    s.Text = searchBox->text();
    return s;
}

void MainWindow::saveRestoreToken(const QString &token)
{
    // At once: the desktop's tokens serve once, and the run may not end well.
    if (settingsFiles.write.isEmpty())
        return;
    QString error;
    if (!PrepareSettingsWrite(settingsFiles, &error)
        || !WriteSettingsText(settingsFiles.write, WriteRestoreToken(ReadSettingsText(settingsFiles.write), token), &error))
        qCWarning(lcPlatform).noquote() << "the desktop's consent is not kept:" << error;
}

QList<QRect> MainWindow::availableAreas()
{
    QList<QRect> areas;
    for (const QScreen *s : QGuiApplication::screens())
        areas << s->availableGeometry();
    return areas;
}

QPoint MainWindow::placement(QSize frame) const
{
    if (saved.window.SavedPosition)
        return FitFrame(saved.window.Left, saved.window.Top, frame.width(), saved.window.Height, availableAreas(), kMinHeight).topLeft();
    const QRect avail = screen() ? screen()->availableGeometry() : QRect(0, 0, 1024, 768);
    const QRect scr = screen() ? screen()->geometry() : avail;
    return {qMax(avail.left(), (scr.width() - frame.width()) / 2), qMax(avail.top(), (scr.height() - frame.height()) / 2)};
}

void MainWindow::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    if (placed)
        return;
    placed = true;
    move(placement(QSize(width(), saved.window.Height)));
    // The saved height is the outer height and the saved corner the frame's.
    platform->placeWhenFramed(this, [this](const QRect &frame) {
        fitFrame(frame);
        // A window manager may still move the frame after that (its own
        // placement of a window that did not fit): look once more.
        QTimer::singleShot(kFrameRecheckMs, this, [this] {
            const QRect now = platform->frameGeometry(this);
            if (now.height() > height() && !UsableArea(screen()).contains(now))
                fitFrame(now);
        });
    });
    if (saved.panel.open)
        QTimer::singleShot(0, this, [this] {
            if (!infoPanel->isVisible())
                toggleInfoPanel();
        });
}

void MainWindow::fitFrame(const QRect &frame)
{
    // Wholly inside the screen's free area, title bar and borders included,
    // however large the scale or small the screen, and wherever the saved
    // position was. The margins as the window manager gives them: the
    // frame's height less ours would count a resize asked for but not yet
    // made as part of the title bar.
    const QMargins margins = platform->frameMargins(this);
    const QRect client = FitFramedClient(
        QRect(placement(QSize(frame.width(), saved.window.Height)), QSize(frame.width(), saved.window.Height)), margins,
        UsableArea(screen()), kMinHeight);
    if (client.height() != height())
        resize(width(), client.height());
    const QPoint target = client.topLeft() - QPoint(margins.left(), margins.top());
    if (frame.topLeft() != target)
        platform->moveFrameTo(this, target);
    dockVariantWindow();
    if (infoPanel->isVisible())
        placeInfoPanel(); // beside the frame where it ended up
}

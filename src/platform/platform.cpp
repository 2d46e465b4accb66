#include "platform.h"

#include "plainplatform.h"
#include "session.h"
#ifdef GLYVANT_WITH_X11
#include "x11platform.h"
#endif

#include <QGuiApplication>
#include <QTimer>
#include <QWidget>
#include <iterator>
#include <utility>

Q_LOGGING_CATEGORY(lcPlatform, "glyvant.platform")

Platform::~Platform() = default;

namespace {
// Looks at one window's frame until the window manager has framed it. One
// per window: a new request replaces the one still waiting.
class FrameProbe : public QObject {
public:
    explicit FrameProbe(QWidget *window) : QObject(window), window(window)
    {
        setObjectName(QStringLiteral("glyvant-frame-probe"));
        timer.setSingleShot(true);
        connect(&timer, &QTimer::timeout, this, &FrameProbe::probe);
    }
    void start(const Platform *p, std::function<void(const QRect &frame)> place)
    {
        platform = p;
        onFramed = std::move(place);
        step = 0;
        timer.start(kAfterMs[0]);
    }

private:
    // A window manager on a loaded machine may frame the window seconds
    // late: the window stays where it was put unframed until then.
    static constexpr int kAfterMs[] = {50, 250, 700, 1500, 3000, 6000, 10000};
    void probe()
    {
        const QRect frame = platform->frameGeometry(window);
        const int extra = frame.height() - window->height();
        if (extra > 0 && extra < 200) { // framed
            std::exchange(onFramed, nullptr)(frame);
            return;
        }
        if (++step < int(std::size(kAfterMs)))
            timer.start(kAfterMs[step] - kAfterMs[step - 1]);
    }
    QWidget *window;
    const Platform *platform = nullptr;
    std::function<void(const QRect &frame)> onFramed;
    QTimer timer;
    int step = 0;
};
}

void Platform::placeWhenFramed(QWidget *window, std::function<void(const QRect &frame)> place) const
{
    auto *probe = static_cast<FrameProbe *>(
        window->findChild<QObject *>(QStringLiteral("glyvant-frame-probe"), Qt::FindDirectChildrenOnly));
    if (!probe)
        probe = new FrameProbe(window);
    probe->start(this, std::move(place));
}

QMargins Platform::frameMargins(const QWidget *window) const
{
    const QRect frame = window->frameGeometry(), client = window->geometry();
    return {client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
            frame.bottom() - client.bottom()};
}

void Platform::reportPaste(PasteResult result, QWidget *returnTo)
{
    // Only these leave the stay-on-top band.
    const bool leftOurs = result == PasteResult::Pasted || result == PasteResult::Sent || result == PasteResult::NotActivated
                          || result == PasteResult::KeysHeld;
    if (result == PasteResult::Sent)
        emit insertionUnconfirmed(PasteFailureNotice(result));
    else if (result != PasteResult::Pasted)
        emit insertionImpossible(PasteFailureNotice(result));
    if (!leftOurs)
        return;
    if (returnTo)
        activate(returnTo);
    emit insertionFinished();
}

void Platform::activate(QWidget *window, const QString &token)
{
    window->raise();
    // Qt's Wayland plugin hands this token to the compositor (xdg-activation)
    // with the next activation request, and clears it.
    if (!token.isEmpty() && QGuiApplication::platformName() == QLatin1String("wayland"))
        qputenv("XDG_ACTIVATION_TOKEN", token.toUtf8());
    window->activateWindow();
}

QString InsertionEntryText(const QString &paste, Platform::Insertion insertion)
{
    switch (insertion) {
    case Platform::Insertion::Pastes:
        return paste;
    case Platform::Insertion::PastesAfterConsent:
        return paste + QStringLiteral(" (デスクトップの許可を求めます)");
    case Platform::Insertion::CopyOnly:
        break;
    }
    QString copy = paste;
    copy.replace(QStringLiteral("前のウィンドウに貼り付け"), QStringLiteral("コピー"));
    return copy + QStringLiteral(" (このデスクトップでは貼り付けまではできません)");
}

std::unique_ptr<Platform> CreatePlatform()
{
    std::unique_ptr<Platform> p;
#ifdef GLYVANT_WITH_X11
    if (X11Platform::available())
        p = std::make_unique<X11Platform>(SessionEnvironment::current().isWayland() ? X11Platform::Session::Xwayland
                                                                                    : X11Platform::Session::X11);
#endif
    if (!p)
        p = std::make_unique<PlainPlatform>();
    qCInfo(lcPlatform).noquote() << "window system" << QGuiApplication::platformName() << "- insertion:" << p->insertionPath()
                                 << "- stay on top:" << (p->canStayOnTop() ? "yes" : "no");
    return p;
}

#include "platform.h"

#include "plainplatform.h"
#ifdef GLYVANT_WITH_X11
#include "x11platform.h"
#endif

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
    static constexpr int kAfterMs[] = {50, 250, 700};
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

std::unique_ptr<Platform> CreatePlatform()
{
#ifdef GLYVANT_WITH_X11
    if (X11Platform::available())
        return std::make_unique<X11Platform>();
#endif
    qCInfo(lcPlatform) << "no X server: insertion into other windows is not available";
    return std::make_unique<PlainPlatform>();
}

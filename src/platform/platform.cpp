#include "platform.h"

#include "plainplatform.h"
#ifdef GLYVANT_WITH_X11
#include "x11platform.h"
#endif

#include <QTimer>
#include <QWidget>

Q_LOGGING_CATEGORY(lcPlatform, "glyvant.platform")

Platform::~Platform() = default;

void Platform::placeWhenFramed(QWidget *window, std::function<void(const QRect &frame)> place) const
{
    auto done = std::make_shared<bool>(false);
    for (int ms : {50, 250, 700})
        QTimer::singleShot(ms, window, [this, window, place, done] {
            if (*done)
                return;
            const QRect frame = frameGeometry(window);
            const int extra = frame.height() - window->height();
            if (extra <= 0 || extra >= 200)
                return; // not framed yet
            *done = true;
            place(frame);
        });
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

// A scribble on the handwriting pad: one long stroke in a shrinking spiral,
// fed to the pad as mouse events, on the offscreen platform. Prints the
// processor time the window's thread spent on the pen's release (where the
// stroke is handed to recognition), the time until the candidates are
// listed, and the memory before and after. With --every-point N it instead
// times the recogniser on spirals of up to N points given whole, as the pad
// once gave them, on this thread (keep N small: the cost doubles with the
// depth the recogniser's search reaches).
//   bench_scribble [POINTS [TURNS]]      default 2000 points, 40 turns
//   bench_scribble --every-point N
#include "handwritingpad.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QMouseEvent>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace {
double ThreadMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// The resident and the peak resident memory, in MB.
std::pair<double, double> Memory()
{
    QFile f(QStringLiteral("/proc/self/status"));
    double rss = 0, peak = 0;
    if (f.open(QIODevice::ReadOnly))
        for (const QByteArray &line : f.readAll().split('\n')) {
            if (line.startsWith("VmRSS:"))
                rss = line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024;
            if (line.startsWith("VmHWM:"))
                peak = line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024;
        }
    return {rss, peak};
}

Stroke Spiral(int points, double turns, double side)
{
    Stroke out;
    for (int i = 0; i < points; ++i) {
        const double t = double(i) / std::max(1, points - 1);
        const double angle = 2 * M_PI * turns * t;
        const double radius = (side / 2 - 4) * (1 - t) + 2;
        out.emplace_back(side / 2 + radius * std::cos(angle), side / 2 + radius * std::sin(angle));
    }
    return out;
}

void Send(QWidget *w, QEvent::Type type, QPointF at, Qt::MouseButtons buttons)
{
    QMouseEvent e(type, at, w->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}
}

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.value(0) == QLatin1String("--every-point")) {
        HandwritingRecognizer recognizer(FindHandwritingModel());
        if (!recognizer.isReady()) {
            std::fprintf(stderr, "%s\n", qPrintable(recognizer.problem()));
            return 1;
        }
        for (int n = 50; n <= args.value(1).toInt(); n += 50) {
            const Stroke s = Spiral(n, 40.0 * n / 2000, 188);
            for (const auto detail : {HandwritingRecognizer::Detail::EveryPoint, HandwritingRecognizer::Detail::Outline}) {
                const double before = ThreadMs();
                recognizer.recognize({s}, QSizeF(188, 188), 10, detail);
                std::printf("%4d points, %s: %9.1f ms, peak memory %7.1f MB\n", n,
                            detail == HandwritingRecognizer::Detail::Outline ? "outline    " : "every point", ThreadMs() - before,
                            Memory().second);
            }
        }
        return 0;
    }
    const int points = args.value(0, QStringLiteral("2000")).toInt();
    const double turns = args.value(1, QStringLiteral("40")).toDouble();
    HandwritingPad pad(std::make_unique<HandwritingRecognizer>(FindHandwritingModel()), {});
    if (!pad.modelReady()) {
        std::fprintf(stderr, "%s\n", qPrintable(pad.recognition().problem()));
        return 1;
    }
    pad.show();
    QApplication::processEvents();
    const Stroke spiral = Spiral(points, turns, pad.area->width());
    const auto [rssBefore, peakBefore] = Memory();
    double drawing = ThreadMs();
    Send(pad.area, QEvent::MouseButtonPress, spiral.front(), Qt::LeftButton);
    for (size_t i = 1; i < spiral.size(); ++i) {
        Send(pad.area, QEvent::MouseMove, spiral[i], Qt::LeftButton);
        QApplication::processEvents(); // each move painted, as a drawing hand sees it
    }
    drawing = ThreadMs() - drawing;
    QElapsedTimer answer;
    answer.start();
    const double release = ThreadMs();
    Send(pad.area, QEvent::MouseButtonRelease, spiral.back(), Qt::NoButton);
    const double releaseMs = ThreadMs() - release;
    const double waiting = ThreadMs();
    while (pad.recognizing() && answer.elapsed() < 600000)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    const double waitingMs = ThreadMs() - waiting;
    const qint64 answerMs = answer.elapsed();
    const auto [rssAfter, peakAfter] = Memory();
    std::printf("spiral of %d points in %.0f turns\n", points, turns);
    std::printf("window's thread: drawing %.1f ms (%.3f ms a point), release %.2f ms, while recognising %.2f ms\n", drawing,
                drawing / std::max(1, points), releaseMs, waitingMs);
    std::printf("candidates listed %lld ms after the release: %s\n", static_cast<long long>(answerMs),
                pad.candidates().empty() ? "(none)" : qPrintable(pad.candidates().front().character));
    std::printf("memory: %.1f MB before the stroke, %.1f MB after (peak %.1f MB, %.1f MB before)\n", rssBefore, rssAfter,
                peakAfter, peakBefore);
    return 0;
}

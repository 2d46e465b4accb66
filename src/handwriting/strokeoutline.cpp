#include "strokeoutline.h"

#include <algorithm>
#include <cmath>

namespace {
// The recogniser reads the segments of its split search numbered 0 to 50,
// numbered as a heap (the halves of n are 2n+1 and 2n+2): the whole stroke
// and five levels below it, the last level in part.
constexpr int kLastReadSegment = 50;
// A segment is split when its farthest point lies farther than this from
// the line between its ends (squared, in units of the canvas's side).
constexpr float kSplitError = 0.001f;
// Points outside the canvas are taken up to this many canvas sides away:
// farther ones add nothing a character has, and would cost the split
// search its precision.
constexpr int kReach = 1;

// A point in units of the canvas's sides, in the precision the recogniser
// works in.
struct Unit {
    float x, y;
};

std::vector<Unit> Units(const std::vector<QPoint> &points, QSize canvas)
{
    std::vector<Unit> out;
    out.reserve(points.size());
    for (const QPoint &p : points)
        out.push_back({float(double(p.x()) / double(canvas.width())), float(double(p.y()) / double(canvas.height()))});
    return out;
}

// The point of [first, last) farthest from the line through both, and how
// far (squared over the segment's length squared), computed as the
// recogniser computes it, operation by operation in single precision, so
// that both pick the same point.
float Farthest(const Unit *first, const Unit *last, const Unit **best)
{
    if (first == last)
        return 0.0f;
    const float a = last->x - first->x;
    const float b = last->y - first->y;
    const float c = last->y * first->x - last->x * first->y;
    float max = -1.0f;
    for (const Unit *n = first; n != last; ++n) {
        const float d = std::fabs((a * n->y) - (b * n->x) + c);
        if (d > max) {
            max = d;
            *best = n;
        }
    }
    return max * max / (a * a + b * b);
}

// Marks the split points of the segment numbered id and of its halves, as
// far down as the recogniser reads.
void MarkSplits(const std::vector<Unit> &units, size_t first, size_t last, int id, std::vector<char> &kept)
{
    if (2 * id + 1 > kLastReadSegment)
        return;
    const Unit *best = nullptr;
    if (!(Farthest(&units[first], &units[last], &best) > kSplitError) || !best)
        return;
    const auto at = size_t(best - units.data());
    if (at == first)
        return; // a split at the segment's start would split it again forever
    kept[at] = 1;
    MarkSplits(units, first, at, 2 * id + 1, kept);
    MarkSplits(units, at, last, 2 * id + 2, kept);
}

int Depth(const std::vector<Unit> &units, size_t first, size_t last, int level, int limit)
{
    if (level >= limit)
        return limit;
    const Unit *best = nullptr;
    if (!(Farthest(&units[first], &units[last], &best) > kSplitError) || !best)
        return level;
    const auto at = size_t(best - units.data());
    if (at == first)
        return limit; // the recogniser would not stop
    return std::max(Depth(units, first, at, level + 1, limit), Depth(units, at, last, level + 1, limit));
}

}

std::vector<QPoint> StrokePixels(const Stroke &stroke)
{
    std::vector<QPoint> out;
    out.reserve(stroke.size());
    constexpr double kLimit = 1 << 24;
    for (const QPointF &p : stroke)
        if (std::isfinite(p.x()) && std::isfinite(p.y()))
            out.emplace_back(int(std::lround(std::clamp(p.x(), -kLimit, kLimit))),
                             int(std::lround(std::clamp(p.y(), -kLimit, kLimit))));
    return out;
}

std::vector<QPoint> StrokeOutline(const Stroke &stroke, QSize canvas)
{
    return StrokeOutline(StrokePixels(stroke), canvas);
}

std::vector<QPoint> StrokeOutline(const std::vector<QPoint> &given, QSize canvas)
{
    if (canvas.isEmpty() || canvas.width() > kOutlineMaxSide || canvas.height() > kOutlineMaxSide || given.empty())
        return {};
    std::vector<QPoint> points = given;
    const QPoint low(-kReach * canvas.width(), -kReach * canvas.height());
    const QPoint high((1 + kReach) * canvas.width(), (1 + kReach) * canvas.height());
    for (QPoint &p : points)
        p = {std::clamp(p.x(), low.x(), high.x()), std::clamp(p.y(), low.y(), high.y())};
    const std::vector<Unit> units = Units(points, canvas);
    std::vector<char> kept(points.size(), 0);
    kept.front() = kept.back() = 1;
    MarkSplits(units, 0, points.size() - 1, 0, kept);
    std::vector<QPoint> out;
    for (size_t i = 0; i < points.size(); ++i)
        if (kept[i])
            out.push_back(points[i]);
    return out;
}

int SplitSearchDepth(const std::vector<QPoint> &points, QSize canvas, int limit)
{
    if (canvas.isEmpty() || canvas.width() > kOutlineMaxSide || canvas.height() > kOutlineMaxSide || points.empty())
        return 0;
    return Depth(Units(points, canvas), 0, points.size() - 1, 0, limit);
}

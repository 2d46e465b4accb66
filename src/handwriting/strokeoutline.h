#pragma once
// What the recogniser reads of a stroke: the few points where it turns.
// zinnia splits a stroke at the point farthest from the line between its
// ends, again and again, and reads only the first levels of those splits;
// on a long stroke that coils (a scribble, a spiral) its search goes as deep
// as the stroke has points and takes time and memory that double with every
// level. The outline keeps exactly the points of the levels it reads, so
// that the recogniser answers as for the whole stroke, at once.
#include <QPoint>
#include <QPointF>
#include <QSize>
#include <vector>

// The points of one stroke, pen down to pen up, in the drawing's coordinates
// (x to the right, y downwards).
using Stroke = std::vector<QPointF>;

// The most points an outline has: both ends and one split point for each
// segment whose halves are read.
inline constexpr int kOutlineMaxPoints = 27;
// The largest canvas side an outline is made for.
inline constexpr int kOutlineMaxSide = 1 << 20;
// How many split levels below the whole stroke the recogniser reads.
inline constexpr int kOutlineReadLevels = 5;

// The stroke in whole pixels as the recogniser takes it (points that are no
// numbers dropped, coordinates kept within a range that cannot overflow),
// reduced to the points that decide what the recogniser reads, in their
// order: the first and the last point always, at most kOutlineMaxPoints.
// A canvas without area, or with a side over kOutlineMaxSide, gives nothing.
std::vector<QPoint> StrokeOutline(const Stroke &stroke, QSize canvas);
// The same for points already in whole pixels.
std::vector<QPoint> StrokeOutline(const std::vector<QPoint> &points, QSize canvas);
// The stroke in whole pixels, every point kept.
std::vector<QPoint> StrokePixels(const Stroke &stroke);

// How deep the recogniser's split search goes on these points (0: the
// whole stroke is not split), looking no deeper than limit.
int SplitSearchDepth(const std::vector<QPoint> &points, QSize canvas, int limit);

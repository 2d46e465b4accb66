// The outline of a stroke: whatever the points (any doubles, not-a-number
// and infinities too) and the canvas, it is short, keeps the stroke's ends,
// takes its points from the stroke in their order, is its own outline, and
// leaves the recogniser's split search shallow.
#include "fuzzcheck.h"
#include "strokeoutline.h"

#include <algorithm>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 4)
        return 0;
    // The canvas: two sides of 1 to 4096 pixels.
    const QSize canvas(1 + ((data[0] | data[1] << 8) & 0xfff), 1 + ((data[2] | data[3] << 8) & 0xfff));
    data += 4;
    size -= 4;
    // Then the points: a flag byte says whether the next two coordinates are
    // doubles as they are (any bits) or small whole numbers, as a pen gives.
    Stroke stroke;
    while (size >= 1) {
        const uint8_t kind = data[0];
        ++data;
        --size;
        if (kind & 1) {
            if (size < 16)
                break;
            double x, y;
            std::memcpy(&x, data, 8);
            std::memcpy(&y, data + 8, 8);
            stroke.emplace_back(x, y);
            data += 16;
            size -= 16;
        } else {
            if (size < 2)
                break;
            stroke.emplace_back(double(int8_t(data[0])) * 3 + canvas.width() / 2.0,
                                double(int8_t(data[1])) * 3 + canvas.height() / 2.0);
            data += 2;
            size -= 2;
        }
    }
    std::vector<QPoint> pixels = StrokePixels(stroke);
    const std::vector<QPoint> outline = StrokeOutline(stroke, canvas);
    Check(outline.empty() == pixels.empty(), "an outline when the stroke has a point");
    if (outline.empty())
        return 0;
    Check(outline.size() <= size_t(kOutlineMaxPoints), "at most so many points");
    for (QPoint &p : pixels)
        p = {std::clamp(p.x(), -canvas.width(), 2 * canvas.width()), std::clamp(p.y(), -canvas.height(), 2 * canvas.height())};
    Check(outline.front() == pixels.front() && outline.back() == pixels.back(), "both ends kept");
    auto from = pixels.begin();
    for (const QPoint &p : outline) {
        from = std::find(from, pixels.end(), p);
        Check(from != pixels.end(), "points of the stroke, in its order");
        ++from;
    }
    Check(StrokeOutline(outline, canvas) == outline, "the outline is its own outline");
    Check(SplitSearchDepth(outline, canvas, 64) <= kOutlineReadLevels + 1, "the split search stays shallow");
    return 0;
}

/*
 * Gathers a character's variants and works out where their window goes. CollectVariants widens a
 * sorted list by looking up its own members again, and VariantEntries turns such a list into grid
 * entries. The placement functions share one convention: an empty area, which UsableArea gives for
 * no screen, means that nothing limits the position. DockBeside settles the side and leaves the
 * clamping to FitInside.
 */
#include "collect.h"

#include "codepoint.h"

#include <QCollator>
#include <QScreen>
#include <QtMath>
#include <algorithm>

namespace {
class SortedList {
public:
    SortedList()
    {
        collator.setCaseSensitivity(Qt::CaseInsensitive);
    }
    void add(const QString &s)
    {
        const auto it = std::lower_bound(items.begin(), items.end(), s,
                                         [this](const QString &a, const QString &b) { return collator.compare(a, b) < 0; });
        if (it != items.end() && collator.compare(*it, s) == 0)
            return;
        items.insert(it, s);
    }
    QCollator collator;
    QStringList items;
};
}

QStringList CollectVariants(const QString &base, const VariantLookup &lookup)
{
    SortedList list;
    list.add(base);
    for (int pass = 0; pass < 3; ++pass) {
        // n is fixed while additions move the items: with B and D listed, a variant A found for B
        // makes index 1 B again, and D waits for the next pass.
        const int n = int(list.items.size());
        for (int i = 0; i < n; ++i) {
            const QString item = list.items.at(i); // the item at i now: additions shift later ones
            for (const QString &v : lookup(item))
                list.add(v);
        }
    }
    if (list.items.size() <= 1)
        return {};
    return list.items;
}

QPoint DockVariantWindow(int mainLeft, int mainTop, int mainWidth) { return {mainLeft + mainWidth, mainTop}; }

GlyphList VariantEntries(const QStringList &variants)
{
    GlyphList out;
    out.reserve(size_t(variants.size()));
    for (const QString &v : variants) {
        const QList<uint> cps = v.toUcs4();
        GlyphEntry e;
        e.glyph = v;
        e.base = cps.isEmpty() ? 0 : cps.front();
        out.push_back(std::move(e));
    }
    return out;
}

QRect FitInside(const QRect &frame, const QRect &available)
{
    if (available.isEmpty())
        return frame;
    QRect r(frame.topLeft(), frame.size().boundedTo(available.size()));
    // Shrinking first keeps the two bounds of qBound in order. right() is the last pixel inside:
    // for an area from 0 to 1023 and a width of 200, the largest left is 824.
    r.moveLeft(qBound(available.left(), r.left(), available.right() + 1 - r.width()));
    r.moveTop(qBound(available.top(), r.top(), available.bottom() + 1 - r.height()));
    return r;
}

QRect UsableArea(const QScreen *screen)
{
    if (!screen)
        return {};
    QRect area = screen->availableGeometry();
    const qreal scale = screen->devicePixelRatio();
    if (scale != qFloor(scale))
        area.adjust(0, 0, -1, -1);
    return area;
}

QPoint DockBeside(const QRect &mainFrame, QSize frame, const QRect &available)
{
    const QPoint right = DockVariantWindow(mainFrame.left(), mainFrame.top(), mainFrame.width());
    if (available.isEmpty())
        return right;
    // The top may move into the area; the side is what matters.
    auto at = [&](int x) { return FitInside(QRect(QPoint(x, mainFrame.top()), frame), available).topLeft(); };
    if (right.x() + frame.width() <= available.right() + 1)
        return at(right.x());
    // For a main frame at 400 of width 600, a window 254 wide and an area from 0 to 1023, the
    // right side would end at 1254, so the window goes left to 146.
    if (const int left = mainFrame.left() - frame.width(); left >= available.left())
        return at(left);
    return at(right.x()); // no room beside: inside the area, over the main window's edge
}

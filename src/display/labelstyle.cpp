/*
 * Supplies the label fonts and picks a label colour by measured contrast. glyphLabelColor tries
 * its candidates in order of preference, and contrastRatio, built on luminance, decides.
 */
#include "labelstyle.h"

#include <cmath>

QString uiFamily() { return QStringLiteral("Noto Sans CJK JP"); }

QFont uiFont(int pixelSize)
{
    QFont f(uiFamily());
    f.setPixelSize(pixelSize);
    return f;
}

QFont glyphLabelFont()
{
    QFont f(uiFamily());
    f.setPointSize(9);
    return f;
}

namespace {
double luminance(const QColor &c)
{
    // Undoes the sRGB curve, since only linear channels may be weighted and added.
    auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}
}

double contrastRatio(const QColor &a, const QColor &b)
{
    const double la = luminance(a), lb = luminance(b);
    // Symmetric in its arguments; white and black give 1.05 / 0.05 = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor glyphLabelColor(const QPalette &palette, bool highlighted)
{
    const QColor background = palette.color(QPalette::Active, highlighted ? QPalette::Highlight : QPalette::Base);
    const QColor own = palette.color(QPalette::Active, highlighted ? QPalette::HighlightedText : QPalette::Text);
    const QColor candidates[] = {QColor(0, 0, 255), QColor(0x8A, 0xB4, 0xFF), own};
    QColor best = candidates[0];
    for (const QColor &c : candidates) {
        // The first candidate that reads wins, even if a later one has more contrast: blue on
        // white gives 1.05 / 0.1222, about 8.6.
        if (contrastRatio(c, background) >= 4.5)
            return c;
        if (contrastRatio(c, background) > contrastRatio(best, background))
            best = c;
    }
    return best;
}

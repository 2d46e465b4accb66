#pragma once
// The hand-drawn characters of tests/fixtures/handwriting-strokes.txt, and
// the points a pen passes through along them.
#include "fixturedb.h"
#include "recognizer.h"

#include <QLineF>
#include <QStringList>
#include <cmath>
#include <map>
#include <vector>

struct DrawnCharacter {
    QString character;
    std::vector<Stroke> corners; // as written in the fixture, on a 200 x 200 square
};

inline constexpr double kDrawnSide = 200;

inline std::vector<DrawnCharacter> DrawnCharacters()
{
    std::vector<DrawnCharacter> out;
    for (const QString &line : FixtureText("handwriting-strokes.txt").split(QLatin1Char('\n'))) {
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        DrawnCharacter c;
        c.character = line.section(QLatin1Char('\t'), 0, 0);
        for (const QString &stroke : line.section(QLatin1Char('\t'), 1).split(QStringLiteral(" | "))) {
            Stroke s;
            for (const QString &point : stroke.split(QLatin1Char(' '), Qt::SkipEmptyParts))
                s.emplace_back(point.section(QLatin1Char(','), 0, 0).toDouble(), point.section(QLatin1Char(','), 1).toDouble());
            c.corners.push_back(s);
        }
        out.push_back(c);
    }
    return out;
}

// A point every few pixels along the corners, as a drawing delivers them,
// scaled from the fixture's square to a side of that length.
inline Stroke PenPath(const Stroke &corners, double side, double step = 4)
{
    const double k = side / kDrawnSide;
    Stroke out;
    for (size_t i = 0; i < corners.size(); ++i) {
        const QPointF p = corners[i] * k;
        if (i == 0) {
            out.push_back(p);
            continue;
        }
        const QPointF from = corners[i - 1] * k;
        const int n = std::max(1, int(std::ceil(QLineF(from, p).length() / step)));
        for (int j = 1; j <= n; ++j)
            out.push_back(from + (p - from) * (double(j) / n));
    }
    return out;
}

inline std::vector<Stroke> PenPaths(const DrawnCharacter &c, double side)
{
    std::vector<Stroke> out;
    for (const Stroke &s : c.corners)
        out.push_back(PenPath(s, side));
    return out;
}

// A scribble as a hand makes it: a spiral of that many points, shrinking
// from the square's edge to its centre in that many turns.
inline Stroke Spiral(int points, double turns, double side)
{
    Stroke out;
    const double centre = side / 2;
    for (int i = 0; i < points; ++i) {
        const double t = double(i) / std::max(1, points - 1);
        const double angle = 2 * M_PI * turns * t;
        const double radius = (side / 2 - 4) * (1 - t) + 2;
        out.emplace_back(centre + radius * std::cos(angle), centre + radius * std::sin(angle));
    }
    return out;
}

// Another: a zigzag across the square, down from its top.
inline Stroke Zigzag(int points, double side)
{
    Stroke out;
    for (int i = 0; i < points; ++i)
        out.emplace_back(i % 2 ? side - 10 : 10, 10 + (side - 20) * double(i) / std::max(1, points - 1));
    return out;
}

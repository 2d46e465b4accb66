#pragma once
// What the fuzz targets share: the input as text, and a property check that
// stops the run with the input saved.
#include <QString>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// The bytes as UTF-16 units, little-endian: any unit, lone surrogates too.
inline QString UnitsOf(const uint8_t *data, size_t size)
{
    QString s;
    s.reserve(qsizetype(size / 2));
    for (size_t i = 0; i + 1 < size; i += 2)
        s.append(QChar(char16_t(data[i] | (data[i + 1] << 8))));
    return s;
}

inline void Check(bool holds, const char *property)
{
    if (!holds) {
        std::fprintf(stderr, "property does not hold: %s\n", property);
        std::abort();
    }
}

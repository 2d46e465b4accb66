// Reads one search text a line and writes, a line each, the characters the
// component search finds for it (their default glyphs' base characters),
// for bench/component_recall.sh.
#include "addresssearch.h"
#include "searchkey.h"

#include <QTextStream>
#include <cstdio>

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: componentquery DATABASE < texts\n");
        return 2;
    }
    Database db;
    try {
        db.open(QString::fromLocal8Bit(argv[1]));
    } catch (const DbError &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    QTextStream in(stdin), out(stdout);
    for (QString line; in.readLineInto(&line);) {
        QString found;
        const std::optional<std::vector<ComponentCount>> parts = parseComponents(NormalizeSearchText(line));
        if (parts)
            for (const QString &mj : defaultGlyphsContaining(db, *parts)) {
                Statement st(db, "select font from mj where MJcode=:Val1");
                st.bind("Val1", mj);
                if (st.next())
                    found += QString::fromUcs4(reinterpret_cast<const char32_t *>(st.text(0).toUcs4().constData()), 1);
            }
        out << found << '\n';
        out.flush();
    }
    return 0;
}

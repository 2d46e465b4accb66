// Reads one search text a line and writes, a line each, the characters the
// component search finds for it (their default glyphs' base characters),
// for bench/component_recall.sh. With --loose, the characters the loose
// search finds (look-alike parts folded); with --alikes, each input
// character followed by its look-alikes.
#include "addresssearch.h"
#include "lookalikes.h"
#include "searchkey.h"

#include <QTextStream>
#include <cstdio>
#include <cstring>

int main(int argc, char **argv)
{
    const bool loose = argc == 3 && std::strcmp(argv[1], "--loose") == 0;
    const bool alikes = argc == 3 && std::strcmp(argv[1], "--alikes") == 0;
    if (argc != 2 && !loose && !alikes) {
        std::fprintf(stderr, "usage: componentquery [--loose|--alikes] DATABASE < texts\n");
        return 2;
    }
    QTextStream in(stdin), out(stdout);
    if (alikes) {
        for (QString line; in.readLineInto(&line);) {
            for (const uint c : line.toUcs4())
                for (char32_t a : LookAlikesOf(char32_t(c)))
                    out << QString::fromUcs4(&a, 1);
            out << '\n';
        }
        return 0;
    }
    Database db;
    try {
        db.open(QString::fromLocal8Bit(argv[argc - 1]));
    } catch (const DbError &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    for (QString line; in.readLineInto(&line);) {
        QString found;
        const std::optional<std::vector<ComponentCount>> parts = parseComponents(NormalizeSearchText(line));
        QStringList codes;
        if (parts && loose) {
            if (const auto choices = LooseParts(*parts); !choices.empty())
                codes = defaultGlyphsContainingAny(db, choices);
            else
                codes = defaultGlyphsContaining(db, *parts);
        } else if (parts) {
            codes = defaultGlyphsContaining(db, *parts);
        }
        for (const QString &mj : codes) {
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

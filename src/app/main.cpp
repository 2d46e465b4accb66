#include "database.h"

#include <QCoreApplication>
#include <QDir>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    try {
        Database db;
        db.open(QDir::current().absoluteFilePath(QStringLiteral("IPAmj.db3")));
        for (const char *t : {"mj", "busyu", "hentaikana", "itaiji", "oldnewucs"}) {
            Query q(&db);
            q.setSql(QStringLiteral("select count(*) as n from \"%1\"").arg(QLatin1String(t)));
            q.open();
            std::printf("%s: %lld\n", t, q.integer(QStringLiteral("n")));
        }
    } catch (const DbError &e) {
        std::fprintf(stderr, "%s\n", e.message().toUtf8().constData());
        return 1;
    }
    return 0;
}

#pragma once
// What the database fuzz targets share: a fixture database made once from
// SQL text, and a fresh copy of it for each input, changed by the input.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <cstdlib>
#include <sqlite3.h>
#include <unistd.h>

namespace fuzzdb {
inline QString folder()
{
    // In memory when there is such a folder: a copy per input.
    static const QString f = QFileInfo(QStringLiteral("/dev/shm")).isWritable() ? QStringLiteral("/dev/shm") : QDir::tempPath();
    return f;
}

inline QString scratch(const char *what)
{
    return folder() + QStringLiteral("/glyvant-fuzz-%1-%2.db3").arg(::getpid()).arg(QLatin1String(what));
}

// Runs SQL on a file; false when SQLite refuses it.
inline bool exec(const QString &path, const QByteArray &sql)
{
    sqlite3 *db = nullptr;
    if (sqlite3_open(QFile::encodeName(path).constData(), &db) != SQLITE_OK) {
        sqlite3_close(db);
        return false;
    }
    const bool ok = sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

// The fixture made from these files of the tests' fixtures, once per run.
inline QString base(std::initializer_list<const char *> files, const QByteArray &more = {})
{
    const QString path = scratch("base");
    QFile::remove(path);
    QByteArray sql;
    for (const char *f : files) {
        QFile in(QStringLiteral(GLYVANT_FIXTURES "/") + QLatin1String(f));
        if (!in.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "missing fixture %s\n", f);
            std::abort();
        }
        sql += in.readAll() + '\n';
    }
    if (!exec(path, sql + more)) {
        std::fprintf(stderr, "fixture SQL failed\n");
        std::abort();
    }
    static const bool removedAtExit = std::atexit([] {
        QFile::remove(scratch("base"));
        QFile::remove(scratch("input"));
    }) == 0;
    (void)removedAtExit;
    return path;
}

// A fresh copy of the base for one input.
inline QString copy(const QString &base)
{
    const QString path = scratch("input");
    QFile::remove(path);
    if (!QFile::copy(base, path))
        std::abort();
    return path;
}
}

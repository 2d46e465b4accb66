/*
 * Joins the named SQL files into one script and executes it on a database file in the object's own
 * temporary folder. Failures are reported as test failures, and construction still finishes after
 * them.
 */
#include "fixturedb.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <sqlite3.h>

QString FixtureText(const char *name)
{
    QFile f(QStringLiteral(GLYVANT_FIXTURES "/") + QLatin1String(name));
    if (!f.open(QIODevice::ReadOnly))
        ADD_FAILURE() << "missing fixture " << name;
    return QString::fromUtf8(f.readAll());
}

FixtureDb::FixtureDb(std::initializer_list<const char *> sqlFiles)
{
    QString sql;
    // The newline keeps a file that ends in an unterminated -- comment from swallowing the next
    // file's first statement.
    for (const char *f : sqlFiles)
        sql += FixtureText(f) + QLatin1Char('\n');
    run(sql);
}

FixtureDb::FixtureDb(const QString &sql) { run(sql); }

void FixtureDb::run(const QString &sql)
{
    sqlite3 *db = nullptr;
    const QByteArray p = path().toUtf8();
    if (sqlite3_open(p.constData(), &db) != SQLITE_OK) {
        ADD_FAILURE() << "cannot create fixture database";
        return;
    }
    char *err = nullptr;
    if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &err) != SQLITE_OK)
        ADD_FAILURE() << "fixture SQL failed: " << (err ? err : "?");
    // sqlite3_exec allocates the message; sqlite3_free accepts the null left by success.
    sqlite3_free(err);
    sqlite3_close(db);
}

QString FullDatabasePath()
{
    const QString p = QStringLiteral(GLYVANT_FULL_DB);
    return QFileInfo(p).isFile() ? p : QString();
}

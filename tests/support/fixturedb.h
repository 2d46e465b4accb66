#pragma once
// Fixture databases made from SQL text, in a private temporary folder.
#include <QString>
#include <QTemporaryDir>
#include <ostream>

// Readable test output for Qt texts.
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

class FixtureDb {
public:
    // Runs the SQL files (names under tests/fixtures) into a new IPAmj.db3.
    explicit FixtureDb(std::initializer_list<const char *> sqlFiles);
    explicit FixtureDb(const QString &sql);
    QString path() const { return dir.filePath(QStringLiteral("IPAmj.db3")); }
    QString folder() const { return dir.path(); }

private:
    void run(const QString &sql);
    QTemporaryDir dir;
};

QString FixtureText(const char *name);
// The full default database, or empty when it has not been built.
QString FullDatabasePath();

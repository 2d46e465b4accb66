#pragma once
// Fixture databases made from SQL text, in a private temporary folder.
#include "glyphentry.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <Qt>
#include <ostream>

// Readable test output for Qt values.
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList &l, std::ostream *os) { *os << '{' << l.join(QStringLiteral(", ")).toStdString() << '}'; }
inline std::string KeysText(Qt::KeyboardModifiers m)
{
    std::string s;
    if (m.testFlag(Qt::ShiftModifier))
        s += "Shift+";
    if (m.testFlag(Qt::ControlModifier))
        s += "Ctrl+";
    if (m.testFlag(Qt::AltModifier))
        s += "Alt+";
    return s.empty() ? std::string("no keys") : s.substr(0, s.size() - 1);
}

// The first word of each entry's code line: its MJ code, or its code point.
inline QStringList ListedCodes(const GlyphList &entries)
{
    QStringList out;
    for (const auto &e : entries)
        out << CodeLine(e).section(QLatin1Char(' '), 0, 0);
    return out;
}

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

#pragma once
// A read-only SQLite connection and the query object the windows use:
// statement, parameters bound by name (case-insensitive), rows read by
// column name (case-insensitive), record count over the whole result.
#include <QString>
#include <QVariant>
#include <memory>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

class DbError : public std::runtime_error {
public:
    explicit DbError(const QString &message) : std::runtime_error(message.toStdString()), msg(message) {}
    QString message() const { return msg; }

private:
    QString msg;
};

// The side file (-wal or -journal) that shows a write to the database at
// path under way or cut off; empty when there is none.
QString UnfinishedWriteBeside(const QString &path);

class Database {
public:
    Database() = default;
    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    // Opens an existing file for reading only, creating nothing beside it;
    // throws DbError when it is missing, not a database, lacks one of the
    // tables the program reads, or has an unfinished write beside it.
    void open(const QString &path);
    void close();
    bool isOpen() const { return db != nullptr; }
    sqlite3 *handle() const { return db; }
    // A prepared statement for the text, kept for reuse until close.
    sqlite3_stmt *statement(const QByteArray &sql);
    QString path() const { return filePath; }

private:
    sqlite3 *db = nullptr;
    QString filePath;
    std::unordered_map<std::string, sqlite3_stmt *> prepared;
};

class Query {
public:
    explicit Query(Database *database = nullptr) : db(database) {}
    void setDatabase(Database *database) { db = database; }

    void setSql(const QString &sql); // closes first
    QString sql() const { return statement; }
    void bindText(const QString &name, const QString &value);
    void bindInt(const QString &name, qint64 value);

    void open(); // runs the statement; the first row becomes current
    void close();
    bool isOpen() const { return opened; }

    void first() { row = 0; }
    void next() { if (row < rows.size()) ++row; }
    bool eof() const { return row >= rows.size(); }
    int recordCount() const { return int(rows.size()); }
    int recNo() const { return int(row); }

    // Of the current row; a NULL reads as "" or 0. Throws DbError for an
    // unknown column or when there is no current row.
    QString text(const QString &column) const;
    qint64 integer(const QString &column) const;
    int columnIndex(const QString &column) const; // -1 when absent

private:
    const QVariant &value(const QString &column) const;

    Database *db = nullptr;
    QString statement;
    std::vector<std::pair<QString, QVariant>> params; // lower-case name, value
    std::vector<QString> columns;                       // lower-case names
    std::vector<std::vector<QVariant>> rows;
    size_t row = 0;
    bool opened = false;
};

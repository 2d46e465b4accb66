#pragma once
// A read-only SQLite connection and one run of a statement as a scope.
#include <QLoggingCategory>
#include <QString>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

// Databases opened and refused.
Q_DECLARE_LOGGING_CATEGORY(lcData)

class DbError : public std::runtime_error {
public:
    // sqliteCode: SQLite's extended result code, 0 for errors of our own.
    explicit DbError(const QString &message, int sqliteCode = 0)
        : std::runtime_error(message.toStdString()), msg(message), sqlite(sqliteCode)
    {
    }
    QString message() const { return msg; }
    int sqliteCode() const { return sqlite; }
    // A file that is damaged, cut short or changed since it was opened.
    bool damagedFile() const;

private:
    QString msg;
    int sqlite = 0;
};

// The side file (-wal or -journal) that shows a write to the database at
// path under way or cut off; empty when there is none.
QString UnfinishedWriteBeside(const QString &path);

class Database {
public:
    Database();
    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    // Opens an existing file for reading only, creating nothing beside it;
    // throws DbError when it is missing, not a database, lacks one of the
    // tables the program reads, or has an unfinished write beside it.
    void open(const QString &path);
    void close();
    bool isOpen() const { return handle != nullptr; }
    QString path() const { return filePath; }
    // The file's format version (dbformat.h); 0 for files made before versions.
    int formatVersion() const { return version; }
    // Whether the file holds the tables of registry codes, aliases,
    // components and glyph information; an older file still serves
    // everything else.
    bool hasAddressTables() const;
    // Whether the file holds the reading index, which answers the reading
    // statements without scanning every record.
    bool hasReadingIndex() const;
    // Whether the file holds the record list packed in one value, and it
    // has not been found wanting on this connection.
    bool hasRecordPack() const;
    void refuseRecordPack() { packRefused = true; }
    // Whether the file is no longer as it was opened: its size or time of
    // change differs (truncated, rewritten in place).
    bool changedOnDisk() const;
    // What the user is told of an error: for a damaged file, what happened
    // and how to recover; otherwise its message.
    QString describe(const DbError &e) const;
    // Up to length bytes at offset of one blob value, read without reading
    // the rest of it: fewer where the value ends. total, when given, is set
    // to the value's whole size. Throws DbError.
    std::string blobPart(const char *table, const char *column, qint64 rowid, qint64 offset, qint64 length,
                         qint64 *total = nullptr);

private:
    friend class Statement;
    struct Closer {
        void operator()(sqlite3 *db) const;
    };
    struct Finalizer {
        void operator()(sqlite3_stmt *st) const;
    };
    // Looks a key up by string_view without building a std::string.
    struct TextHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    // The prepared statement for the text, kept until close.
    sqlite3_stmt *prepared(std::string_view sql);
    QString lastError() const;

    // Declared first: destroyed after the statements that belong to it.
    std::unique_ptr<sqlite3, Closer> handle;
    std::unordered_map<std::string, std::unique_ptr<sqlite3_stmt, Finalizer>, TextHash, std::equal_to<>> statements;
    QString filePath;
    qint64 openedSize = -1;
    qint64 openedChange = 0; // time of the file's last change, ms since the epoch
    int version = 0;
    bool packRefused = false;
};

// One run of a prepared statement: bind parameters, step through the rows,
// read columns. Leaving the scope resets the statement and clears its
// parameters, so the next run starts clean even after an error.
class Statement {
public:
    // Throws DbError when the database is not open or the text is not SQL.
    Statement(Database &db, std::string_view sql);
    ~Statement();
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    // Binds the parameter :name (every place it occurs); a null text binds
    // as empty text, never as NULL. Throws DbError when the statement has no
    // such parameter: a misspelt name would otherwise match nothing silently.
    void bind(std::string_view name, const QString &value);
    void bind(std::string_view name, qint64 value);

    // Steps to the next row: false after the last. Throws DbError.
    bool next();

    int columnCount() const;
    // The column's index, case ignored; -1 when the result has none.
    int column(std::string_view name) const;
    QString columnName(int column) const;
    // Of the current row; a NULL reads as "" or 0.
    QString text(int column) const;
    // The bytes of a text column, valid until the next step.
    std::string_view utf8(int column) const;
    // The bytes of a blob column, valid until the next step.
    std::string_view bytes(int column) const;
    // Throws DbError when the value is text that is not an integer.
    qint64 integer(int column) const;

private:
    int parameter(std::string_view name) const;

    Database &db;
    sqlite3_stmt *st;
};

// The SQLite handles the builder works with: a database, a statement, and the failure that stops a build.
#pragma once

#include <sqlite3.h>

#include <optional>
#include <stdexcept>
#include <string>

namespace makedb {

struct Failure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

[[noreturn]] void fail(const std::string &msg);

class Db {
public:
    Db(const std::string &path, int flags)
    {
        // A plain path, never a URI: "#", "?" and "%" in folder names stay
        // what they are.
        if (sqlite3_open_v2(path.c_str(), &h, flags, nullptr) != SQLITE_OK) {
            std::string e = h ? sqlite3_errmsg(h) : "out of memory";
            sqlite3_close(h);
            h = nullptr;
            fail("cannot open " + path + ": " + e);
        }
    }
    ~Db() { sqlite3_close(h); }
    void exec(const std::string &sql)
    {
        char *err = nullptr;
        if (sqlite3_exec(h, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
            std::string e = err ? err : "?";
            sqlite3_free(err);
            fail(e + " in: " + sql);
        }
    }
    sqlite3 *h = nullptr;
};

class Stmt {
public:
    Stmt(Db &db, const std::string &sql) : db(db)
    {
        if (sqlite3_prepare_v2(db.h, sql.c_str(), -1, &st, nullptr) != SQLITE_OK)
            fail(std::string(sqlite3_errmsg(db.h)) + " in: " + sql);
    }
    ~Stmt() { sqlite3_finalize(st); }
    bool step()
    {
        const int rc = sqlite3_step(st);
        if (rc == SQLITE_ROW)
            return true;
        if (rc != SQLITE_DONE)
            fail(sqlite3_errmsg(db.h));
        return false;
    }
    std::string text(int c) const
    {
        const auto *t = reinterpret_cast<const char *>(sqlite3_column_text(st, c));
        return t ? std::string(t, sqlite3_column_bytes(st, c)) : std::string();
    }
    long long integer(int c) const { return sqlite3_column_int64(st, c); }
    bool isNull(int c) const { return sqlite3_column_type(st, c) == SQLITE_NULL; }
    bool isInteger(int c) const { return sqlite3_column_type(st, c) == SQLITE_INTEGER; }
    Stmt &bind(int i, const std::string &v)
    {
        sqlite3_bind_text(st, i, v.c_str(), int(v.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Stmt &bind(int i, long long v)
    {
        sqlite3_bind_int64(st, i, v);
        return *this;
    }
    Stmt &bindBlob(int i, const std::string &v)
    {
        sqlite3_bind_blob(st, i, v.data(), int(v.size()), SQLITE_TRANSIENT);
        return *this;
    }
    // NULL for an empty text: an absent value, not an empty one.
    Stmt &bindOrNull(int i, const std::string &v)
    {
        if (v.empty())
            sqlite3_bind_null(st, i);
        else
            bind(i, v);
        return *this;
    }
    Stmt &bindOrNull(int i, std::optional<long long> v)
    {
        if (v)
            bind(i, *v);
        else
            sqlite3_bind_null(st, i);
        return *this;
    }
    void insert()
    {
        step();
        reset();
    }
    void reset()
    {
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
    }

private:
    Db &db;
    sqlite3_stmt *st = nullptr;
};

// The first column of the first row of a query, as a number.
long long count(Db &db, const std::string &sql);

} // namespace makedb

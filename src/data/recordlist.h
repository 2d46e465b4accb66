#pragma once
// The record list: every row of the character table in the current order,
// a current row, exact Locate and a synchronous record-change notification.
#include "database.h"

#include <QString>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class RecordList {
public:
    struct Row {
        QString mjcode;
        QString ucs;
        QString font;
    };

    // The rows of one statement, ready to be shown and located in. ~59,000
    // rows: their texts live in one UTF-8 buffer, not in 180,000 strings.
    class Snapshot {
    public:
        QString sql;
        bool empty() const { return rows.empty(); }

    private:
        friend class RecordList;
        struct Span {
            uint32_t offset = 0;
            uint32_t size = 0;
        };
        struct Packed {
            Span mjcode, ucs, font;
        };
        // Open addressing over row numbers: the first row of each text.
        struct FirstRowIndex {
            std::vector<int> table; // row number + 1; 0 = empty
            void build(const Snapshot &s, Span Packed::*column);
            int find(const Snapshot &s, Span Packed::*column, std::string_view key) const;
        };
        std::string_view view(Span s) const { return {arena.data() + s.offset, s.size}; }
        QString text(Span s) const { return QString::fromUtf8(arena.data() + s.offset, qsizetype(s.size)); }
        std::string arena;
        std::vector<Packed> rows;
        FirstRowIndex byMJcode, byUcs;
    };
    // Reads the rows of a statement on a connection of its own: safe on a
    // thread of its own while the windows are built. Throws DbError.
    static Snapshot Load(const QString &databasePath, const QString &sql);

    explicit RecordList(Database *database = nullptr) : db(database) {}
    void setDatabase(Database *database) { db = database; }

    void setSql(const QString &sql);
    QString sql() const { return statement; }
    // Loads every row; when there are rows the first becomes current and the
    // notification runs once. Throws DbError; the list is then closed.
    void open();
    // The same with rows loaded beforehand for this list's statement.
    void open(Snapshot &&loaded);
    void close();
    bool isOpen() const { return opened; }

    int count() const { return int(data.rows.size()); }
    int current() const { return cur; }
    Row row(int i) const;
    QString font(int i) const { return data.text(data.rows[size_t(i)].font); }
    // Value of the current row by column name (MJcode, ucs or font).
    QString value(const QString &column) const;

    // A move by the user: notifies only when the row changes.
    void setCurrent(int index);
    // First row in the current order whose column (MJcode or ucs) equals text
    // exactly. On success the row becomes current and the notification runs,
    // also when it was current already; on failure nothing happens.
    bool Locate(const QString &column, const QString &text);

    // The record grid does not follow while suspended; notifications still run.
    void suspendDisplay() { ++suspended; }
    void resumeDisplay();
    bool displaySuspended() const { return suspended > 0; }

    std::function<void()> afterScroll;          // the refill
    std::function<void()> displayChanged;       // reset of the record grid
    std::function<void(int)> currentRowChanged; // the grid follows the row

private:
    static void fill(Database &db, Snapshot &out);
    void notify();

    Database *db = nullptr;
    QString statement;
    Snapshot data;
    int cur = -1;
    int suspended = 0;
    bool opened = false;
};

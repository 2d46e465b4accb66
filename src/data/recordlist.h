#pragma once
// The record list: every row of the character table in the current order,
// a current row, exact Locate and a synchronous record-change notification.
#include "database.h"

#include <QHash>
#include <QString>
#include <functional>
#include <vector>

class RecordList {
public:
    struct Row {
        QString mjcode;
        QString ucs;
        QString font;
    };

    explicit RecordList(Database *database = nullptr) : db(database) {}
    void setDatabase(Database *database) { db = database; }

    void setSql(const QString &sql);
    QString sql() const { return statement; }
    // Loads every row; when there are rows the first becomes current and the
    // notification runs once. Throws DbError; the list is then closed.
    void open();
    void close();
    bool isOpen() const { return opened; }

    int count() const { return int(rows.size()); }
    int current() const { return cur; }
    const Row &row(int i) const { return rows[size_t(i)]; }
    // Value of the current row by column name (MJcode, ucs or font).
    QString value(const QString &column) const;

    // A move by the user: notifies only when the row changes.
    void setCurrent(int index);
    // First row in the current order whose column equals text exactly. On
    // success the row becomes current and the notification runs, also when
    // it was current already; on failure nothing happens.
    bool Locate(const QString &column, const QString &text);

    // The record grid does not follow while suspended; notifications still run.
    void suspendDisplay() { ++suspended; }
    void resumeDisplay();
    bool displaySuspended() const { return suspended > 0; }

    std::function<void()> afterScroll;          // the refill
    std::function<void()> displayChanged;       // reset of the record grid
    std::function<void(int)> currentRowChanged; // the grid follows the row

private:
    void notify();
    Database *db = nullptr;
    QString statement;
    std::vector<Row> rows;
    QHash<QString, int> byMJcode, byUcs, byFont;
    int cur = -1;
    int suspended = 0;
    bool opened = false;
};

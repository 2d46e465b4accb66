#pragma once
// The record list: every row of the character table in the current order,
// a current row, exact locate and a synchronous notification of each move.
#include "database.h"

#include <QObject>
#include <QString>
#include <future>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

enum class RecordOrder { CodePoint, StrokesAndRadical };

class RecordList : public QObject {
    Q_OBJECT
public:
    enum class Column { MJcode, Ucs };

    struct Row {
        QString mjcode;
        QString ucs;
        QString font;
    };

    // The rows of one order, ready to be shown and located in. ~59,000
    // rows: their texts live in one UTF-8 buffer, not in 180,000 strings.
    class Snapshot {
    public:
        RecordOrder order = RecordOrder::CodePoint;
        // Rows in all: more than are held while only the first are read.
        size_t total() const { return all; }
        // Every row read and indexed.
        bool complete() const { return whole; }

    private:
        friend class RecordList;
        enum Field { MJcode, Ucs, Font };
        // Open addressing over row numbers: the first row of each text.
        struct FirstRowIndex {
            std::vector<int> table; // row number + 1; 0 = empty
            void build(const Snapshot &s, Field field);
            int find(const Snapshot &s, Field field, std::string_view key) const;
        };
        std::string_view view(size_t row, Field field) const
        {
            const size_t at = rows[row];
            const auto len = [this, at](int f) { return size_t(uint8_t(arena[at + size_t(f)])); };
            size_t start = at + 3;
            for (int f = 0; f < field; ++f)
                start += len(f);
            return {arena.data() + start, len(field)};
        }
        QString text(size_t row, Field field) const
        {
            const std::string_view v = view(row, field);
            return QString::fromUtf8(v.data(), qsizetype(v.size()));
        }
        // The texts as the builder packs them: per row the byte lengths of
        // its three texts (a byte each), then the texts.
        std::string arena;
        // Where each row starts in the arena.
        std::vector<uint32_t> rows;
        // Indexes the rows held, which are then all there are.
        void indexAll();
        size_t all = 0;
        bool whole = false;
        FirstRowIndex byMJcode, byUcs;
        // What could not be read, for the user; empty when every row was.
        QString unread;
    };
    // Reads the rows of an order on a connection of its own: safe on a
    // thread of its own. Throws DbError.
    static Snapshot load(const QString &databasePath, RecordOrder order);
    // The first rows of the order (a screen full) and the number of rows in
    // all, without a step per row: from the builder's pack once it has been
    // checked whole against the table, so nothing when the database has none
    // or its pack is not the table's (one log line says why, and the pack is
    // not tried again on that connection). Throws DbError.
    static std::optional<Snapshot> loadFirst(Database &db, RecordOrder order, int rows);
    // The largest pack read: the table's longest rows, ~59,000 of them, fit
    // well within it. A number read from the file never sizes more.
    static constexpr size_t kMaxPackBytes = size_t(64) << 20;
    // Why the builder's pack cannot stand for the table's rows in code-point
    // order, or empty when it can; out then holds every row (not indexed).
    // Its count is bounded by its size, every length lies inside it, each
    // row has the table's forms (MJ code, U+ code, the glyph of that code),
    // and its count and first rows are the table's.
    static QString readPack(Database &db, Snapshot &out);
    // The same for the pack's first rows only (up to wanted): their forms,
    // each compared with the table's row, and the count. out holds them, not
    // indexed, the whole count in total().
    static QString readPackStart(Database &db, size_t wanted, Snapshot &out);

    explicit RecordList(Database *database, QObject *parent = nullptr) : QObject(parent), db(database) {}

    // Loads every row in that order; when there are rows the first becomes
    // current and moved() is emitted once. Throws DbError; the list is then
    // closed.
    void open(RecordOrder order);
    // The same with rows loaded beforehand. Of rows from loadFirst() the
    // rest is read when first needed (any row past them, or a find), or
    // beforehand by loadRest().
    void open(Snapshot &&loaded);
    // Starts reading the rest of the rows on a thread of its own; they are
    // taken in when read, or when first needed if that is sooner.
    void loadRest(const QString &databasePath);
    bool isComplete() const { return data.complete(); }
    void close();
    bool isOpen() const { return opened; }
    RecordOrder order() const { return data.order; }

    int count() const { return int(data.total()); }
    int current() const { return cur; }
    Row row(int i) const;
    QString font(int i) const;
    // Of the current row; empty when there is none.
    QString value(Column column) const;

    // The first row in the current order whose column equals text exactly;
    // -1 when there is none.
    int find(Column column, const QString &text) const;
    // A move by the user: emits moved() only when the row changes.
    void setCurrent(int index);
    // Makes find()'s row current and emits moved(), also when it was current
    // already; false, and nothing happens, when there is no such row.
    bool locate(Column column, const QString &text);

signals:
    // The rows were replaced (or the list closed): views start over.
    void rowsReplaced();
    // A row became current, or was located again.
    void moved(int row);
    // Rows could not be read (the rest after the first, or single rows that
    // do not fit the list); the list holds those that could. Queued.
    void restFailed(const QString &message);

private:
    static void fill(Database &db, Snapshot &out);
    // The checked pack's rows; false (after one log line) when it is absent
    // or not the table's.
    static bool unpack(Database &db, Snapshot &out);
    // Whether the rows held have the table's forms, the pack's count is the
    // table's and its first rows (up to compared) are the table's; empty
    // when so, else why not.
    static QString checkRows(Database &db, const Snapshot &out, size_t count, size_t compared);
    // Says once why the pack is not used; the connection reads the table.
    static void refusePack(Database &db, const QString &problem);
    // Up to wanted rows from the pack (or its start) that become out's
    // texts: those complete in it. The offset after the last of them.
    static size_t decode(std::string &&pack, size_t wanted, Snapshot &out);
    // Brings in the rest of the rows; what the views were told stays valid
    // until a queued rowsReplaced() when they differ.
    void complete() const;
    const Snapshot &rows(size_t needed) const
    {
        if (!data.complete() && needed >= data.rows.size())
            complete();
        return data;
    }

    Database *db;
    // Filled in on first need, from const readers too.
    mutable Snapshot data;
    mutable std::future<Snapshot> rest;
    quint64 restGeneration = 0; // which rest a finished read belongs to
    int cur = -1;
    bool opened = false;
};

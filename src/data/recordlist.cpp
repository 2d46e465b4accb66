#include "recordlist.h"

#include <sqlite3.h>

void RecordList::setSql(const QString &sql)
{
    close();
    statement = sql;
}

void RecordList::close()
{
    data = Snapshot{};
    cur = -1;
    opened = false;
    if (displayChanged && !suspended)
        displayChanged();
}

void RecordList::fill(Database &database, Snapshot &out)
{
    // Straight from SQLite: only three columns are needed to show and locate.
    if (!database.handle())
        throw DbError(QStringLiteral("データベースが開かれていません．"));
    sqlite3_stmt *st = database.statement(out.sql.toUtf8());
    struct Reset {
        sqlite3_stmt *st;
        ~Reset() { sqlite3_reset(st); }
    } reset{st};
    int cm = -1, cu = -1, cf = -1;
    for (int c = 0; c < sqlite3_column_count(st); ++c) {
        const char *n = sqlite3_column_name(st, c);
        if (sqlite3_stricmp(n, "MJcode") == 0 && cm < 0) cm = c;
        if (sqlite3_stricmp(n, "ucs") == 0 && cu < 0) cu = c;
        if (sqlite3_stricmp(n, "font") == 0 && cf < 0) cf = c;
    }
    if (cm < 0 || cu < 0 || cf < 0)
        throw DbError(QStringLiteral("レコード一覧に必要な列 (MJcode, ucs, font) がありません．"));
    auto col = [&out, st](int c) {
        const auto *t = reinterpret_cast<const char *>(sqlite3_column_text(st, c));
        const int n = sqlite3_column_bytes(st, c);
        Snapshot::Span sp{uint32_t(out.arena.size()), uint32_t(n)};
        if (t)
            out.arena.append(t, size_t(n));
        return sp;
    };
    out.arena.reserve(size_t(1) << 20);
    out.rows.reserve(65536);
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW)
        out.rows.push_back(Snapshot::Packed{col(cm), col(cu), col(cf)});
    if (rc != SQLITE_DONE)
        throw DbError(QStringLiteral("SQL の実行に失敗しました (%1)．").arg(QString::fromUtf8(sqlite3_errmsg(database.handle()))));
    // The views point into the buffer: index only once it has stopped growing.
    out.byMJcode.build(out, &Snapshot::Packed::mjcode);
    out.byUcs.build(out, &Snapshot::Packed::ucs);
}

RecordList::Snapshot RecordList::Load(const QString &databasePath, const QString &sql)
{
    Database own;
    own.open(databasePath);
    Snapshot s;
    s.sql = sql;
    fill(own, s);
    return s;
}

void RecordList::open()
{
    Snapshot s;
    s.sql = statement;
    try {
        if (!db)
            throw DbError(QStringLiteral("データベースが開かれていません．"));
        fill(*db, s);
    } catch (const DbError &) {
        close();
        throw;
    }
    open(std::move(s));
}

void RecordList::open(Snapshot &&loaded)
{
    // One reset of the record grid, with the new rows in place.
    data = std::move(loaded);
    cur = -1;
    statement = data.sql;
    opened = true;
    if (displayChanged && !suspended)
        displayChanged();
    if (!data.rows.empty()) {
        cur = 0;
        if (currentRowChanged && !suspended)
            currentRowChanged(cur);
        notify();
    }
}

RecordList::Row RecordList::row(int i) const
{
    const auto &p = data.rows[size_t(i)];
    return {data.text(p.mjcode), data.text(p.ucs), data.text(p.font)};
}

QString RecordList::value(const QString &column) const
{
    if (cur < 0 || cur >= count())
        return {};
    const auto &r = data.rows[size_t(cur)];
    if (column.compare(QLatin1String("MJcode"), Qt::CaseInsensitive) == 0)
        return data.text(r.mjcode);
    if (column.compare(QLatin1String("ucs"), Qt::CaseInsensitive) == 0)
        return data.text(r.ucs);
    if (column.compare(QLatin1String("font"), Qt::CaseInsensitive) == 0)
        return data.text(r.font);
    throw DbError(QStringLiteral("列 %1 はレコード一覧にありません．").arg(column));
}

void RecordList::setCurrent(int index)
{
    if (index < 0 || index >= count() || index == cur)
        return;
    cur = index;
    notify();
}

bool RecordList::Locate(const QString &column, const QString &text)
{
    const QByteArray key = text.toUtf8();
    const std::string_view k(key.constData(), size_t(key.size()));
    int found;
    if (column.compare(QLatin1String("MJcode"), Qt::CaseInsensitive) == 0)
        found = data.byMJcode.find(data, &Snapshot::Packed::mjcode, k);
    else if (column.compare(QLatin1String("ucs"), Qt::CaseInsensitive) == 0)
        found = data.byUcs.find(data, &Snapshot::Packed::ucs, k);
    else
        throw DbError(QStringLiteral("列 %1 はレコード一覧にありません．").arg(column));
    if (found < 0)
        return false;
    cur = found;
    if (currentRowChanged && !suspended)
        currentRowChanged(cur);
    notify();
    return true;
}

void RecordList::resumeDisplay()
{
    if (suspended > 0 && --suspended == 0) {
        if (displayChanged)
            displayChanged();
        if (currentRowChanged && cur >= 0)
            currentRowChanged(cur);
    }
}

void RecordList::notify()
{
    if (afterScroll)
        afterScroll();
}

namespace {
size_t hashOf(std::string_view s)
{
    uint64_t h = 1469598103934665603ULL; // FNV-1a
    for (unsigned char c : s)
        h = (h ^ c) * 1099511628211ULL;
    return size_t(h ^ (h >> 29));
}
}

void RecordList::Snapshot::FirstRowIndex::build(const Snapshot &list, Span Packed::*column)
{
    size_t size = 16;
    while (size < list.rows.size() * 2)
        size <<= 1;
    table.assign(size, 0);
    for (size_t i = 0; i < list.rows.size(); ++i) {
        const std::string_view key = list.view(list.rows[i].*column);
        for (size_t at = hashOf(key) & (size - 1);; at = (at + 1) & (size - 1)) {
            if (table[at] == 0) {
                table[at] = int(i) + 1;
                break;
            }
            if (list.view(list.rows[size_t(table[at] - 1)].*column) == key)
                break; // an earlier row holds this text
        }
    }
}

int RecordList::Snapshot::FirstRowIndex::find(const Snapshot &list, Span Packed::*column, std::string_view key) const
{
    if (table.empty())
        return -1;
    const size_t mask = table.size() - 1;
    for (size_t at = hashOf(key) & mask; table[at] != 0; at = (at + 1) & mask)
        if (list.view(list.rows[size_t(table[at] - 1)].*column) == key)
            return table[at] - 1;
    return -1;
}

#include "recordlist.h"

#include <memory>
#include <sqlite3.h>

void RecordList::setSql(const QString &sql)
{
    close();
    statement = sql;
}

void RecordList::close()
{
    rows.clear();
    byMJcode.table.clear();
    byUcs.table.clear();
    arena.clear();
    cur = -1;
    opened = false;
    if (displayChanged && !suspended)
        displayChanged();
}

void RecordList::open()
{
    close();
    // Straight from SQLite: the full table is ~59,000 rows, and only three
    // columns are needed to show and locate them.
    if (!db || !db->handle())
        throw DbError(QStringLiteral("データベースが開かれていません．"));
    sqlite3_stmt *st = nullptr;
    const QByteArray sqlUtf8 = statement.toUtf8();
    if (sqlite3_prepare_v2(db->handle(), sqlUtf8.constData(), int(sqlUtf8.size()), &st, nullptr) != SQLITE_OK)
        throw DbError(QStringLiteral("SQL の実行に失敗しました (%1)．").arg(QString::fromUtf8(sqlite3_errmsg(db->handle()))));
    std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt *)> guard(st, sqlite3_finalize);
    int cm = -1, cu = -1, cf = -1;
    for (int c = 0; c < sqlite3_column_count(st); ++c) {
        const char *n = sqlite3_column_name(st, c);
        if (sqlite3_stricmp(n, "MJcode") == 0 && cm < 0) cm = c;
        if (sqlite3_stricmp(n, "ucs") == 0 && cu < 0) cu = c;
        if (sqlite3_stricmp(n, "font") == 0 && cf < 0) cf = c;
    }
    if (cm < 0 || cu < 0 || cf < 0)
        throw DbError(QStringLiteral("レコード一覧に必要な列 (MJcode, ucs, font) がありません．"));
    auto col = [this, st](int c) {
        const auto *t = reinterpret_cast<const char *>(sqlite3_column_text(st, c));
        const int n = sqlite3_column_bytes(st, c);
        Span sp{uint32_t(arena.size()), uint32_t(n)};
        if (t)
            arena.append(t, size_t(n));
        return sp;
    };
    arena.reserve(size_t(1) << 20);
    rows.reserve(65536);
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW)
        rows.push_back(Packed{col(cm), col(cu), col(cf)});
    // The views point into the buffer: index only once it has stopped growing.
    byMJcode.build(*this, &Packed::mjcode);
    byUcs.build(*this, &Packed::ucs);
    if (rc != SQLITE_DONE) {
        const QString e = QString::fromUtf8(sqlite3_errmsg(db->handle()));
        close();
        throw DbError(QStringLiteral("SQL の実行に失敗しました (%1)．").arg(e));
    }
    opened = true;
    if (displayChanged && !suspended)
        displayChanged();
    if (!rows.empty()) {
        cur = 0;
        if (currentRowChanged && !suspended)
            currentRowChanged(cur);
        notify();
    }
}

RecordList::Row RecordList::row(int i) const
{
    const Packed &p = rows[size_t(i)];
    return {text(p.mjcode), text(p.ucs), text(p.font)};
}

QString RecordList::value(const QString &column) const
{
    if (cur < 0 || cur >= count())
        return {};
    const Packed &r = rows[size_t(cur)];
    if (column.compare(QLatin1String("MJcode"), Qt::CaseInsensitive) == 0)
        return text(r.mjcode);
    if (column.compare(QLatin1String("ucs"), Qt::CaseInsensitive) == 0)
        return text(r.ucs);
    if (column.compare(QLatin1String("font"), Qt::CaseInsensitive) == 0)
        return text(r.font);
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
        found = byMJcode.find(*this, &Packed::mjcode, k);
    else if (column.compare(QLatin1String("ucs"), Qt::CaseInsensitive) == 0)
        found = byUcs.find(*this, &Packed::ucs, k);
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

void RecordList::FirstRowIndex::build(const RecordList &list, Span Packed::*column)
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

int RecordList::FirstRowIndex::find(const RecordList &list, Span Packed::*column, std::string_view key) const
{
    if (table.empty())
        return -1;
    const size_t mask = table.size() - 1;
    for (size_t at = hashOf(key) & mask; table[at] != 0; at = (at + 1) & mask)
        if (list.view(list.rows[size_t(table[at] - 1)].*column) == key)
            return table[at] - 1;
    return -1;
}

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
    byMJcode.clear();
    byUcs.clear();
    byFont.clear();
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
    auto col = [st](int c) {
        const auto *t = reinterpret_cast<const char *>(sqlite3_column_text(st, c));
        return t ? QString::fromUtf8(t, sqlite3_column_bytes(st, c)) : QString(QLatin1String(""));
    };
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        Row r{col(cm), col(cu), col(cf)};
        const int i = int(rows.size());
        if (!byMJcode.contains(r.mjcode))
            byMJcode.insert(r.mjcode, i);
        if (!byUcs.contains(r.ucs))
            byUcs.insert(r.ucs, i);
        if (!byFont.contains(r.font))
            byFont.insert(r.font, i);
        rows.push_back(std::move(r));
    }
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

QString RecordList::value(const QString &column) const
{
    if (cur < 0 || cur >= count())
        return {};
    const Row &r = rows[size_t(cur)];
    if (column.compare(QLatin1String("MJcode"), Qt::CaseInsensitive) == 0)
        return r.mjcode;
    if (column.compare(QLatin1String("ucs"), Qt::CaseInsensitive) == 0)
        return r.ucs;
    if (column.compare(QLatin1String("font"), Qt::CaseInsensitive) == 0)
        return r.font;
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
    const QHash<QString, int> *idx = nullptr;
    if (column.compare(QLatin1String("MJcode"), Qt::CaseInsensitive) == 0)
        idx = &byMJcode;
    else if (column.compare(QLatin1String("ucs"), Qt::CaseInsensitive) == 0)
        idx = &byUcs;
    else if (column.compare(QLatin1String("font"), Qt::CaseInsensitive) == 0)
        idx = &byFont;
    else
        throw DbError(QStringLiteral("列 %1 はレコード一覧にありません．").arg(column));
    const auto it = idx->constFind(text);
    if (it == idx->constEnd())
        return false;
    cur = it.value();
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

#include "database.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QUrl>
#include <algorithm>
#include <fstream>
#include <initializer_list>
#include <sqlite3.h>

namespace {
QString lastError(sqlite3 *db) { return QString::fromUtf8(sqlite3_errmsg(db)); }

// Tables and columns the windows read; a file without them is not our database.
struct TableColumns {
    const char *table;
    std::initializer_list<const char *> columns;
};
const TableColumns kSchema[] = {
    {"mj", {"ucs", "ucsnum", "ivs", "font", "mjcode", "kakusu", "busyuno", "yomi", "buname_public", "sesaku"}},
    {"busyu", {"code", "busyuno", "kakusu", "ucs", "name", "name_public"}},
    {"hentaikana", {"ucs", "font", "mjcode", "yomi", "ucsparent"}},
    {"itaiji", {"ucs", "ivucs"}},
    {"oldnewucs", {"olducs", "newucs"}},
};
}

QString UnfinishedWriteBeside(const QString &path)
{
    // A write-ahead log with frames may hold committed rows that are not yet
    // in the file; a rollback journal that starts with its magic number belongs
    // to a write that is under way or was cut off.
    // No QFile here: the record list is read on a thread of its own before
    // the application object exists, and a QObject made there first would
    // make that thread Qt's main thread.
    static const char kJournalMagic[8] = {'\xd9', '\xd5', '\x05', '\xf9', '\x20', '\xa1', '\x63', '\xd7'};
    const QString wal = path + QStringLiteral("-wal");
    if (QFileInfo(wal).size() > 0)
        return wal;
    const QString journal = path + QStringLiteral("-journal");
    std::ifstream in(QFile::encodeName(journal).toStdString(), std::ios::binary);
    char head[8] = {};
    if (in.read(head, sizeof head) && std::equal(head, head + 8, kJournalMagic))
        return journal;
    return {};
}

Database::~Database() { close(); }

void Database::open(const QString &path)
{
    close();
    QFileInfo fi(path);
    if (!fi.exists() || !fi.isFile())
        throw DbError(QStringLiteral("データベースのファイル %1 が見つかりません．").arg(path));
    if (const QString side = UnfinishedWriteBeside(fi.absoluteFilePath()); !side.isEmpty())
        throw DbError(QStringLiteral("データベース %1 は書き込み中か、書き込みの途中で残されたままです (%2 があります)．")
                          .arg(path, QFileInfo(side).fileName()));
    sqlite3 *h = nullptr;
    // Immutable: no locks, no journal or shared-memory file is ever created
    // beside the database, and a read-only folder is fine. Safe because an
    // unfinished write was refused above. The path is escaped for the URI.
    const QByteArray uri = QUrl::fromLocalFile(fi.absoluteFilePath()).toEncoded() + "?immutable=1";
    // One thread uses the connection: no locking of our own inside SQLite.
    int rc = sqlite3_open_v2(uri.constData(), &h, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        const QString e = h ? lastError(h) : QStringLiteral("out of memory");
        sqlite3_close(h);
        throw DbError(QStringLiteral("データベース %1 を開けません (%2)．").arg(path, e));
    }
    // Reading the schema is what tells a database from any other file.
    for (const auto &t : kSchema) {
        sqlite3_stmt *st = nullptr;
        const QByteArray q = QByteArray("select * from \"") + t.table + "\" limit 0";
        rc = sqlite3_prepare_v2(h, q.constData(), -1, &st, nullptr);
        if (rc != SQLITE_OK) {
            const QString e = lastError(h);
            sqlite3_finalize(st);
            sqlite3_close(h);
            if (e.startsWith(QLatin1String("no such table")))
                throw DbError(QStringLiteral("データベース %1 にテーブル %2 がありません．").arg(path, QLatin1String(t.table)));
            throw DbError(QStringLiteral("データベース %1 を読めません (%2)．").arg(path, e));
        }
        QStringList have;
        for (int c = 0; c < sqlite3_column_count(st); ++c)
            have << QString::fromUtf8(sqlite3_column_name(st, c)).toLower();
        sqlite3_finalize(st);
        for (const char *col : t.columns) {
            if (!have.contains(QLatin1String(col))) {
                sqlite3_close(h);
                throw DbError(QStringLiteral("データベース %1 のテーブル %2 に列 %3 がありません．")
                                  .arg(path, QLatin1String(t.table), QLatin1String(col)));
            }
        }
    }
    // Reading scans (LIKE) touch the whole table: keep every page read in the
    // cache (the file is about 13 MB). Never a memory map: a file truncated or
    // replaced under a map faults the process; a plain read gives an error.
    sqlite3_exec(h, "pragma cache_size=-65536", nullptr, nullptr, nullptr);
    db = h;
    filePath = path;
}

sqlite3_stmt *Database::statement(const QByteArray &sql)
{
    const std::string key(sql.constData(), size_t(sql.size()));
    if (const auto it = prepared.find(key); it != prepared.end())
        return it->second;
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &st, nullptr) != SQLITE_OK) {
        sqlite3_finalize(st);
        throw DbError(QStringLiteral("SQL の実行に失敗しました (%1)．").arg(lastError(db)));
    }
    // Statements are built by the program, never from the user's text: the
    // cache stays small.
    prepared.emplace(key, st);
    return st;
}

void Database::close()
{
    for (auto &p : prepared)
        sqlite3_finalize(p.second);
    prepared.clear();
    if (db)
        sqlite3_close_v2(db);
    db = nullptr;
}

void Query::setSql(const QString &sql)
{
    close();
    statement = sql;
    params.clear();
}

void Query::bindText(const QString &name, const QString &value)
{
    const QString key = name.toLower();
    for (auto &p : params)
        if (p.first == key) {
            p.second = value.isNull() ? QString(QLatin1String("")) : value;
            return;
        }
    params.emplace_back(key, value.isNull() ? QString(QLatin1String("")) : value);
}

void Query::bindInt(const QString &name, qint64 value)
{
    const QString key = name.toLower();
    for (auto &p : params)
        if (p.first == key) {
            p.second = value;
            return;
        }
    params.emplace_back(key, value);
}

void Query::close()
{
    rows.clear();
    columns.clear();
    row = 0;
    opened = false;
}

void Query::open()
{
    close();
    if (!db || !db->handle())
        throw DbError(QStringLiteral("データベースが開かれていません．"));
    sqlite3 *h = db->handle();
    sqlite3_stmt *st = db->statement(statement.toUtf8());
    // Every row is read now; the statement is ready for its next use at once.
    struct Reset {
        sqlite3_stmt *st;
        ~Reset()
        {
            sqlite3_reset(st);
            sqlite3_clear_bindings(st);
        }
    } guard{st};

    const int np = sqlite3_bind_parameter_count(st);
    for (int i = 1; i <= np; ++i) {
        const char *raw = sqlite3_bind_parameter_name(st, i);
        if (!raw)
            continue;
        const QString name = QString::fromUtf8(raw + 1).toLower(); // drop ':'
        for (const auto &p : params) {
            if (p.first != name)
                continue;
            if (p.second.typeId() == QMetaType::QString) {
                const QByteArray v = p.second.toString().toUtf8();
                sqlite3_bind_text(st, i, v.constData(), int(v.size()), SQLITE_TRANSIENT);
            } else {
                sqlite3_bind_int64(st, i, p.second.toLongLong());
            }
        }
    }

    const int nc = sqlite3_column_count(st);
    columns.reserve(nc);
    for (int c = 0; c < nc; ++c)
        columns.push_back(QString::fromUtf8(sqlite3_column_name(st, c)).toLower());

    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        std::vector<QVariant> r;
        r.reserve(nc);
        for (int c = 0; c < nc; ++c) {
            switch (sqlite3_column_type(st, c)) {
            case SQLITE_NULL:
                r.emplace_back();
                break;
            case SQLITE_INTEGER:
                r.emplace_back(qint64(sqlite3_column_int64(st, c)));
                break;
            default: {
                const auto *txt = reinterpret_cast<const char *>(sqlite3_column_text(st, c));
                r.emplace_back(QString::fromUtf8(txt, sqlite3_column_bytes(st, c)));
            }
            }
        }
        rows.push_back(std::move(r));
    }
    if (rc != SQLITE_DONE) {
        const QString e = lastError(h);
        close();
        throw DbError(QStringLiteral("SQL の実行に失敗しました (%1)．").arg(e));
    }
    row = 0;
    opened = true;
}

int Query::columnIndex(const QString &column) const
{
    const QString key = column.toLower();
    for (size_t i = 0; i < columns.size(); ++i)
        if (columns[i] == key)
            return int(i);
    return -1;
}

const QVariant &Query::value(const QString &column) const
{
    const int c = columnIndex(column);
    if (c < 0)
        throw DbError(QStringLiteral("列 %1 がデータベースにありません．").arg(column));
    if (row >= rows.size())
        throw DbError(QStringLiteral("現在のレコードがありません．"));
    return rows[row][c];
}

QString Query::text(const QString &column) const
{
    const QVariant &v = value(column);
    return v.isNull() ? QString(QLatin1String("")) : v.toString();
}

qint64 Query::integer(const QString &column) const
{
    const QVariant &v = value(column);
    if (v.isNull())
        return 0;
    if (v.typeId() == QMetaType::LongLong)
        return v.toLongLong();
    bool ok = false;
    const qint64 n = v.toString().trimmed().toLongLong(&ok);
    if (!ok)
        throw DbError(QStringLiteral("列 %1 の値 %2 は整数ではありません．").arg(column, v.toString()));
    return n;
}

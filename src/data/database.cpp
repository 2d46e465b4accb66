#include "database.h"

#include "dbformat.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QUrl>
#include <algorithm>
#include <climits>
#include <fstream>
#include <initializer_list>
#include <sqlite3.h>

Q_LOGGING_CATEGORY(lcData, "glyvant.data", QtInfoMsg)

namespace {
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

QString errorOf(sqlite3 *db) { return QString::fromUtf8(sqlite3_errmsg(db)); }
int codeOf(sqlite3 *db) { return db ? sqlite3_extended_errcode(db) : SQLITE_NOMEM; }

DbError notOpen() { return DbError(QStringLiteral("データベースが開かれていません．")); }

bool sameName(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && sqlite3_strnicmp(a.data(), b.data(), int(a.size())) == 0;
}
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

void Database::Closer::operator()(sqlite3 *db) const { sqlite3_close_v2(db); }
void Database::Finalizer::operator()(sqlite3_stmt *st) const { sqlite3_finalize(st); }

Database::Database() = default;
Database::~Database() { close(); }

QString Database::lastError() const { return errorOf(handle.get()); }

void Database::open(const QString &path)
{
    close();
    QFileInfo fi(path);
    if (!fi.exists() || !fi.isFile())
        throw DbError(QStringLiteral("データベースのファイル %1 が見つかりません．").arg(path));
    if (const QString side = UnfinishedWriteBeside(fi.absoluteFilePath()); !side.isEmpty())
        throw DbError(QStringLiteral("データベース %1 は書き込み中か、書き込みの途中で残されたままです (%2 があります)．")
                          .arg(path, QFileInfo(side).fileName()));
    sqlite3 *raw = nullptr;
    // Immutable: no locks, no journal or shared-memory file is ever created
    // beside the database, and a read-only folder is fine. Safe because an
    // unfinished write was refused above. The path is escaped for the URI.
    const QByteArray uri = QUrl::fromLocalFile(fi.absoluteFilePath()).toEncoded() + "?immutable=1";
    // One thread uses the connection: no locking of our own inside SQLite.
    const int rc =
        sqlite3_open_v2(uri.constData(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
    std::unique_ptr<sqlite3, Closer> h(raw);
    if (rc != SQLITE_OK)
        throw DbError(QStringLiteral("データベース %1 を開けません (%2)．")
                          .arg(path, h ? errorOf(h.get()) : QStringLiteral("out of memory")));
    // Reading the schema is what tells a database from any other file.
    for (const auto &t : kSchema) {
        sqlite3_stmt *rawSt = nullptr;
        const QByteArray q = QByteArray("select * from \"") + t.table + "\" limit 0";
        const int prc = sqlite3_prepare_v2(h.get(), q.constData(), -1, &rawSt, nullptr);
        const std::unique_ptr<sqlite3_stmt, Finalizer> st(rawSt);
        if (prc != SQLITE_OK) {
            const QString e = errorOf(h.get());
            if (e.startsWith(QLatin1String("no such table")))
                throw DbError(QStringLiteral("データベース %1 にテーブル %2 がありません．").arg(path, QLatin1String(t.table)));
            // A file that is a database but malformed; any other file is simply not ours.
            if (const DbError damaged(e, codeOf(h.get())); (damaged.sqliteCode() & 0xFF) == SQLITE_CORRUPT)
                throw DbError(QStringLiteral("データベース %1 は壊れています (%2)．セットアップのコマンドでデータベースを作り直すか，"
                                             "壊れていないファイルに置き換えてください．")
                                  .arg(path, e),
                              damaged.sqliteCode());
            throw DbError(QStringLiteral("データベース %1 を読めません (%2)．").arg(path, e), codeOf(h.get()));
        }
        QStringList have;
        for (int c = 0; c < sqlite3_column_count(st.get()); ++c)
            have << QString::fromUtf8(sqlite3_column_name(st.get(), c)).toLower();
        for (const char *col : t.columns)
            if (!have.contains(QLatin1String(col)))
                throw DbError(QStringLiteral("データベース %1 のテーブル %2 に列 %3 がありません．")
                                  .arg(path, QLatin1String(t.table), QLatin1String(col)));
    }
    // Reading scans (LIKE) touch the whole table: keep every page read in the
    // cache (the file is about 13 MB). Never a memory map: a file truncated or
    // replaced under a map faults the process; a plain read gives an error.
    sqlite3_exec(h.get(), "pragma cache_size=-65536", nullptr, nullptr, nullptr);
    version = 0;
    sqlite3_stmt *rawVersion = nullptr;
    if (sqlite3_prepare_v2(h.get(), "pragma user_version", -1, &rawVersion, nullptr) == SQLITE_OK) {
        const std::unique_ptr<sqlite3_stmt, Finalizer> v(rawVersion);
        if (sqlite3_step(v.get()) == SQLITE_ROW)
            version = sqlite3_column_int(v.get(), 0);
    }
    handle = std::move(h);
    filePath = path;
    openedSize = fi.size();
    openedChange = fi.fileTime(QFileDevice::FileMetadataChangeTime).toMSecsSinceEpoch();
}

bool DbError::damagedFile() const
{
    const int primary = sqlite & 0xFF;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB || primary == SQLITE_IOERR || primary == SQLITE_FORMAT;
}

bool Database::changedOnDisk() const
{
    if (!handle)
        return false;
    const QFileInfo fi(filePath);
    return !fi.exists() || fi.size() != openedSize
           || fi.fileTime(QFileDevice::FileMetadataChangeTime).toMSecsSinceEpoch() != openedChange;
}

QString Database::describe(const DbError &e) const
{
    if (!e.damagedFile())
        return e.message();
    if (changedOnDisk())
        return QStringLiteral("データベースのファイル %1 が，開いた後にディスク上で変更されました (大きさか更新日時が変わっています)．"
                              "このまま使っても正しい結果は出ません．\n"
                              "ファイルを元に戻すか，セットアップのコマンドで作り直してから，プログラムを起動し直してください．"
                              "起動し直すと，その時のファイルを開き直します．\n(%2)")
            .arg(filePath, e.message());
    return QStringLiteral("データベースのファイル %1 は壊れています．\n"
                          "セットアップのコマンドでデータベースを作り直すか，壊れていないファイルに置き換えてから，"
                          "プログラムを起動し直してください．\n(%2)")
        .arg(filePath, e.message());
}

bool Database::hasAddressTables() const { return handle && version >= kAddressTablesVersion; }
bool Database::hasReadingIndex() const { return handle && version >= kReadingIndexVersion; }
bool Database::hasRecordPack() const { return handle && version >= kRecordPackVersion && !packRefused; }

std::string Database::blobPart(const char *table, const char *column, qint64 rowid, qint64 offset, qint64 length,
                               qint64 *total)
{
    if (!handle)
        throw notOpen();
    sqlite3_blob *raw = nullptr;
    if (sqlite3_blob_open(handle.get(), "main", table, column, rowid, 0, &raw) != SQLITE_OK) {
        sqlite3_blob_close(raw);
        throw DbError(lastError(), codeOf(handle.get()));
    }
    const std::unique_ptr<sqlite3_blob, int (*)(sqlite3_blob *)> blob(raw, sqlite3_blob_close);
    const qint64 size = sqlite3_blob_bytes(raw);
    if (total)
        *total = size;
    const qint64 n = std::clamp<qint64>(std::min(length, size - offset), 0, INT_MAX);
    std::string out(size_t(n), '\0');
    if (n > 0 && sqlite3_blob_read(raw, out.data(), int(n), int(offset)) != SQLITE_OK)
        throw DbError(lastError(), codeOf(handle.get()));
    return out;
}

void Database::close()
{
    statements.clear();
    handle.reset();
    openedSize = -1;
    version = 0;
    packRefused = false;
}

sqlite3_stmt *Database::prepared(std::string_view sql)
{
    if (!handle)
        throw notOpen();
    if (const auto it = statements.find(sql); it != statements.end())
        return it->second.get();
    sqlite3_stmt *raw = nullptr;
    const int rc = sqlite3_prepare_v2(handle.get(), sql.data(), int(sql.size()), &raw, nullptr);
    std::unique_ptr<sqlite3_stmt, Finalizer> st(raw);
    if (rc != SQLITE_OK)
        throw DbError(QStringLiteral("SQL の実行に失敗しました (%1)．").arg(lastError()), codeOf(handle.get()));
    // Statements are the program's own, never made from the user's text: the
    // cache stays small.
    return statements.emplace(std::string(sql), std::move(st)).first->second.get();
}

Statement::Statement(Database &database, std::string_view sql) : db(database), st(database.prepared(sql)) {}

Statement::~Statement()
{
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
}

int Statement::parameter(std::string_view name) const
{
    std::string key;
    key.reserve(name.size() + 1);
    key.append(1, ':').append(name);
    if (const int i = sqlite3_bind_parameter_index(st, key.c_str()); i > 0)
        return i;
    throw DbError(QStringLiteral("SQL にパラメータ %1 がありません．").arg(QString::fromUtf8(key.data(), qsizetype(key.size()))));
}

void Statement::bind(std::string_view name, const QString &value)
{
    const QByteArray v = value.toUtf8();
    sqlite3_bind_text(st, parameter(name), v.constData(), int(v.size()), SQLITE_TRANSIENT);
}

void Statement::bind(std::string_view name, qint64 value) { sqlite3_bind_int64(st, parameter(name), value); }

bool Statement::next()
{
    const int rc = sqlite3_step(st);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    throw DbError(QStringLiteral("SQL の実行に失敗しました (%1)．").arg(db.lastError()), codeOf(db.handle.get()));
}

int Statement::columnCount() const { return sqlite3_column_count(st); }

int Statement::column(std::string_view name) const
{
    for (int c = 0, n = sqlite3_column_count(st); c < n; ++c)
        if (sameName(sqlite3_column_name(st, c), name))
            return c;
    return -1;
}

QString Statement::columnName(int column) const { return QString::fromUtf8(sqlite3_column_name(st, column)); }

std::string_view Statement::utf8(int column) const
{
    const auto *t = reinterpret_cast<const char *>(sqlite3_column_text(st, column));
    return t ? std::string_view(t, size_t(sqlite3_column_bytes(st, column))) : std::string_view();
}

std::string_view Statement::bytes(int column) const
{
    const auto *b = static_cast<const char *>(sqlite3_column_blob(st, column));
    return b ? std::string_view(b, size_t(sqlite3_column_bytes(st, column))) : std::string_view();
}

QString Statement::text(int column) const
{
    const std::string_view s = utf8(column);
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

qint64 Statement::integer(int column) const
{
    switch (sqlite3_column_type(st, column)) {
    case SQLITE_NULL:
        return 0;
    case SQLITE_INTEGER:
        return sqlite3_column_int64(st, column);
    default: {
        bool ok = false;
        const QString t = text(column);
        const qint64 n = t.trimmed().toLongLong(&ok);
        if (!ok)
            throw DbError(QStringLiteral("列 %1 の値 %2 は整数ではありません．").arg(columnName(column), t));
        return n;
    }
    }
}

#include "recordlist.h"

#include <algorithm>
#include <cstdint>
#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {
std::string_view orderSql(RecordOrder order)
{
    switch (order) {
    case RecordOrder::StrokesAndRadical:
        return "select * from mj order by kakusu, busyuNo ";
    case RecordOrder::CodePoint:
        break;
    }
    return "select * from mj order by ucsnum, ivs ";
}
}

void RecordList::close()
{
    ++restGeneration;
    rest = {};
    data = Snapshot{};
    cur = -1;
    opened = false;
    emit rowsReplaced();
}

namespace {
uint32_t littleEndian32(std::string_view b, size_t at)
{
    uint32_t v = 0;
    for (size_t i = 0; i < 4; ++i)
        v |= uint32_t(uint8_t(b[at + i])) << (8 * i);
    return v;
}
// A screen full of rows takes less than this many bytes of the pack.
constexpr size_t kBytesPerRow = 40;
}

size_t RecordList::decode(std::string &&pack, size_t wanted, Snapshot &out)
{
    // The row count, then per row three text lengths and the three texts.
    out.arena = std::move(pack);
    out.rows.clear();
    const std::string_view b = out.arena;
    if (b.size() < 4)
        return 0;
    out.rows.reserve(std::min<size_t>(wanted, b.size() / 3));
    size_t at = 4;
    while (out.rows.size() < wanted && at + 3 <= b.size()) {
        const uint32_t len[3] = {uint8_t(b[at]), uint8_t(b[at + 1]), uint8_t(b[at + 2])};
        at += 3;
        if (at + len[0] + len[1] + len[2] > b.size() || at > UINT32_MAX)
            break;
        out.rows.push_back(uint32_t(at - 3));
        at += len[0] + len[1] + len[2];
    }
    return at;
}

bool RecordList::unpack(Database &database, Snapshot &out)
{
    Statement st(database, "select rows from recordpack where ord=0");
    if (!st.next())
        return false;
    const std::string_view blob = st.bytes(0);
    if (blob.size() < 4)
        return false;
    const size_t n = littleEndian32(blob, 0);
    // Every row, ending where the value ends.
    if (decode(std::string(blob), n, out) != blob.size() || out.rows.size() != n)
        return false;
    out.all = n;
    return true;
}

std::optional<RecordList::Snapshot> RecordList::loadFirst(Database &database, RecordOrder order, int wanted)
{
    if (order != RecordOrder::CodePoint || !database.hasRecordPack() || wanted < 0)
        return std::nullopt;
    // The pack's row 0 ("ord" is its rowid).
    std::string lead = database.blobPart("recordpack", "rows", 0, 0, 4 + qint64(wanted) * qint64(kBytesPerRow));
    if (lead.size() < 4)
        return std::nullopt;
    const size_t n = littleEndian32(lead, 0);
    Snapshot s;
    s.order = order;
    decode(std::move(lead), std::min(n, size_t(wanted)), s);
    if (s.rows.empty() && n > 0 && wanted > 0)
        return std::nullopt; // rows longer than a pack of this program has
    s.all = n;
    return s;
}

void RecordList::fill(Database &database, Snapshot &out)
{
    // The builder packs the start-up order's rows: one read instead of a
    // step per row. A pack that does not add up is read from the table.
    if (out.order == RecordOrder::CodePoint && database.hasRecordPack()) {
        if (unpack(database, out)) {
            out.indexAll();
            return;
        }
        out.arena.clear();
        out.rows.clear();
        out.all = 0;
    }
    // Straight from SQLite: only three columns are needed to show and locate.
    Statement st(database, orderSql(out.order));
    const int cm = st.column("MJcode"), cu = st.column("ucs"), cf = st.column("font");
    if (cm < 0 || cu < 0 || cf < 0)
        throw DbError(QStringLiteral("レコード一覧に必要な列 (MJcode, ucs, font) がありません．"));
    out.arena.reserve(size_t(3) << 20);
    out.rows.reserve(65536);
    while (st.next()) {
        const std::string_view t[3] = {st.utf8(cm), st.utf8(cu), st.utf8(cf)};
        for (const std::string_view x : t)
            if (x.size() > 255)
                throw DbError(QStringLiteral("レコード一覧の値が長すぎます (255 バイトまで)：%1")
                                  .arg(QString::fromUtf8(x.substr(0, 40))));
        if (out.arena.size() > UINT32_MAX - 3 * 256)
            throw DbError(QStringLiteral("レコード一覧が大きすぎます．"));
        out.rows.push_back(uint32_t(out.arena.size()));
        for (const std::string_view x : t)
            out.arena.push_back(char(x.size()));
        for (const std::string_view x : t)
            out.arena.append(x);
    }
    out.all = out.rows.size();
    out.indexAll();
}

RecordList::Snapshot RecordList::load(const QString &databasePath, RecordOrder order)
{
    Database own;
    own.open(databasePath);
    Snapshot s;
    s.order = order;
    fill(own, s);
    return s;
}

void RecordList::open(RecordOrder order)
{
    ++restGeneration;
    rest = {};
    Snapshot s;
    s.order = order;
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
    ++restGeneration;
    rest = {};
    data = std::move(loaded);
    cur = -1;
    opened = true;
    emit rowsReplaced();
    if (!data.rows.empty()) {
        cur = 0;
        emit moved(cur);
    }
}

void RecordList::loadRest(const QString &databasePath)
{
    if (data.complete() || rest.valid())
        return;
    const quint64 generation = ++restGeneration;
    rest = std::async(std::launch::async, [this, databasePath, order = data.order, generation] {
        // Once read (or failed), the rows are taken in on this object's
        // thread; a load that was replaced meanwhile is left alone.
        struct TakeWhenDone {
            RecordList *list;
            quint64 generation;
            ~TakeWhenDone()
            {
                QMetaObject::invokeMethod(list, [l = list, g = generation] {
                    if (g == l->restGeneration && !l->data.complete())
                        l->complete();
                }, Qt::QueuedConnection);
            }
        } take{this, generation};
        Snapshot s = load(databasePath, order);
#ifdef __GLIBC__
        // The reading connection's pages are free now; a program that stays
        // open all day should not keep them.
        malloc_trim(0);
#endif
        return s;
    });
}

void RecordList::complete() const
{
    Snapshot full;
    QString failure;
    try {
        if (rest.valid()) {
            full = rest.get();
        } else if (db) {
            full.order = data.order;
            fill(*db, full);
        } else {
            failure = QStringLiteral("データベースが開かれていません．");
        }
    } catch (const DbError &e) {
        failure = e.message();
    }
    const bool same = failure.isEmpty() && full.total() == data.total();
    if (failure.isEmpty()) {
        data = std::move(full);
    } else { // what was read is all there is
        data.all = data.rows.size();
        data.indexAll();
    }
    if (same)
        return;
    // The file changed or broke since the first rows were read. Rows the
    // views ask for meanwhile read as empty; once the call that got here
    // is over, they start over, as after an open.
    auto *self = const_cast<RecordList *>(this);
    QMetaObject::invokeMethod(self, [self, failure] {
        emit self->rowsReplaced();
        if (self->cur >= self->count()) {
            self->cur = self->count() > 0 ? 0 : -1;
            if (self->cur >= 0)
                emit self->moved(self->cur);
        }
        if (!failure.isEmpty())
            emit self->restFailed(failure);
    }, Qt::QueuedConnection);
}

RecordList::Row RecordList::row(int i) const
{
    const Snapshot &s = rows(size_t(i));
    if (size_t(i) >= s.rows.size())
        return {};
    return {s.text(size_t(i), Snapshot::MJcode), s.text(size_t(i), Snapshot::Ucs), s.text(size_t(i), Snapshot::Font)};
}

QString RecordList::font(int i) const
{
    const Snapshot &s = rows(size_t(i));
    return size_t(i) < s.rows.size() ? s.text(size_t(i), Snapshot::Font) : QString();
}

QString RecordList::value(Column column) const
{
    if (cur < 0 || cur >= count())
        return {};
    const Snapshot &s = rows(size_t(cur));
    if (size_t(cur) >= s.rows.size())
        return {};
    return s.text(size_t(cur), column == Column::MJcode ? Snapshot::MJcode : Snapshot::Ucs);
}

int RecordList::find(Column column, const QString &text) const
{
    const QByteArray key = text.toUtf8();
    const std::string_view k(key.constData(), size_t(key.size()));
    const Snapshot &s = rows(SIZE_MAX); // the index covers every row
    if (column == Column::MJcode)
        return s.byMJcode.find(s, Snapshot::MJcode, k);
    return s.byUcs.find(s, Snapshot::Ucs, k);
}

void RecordList::setCurrent(int index)
{
    if (index < 0 || index >= count() || index == cur)
        return;
    cur = index;
    emit moved(cur);
}

bool RecordList::locate(Column column, const QString &text)
{
    const int found = find(column, text);
    if (found < 0)
        return false;
    cur = found;
    emit moved(cur);
    return true;
}

namespace {
// FNV-1a, mixed so that its high bits count too, mapped onto [0, size) by
// multiplication rather than a mask.
size_t slotOf(std::string_view s, size_t size)
{
    uint64_t h = 1469598103934665603ULL;
    for (unsigned char c : s)
        h = (h ^ c) * 1099511628211ULL;
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdULL;
    h ^= h >> 33;
    return size_t((uint64_t(uint32_t(h >> 32)) * size) >> 32);
}
}

void RecordList::Snapshot::indexAll()
{
    byMJcode.build(*this, MJcode);
    byUcs.build(*this, Ucs);
    whole = true;
}

void RecordList::Snapshot::FirstRowIndex::build(const Snapshot &list, Field field)
{
    // Two slots for every three rows: short probes, and ~60 KB less than a
    // power of two per 10,000 rows.
    const size_t size = std::max<size_t>(16, list.rows.size() + list.rows.size() / 2);
    table.assign(size, 0);
    for (size_t i = 0; i < list.rows.size(); ++i) {
        const std::string_view key = list.view(i, field);
        for (size_t at = slotOf(key, size);; at = at + 1 == size ? 0 : at + 1) {
            if (table[at] == 0) {
                table[at] = int(i) + 1;
                break;
            }
            if (list.view(size_t(table[at] - 1), field) == key)
                break; // an earlier row holds this text
        }
    }
}

int RecordList::Snapshot::FirstRowIndex::find(const Snapshot &list, Field field, std::string_view key) const
{
    if (table.empty()) // rows that were never indexed
        return -1;
    for (size_t at = slotOf(key, table.size()); table[at] != 0; at = at + 1 == table.size() ? 0 : at + 1)
        if (list.view(size_t(table[at] - 1), field) == key)
            return table[at] - 1;
    return -1;
}

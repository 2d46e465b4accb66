#include "recordlist.h"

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
    data = Snapshot{};
    cur = -1;
    opened = false;
    emit rowsReplaced();
}

bool RecordList::unpack(Database &database, Snapshot &out)
{
    Statement st(database, "select rows from recordpack where ord=0");
    if (!st.next())
        return false;
    const std::string_view blob = st.bytes(0);
    auto number = [&blob](size_t at) {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i)
            v |= uint32_t(uint8_t(blob[at + size_t(i)])) << (8 * i);
        return v;
    };
    if (blob.size() < 4)
        return false;
    const size_t n = number(0), head = 4 + n * 24;
    if (n > blob.size() / 24 || head > blob.size())
        return false;
    out.arena.assign(blob.substr(head));
    out.rows.resize(n);
    for (size_t i = 0; i < n; ++i) {
        Snapshot::Span sp[3];
        for (size_t c = 0; c < 3; ++c) {
            sp[c] = {number(4 + i * 24 + c * 8), number(8 + i * 24 + c * 8)};
            if (size_t(sp[c].offset) + sp[c].size > out.arena.size())
                return false;
        }
        out.rows[i] = {sp[0], sp[1], sp[2]};
    }
    return true;
}

void RecordList::fill(Database &database, Snapshot &out)
{
    // The builder packs the start-up order's rows: one read instead of a
    // step per row. A pack that does not add up is read from the table.
    if (out.order == RecordOrder::CodePoint && database.hasRecordPack()) {
        if (unpack(database, out)) {
            out.byMJcode.build(out, &Snapshot::Packed::mjcode);
            out.byUcs.build(out, &Snapshot::Packed::ucs);
            return;
        }
        out.arena.clear();
        out.rows.clear();
    }
    // Straight from SQLite: only three columns are needed to show and locate.
    Statement st(database, orderSql(out.order));
    const int cm = st.column("MJcode"), cu = st.column("ucs"), cf = st.column("font");
    if (cm < 0 || cu < 0 || cf < 0)
        throw DbError(QStringLiteral("レコード一覧に必要な列 (MJcode, ucs, font) がありません．"));
    auto col = [&out, &st](int c) {
        const std::string_view t = st.utf8(c);
        const Snapshot::Span sp{uint32_t(out.arena.size()), uint32_t(t.size())};
        out.arena.append(t);
        return sp;
    };
    out.arena.reserve(size_t(1) << 20);
    out.rows.reserve(65536);
    while (st.next())
        out.rows.push_back(Snapshot::Packed{col(cm), col(cu), col(cf)});
    // The views point into the buffer: index only once it has stopped growing.
    out.byMJcode.build(out, &Snapshot::Packed::mjcode);
    out.byUcs.build(out, &Snapshot::Packed::ucs);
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
    data = std::move(loaded);
    cur = -1;
    opened = true;
    emit rowsReplaced();
    if (!data.rows.empty()) {
        cur = 0;
        emit moved(cur);
    }
}

RecordList::Row RecordList::row(int i) const
{
    const auto &p = data.rows[size_t(i)];
    return {data.text(p.mjcode), data.text(p.ucs), data.text(p.font)};
}

QString RecordList::value(Column column) const
{
    if (cur < 0 || cur >= count())
        return {};
    const auto &r = data.rows[size_t(cur)];
    return data.text(column == Column::MJcode ? r.mjcode : r.ucs);
}

int RecordList::find(Column column, const QString &text) const
{
    const QByteArray key = text.toUtf8();
    const std::string_view k(key.constData(), size_t(key.size()));
    if (column == Column::MJcode)
        return data.byMJcode.find(data, &Snapshot::Packed::mjcode, k);
    return data.byUcs.find(data, &Snapshot::Packed::ucs, k);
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

#include "recordlist.h"

#include "codepoint.h"

#include <QDebug>
#include <algorithm>
#include <cstdint>
#include <iterator>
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

namespace {
// "MJ" and digits.
bool isMJcode(std::string_view t)
{
    if (t.size() < 3 || t.substr(0, 2) != "MJ")
        return false;
    return std::all_of(t.begin() + 2, t.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// "U+" and the upper-case hex digits of a code point: at least four, no
// leading zero beyond four. The code point; -1 when the text is not one.
int64_t codeOfUcs(std::string_view t)
{
    if (t.size() < 6 || t.size() > 8 || t.substr(0, 2) != "U+" || (t.size() > 6 && t[2] == '0'))
        return -1;
    int64_t v = 0;
    for (const char c : t.substr(2)) {
        const int d = c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
        if (d < 0)
            return -1;
        v = v * 16 + d;
    }
    return v <= 0x10FFFF ? v : -1;
}

// The code point that starts well-formed UTF-8 text at i, and where the next
// starts; -1 when there is none.
int64_t nextCodePoint(std::string_view t, size_t &i)
{
    if (i >= t.size())
        return -1;
    const auto b = uint8_t(t[i]);
    const int n = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
    if (n == 0 || i + size_t(n) > t.size())
        return -1;
    int64_t c = n == 1 ? b : n == 2 ? (b & 0x1F) : n == 3 ? (b & 0x0F) : (b & 0x07);
    for (int k = 1; k < n; ++k) {
        const auto x = uint8_t(t[i + size_t(k)]);
        if ((x >> 6) != 2)
            return -1;
        c = (c << 6) | (x & 0x3F);
    }
    static constexpr int64_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
    if (c < kLeast[n] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        return -1;
    i += size_t(n);
    return c;
}

bool isUtf8(std::string_view t)
{
    for (size_t i = 0; i < t.size();) {
        if (uint8_t(t[i]) < 0x80)
            ++i;
        else if (nextCodePoint(t, i) < 0)
            return false;
    }
    return true;
}

bool isSelectorAt(std::string_view t, size_t &at)
{
    const int64_t c = nextCodePoint(t, at);
    return c >= 0 && IsSelector(char32_t(c));
}

// Whether a row's texts have the forms of the table's rows: the glyph is
// the code point of ucs, alone or with one variation selector.
bool rowInForm(std::string_view mjcode, std::string_view ucs, std::string_view font)
{
    const int64_t code = codeOfUcs(ucs);
    if (!isMJcode(mjcode) || code < 0)
        return false;
    size_t at = 0;
    if (nextCodePoint(font, at) != code)
        return false;
    return at == font.size() || (isSelectorAt(font, at) && at == font.size());
}

QString textOf(std::string_view t) { return QString::fromUtf8(t.data(), qsizetype(t.size())); }

// The pack's first rows that are compared with the table's: what the first
// screen shows and more.
constexpr size_t kRowsComparedWithTable = 256;
}

namespace {
// The pack's size and row count are what they can be: the count bounded by
// the size, the size by the largest pack read. Empty when they are.
QString packBoundsProblem(qint64 size, std::string_view head)
{
    if (size > qint64(RecordList::kMaxPackBytes))
        return QStringLiteral("larger than %1 bytes").arg(RecordList::kMaxPackBytes);
    if (size < 4 || head.size() < 4)
        return QStringLiteral("%1 bytes, shorter than its row count").arg(size);
    const size_t n = littleEndian32(head, 0);
    // Each row takes at least its three length bytes.
    if (n > (size_t(size) - 4) / 3)
        return QStringLiteral("a count of %1 rows in %2 bytes").arg(n).arg(size);
    return {};
}
}

QString RecordList::checkRows(Database &database, const Snapshot &out, size_t count, size_t compared)
{
    for (size_t i = 0; i < out.rows.size(); ++i)
        if (!rowInForm(out.view(i, Snapshot::MJcode), out.view(i, Snapshot::Ucs), out.view(i, Snapshot::Font)))
            return QStringLiteral("row %1 is not a record (%2 %3)")
                .arg(i)
                .arg(textOf(out.view(i, Snapshot::MJcode)).left(40), textOf(out.view(i, Snapshot::Ucs)).left(40));
    try {
        Statement rows(database, "select count(*) from mj");
        const qint64 inTable = rows.next() ? rows.integer(0) : -1;
        if (inTable != qint64(count))
            return QStringLiteral("%1 rows, the table %2").arg(count).arg(inTable);
        Statement first(database, "select MJcode, ucs, font from mj order by ucsnum, ivs limit :Val1");
        compared = std::min(compared, out.rows.size());
        first.bind("Val1", qint64(compared));
        for (size_t i = 0; i < compared && first.next(); ++i) {
            constexpr std::pair<Snapshot::Field, const char *> kCompared[] = {
                {Snapshot::MJcode, "MJcode"}, {Snapshot::Ucs, "ucs"}, {Snapshot::Font, "font"}};
            for (int k = 0; k < 3; ++k)
                if (const auto [field, name] = kCompared[k]; first.utf8(k) != out.view(i, field))
                    // The column that differs, so that a changed glyph is told from a moved row.
                    return QStringLiteral("row %1 (%2): its %3 is %4, the table's %5")
                        .arg(i)
                        .arg(textOf(out.view(i, Snapshot::MJcode)).left(40), QLatin1String(name),
                             textOf(out.view(i, field)).left(40), first.text(k).left(40));
        }
    } catch (const DbError &e) {
        return QStringLiteral("cannot be compared with the table (%1)").arg(e.message());
    }
    return {};
}

QString RecordList::readPack(Database &database, Snapshot &out)
{
    out.arena.clear();
    out.rows.clear();
    out.all = 0;
    out.whole = false;
    std::string pack;
    qint64 size = 0;
    try {
        // The pack's row 0 ("ord" is its rowid); never more than the bound,
        // whatever size the file gives it.
        pack = database.blobPart("recordpack", "rows", 0, 0, qint64(kMaxPackBytes) + 1, &size);
    } catch (const DbError &e) {
        return QStringLiteral("cannot be read (%1)").arg(e.message());
    }
    if (QString problem = packBoundsProblem(size, pack); !problem.isEmpty())
        return problem;
    const size_t n = littleEndian32(pack, 0);
    const size_t bytes = pack.size();
    const size_t end = decode(std::move(pack), n, out);
    auto refuse = [&out](const QString &why) {
        out.arena.clear();
        out.arena.shrink_to_fit();
        out.rows.clear();
        out.rows.shrink_to_fit();
        return why;
    };
    if (out.rows.size() != n || end != bytes)
        return refuse(QStringLiteral("its rows do not add up to its count (%1 of %2 rows, %3 of %4 bytes)")
                          .arg(out.rows.size()).arg(n).arg(end).arg(bytes));
    if (QString problem = checkRows(database, out, n, kRowsComparedWithTable); !problem.isEmpty())
        return refuse(problem);
    out.all = n;
    return {};
}

QString RecordList::readPackStart(Database &database, size_t wanted, Snapshot &out)
{
    out.arena.clear();
    out.rows.clear();
    out.all = 0;
    out.whole = false;
    std::string head;
    qint64 size = 0;
    try {
        // A screen of rows is a few kilobytes; the rest waits for the
        // loading thread, which checks the whole pack before it is used.
        head = database.blobPart("recordpack", "rows", 0, 0, qint64(4 + wanted * 64), &size);
        if (QString problem = packBoundsProblem(size, head); !problem.isEmpty())
            return problem;
        const size_t n = littleEndian32(head, 0);
        wanted = std::min(wanted, n);
        decode(std::move(head), wanted, out);
        if (out.rows.size() < wanted && qint64(out.arena.size()) < size) // unusually long rows
            decode(database.blobPart("recordpack", "rows", 0, 0, size), wanted, out);
        if (out.rows.size() < wanted)
            return QStringLiteral("its rows do not add up to its count (%1 of %2 rows)").arg(out.rows.size()).arg(n);
        // Only the rows held are shown before the rest is read: each of
        // them is compared with the table.
        if (QString problem = checkRows(database, out, n, out.rows.size()); !problem.isEmpty())
            return problem;
        out.all = n;
    } catch (const DbError &e) {
        return QStringLiteral("cannot be read (%1)").arg(e.message());
    }
    return {};
}

void RecordList::refusePack(Database &database, const QString &problem)
{
    // Once per connection: the table's rows serve from here on.
    // Not through a logging category: this may run before the application
    // exists, and a category's first use there would make this thread Qt's main one.
    qWarning().noquote() << QStringLiteral("glyvant: the packed record list of %1 is not used: %2; the table's rows are read instead")
                                .arg(database.path(), problem);
    database.refuseRecordPack();
}

bool RecordList::unpack(Database &database, Snapshot &out)
{
    const QString problem = readPack(database, out);
    if (problem.isEmpty())
        return true;
    refusePack(database, problem);
    out.arena.clear();
    out.rows.clear();
    out.all = 0;
    return false;
}

std::optional<RecordList::Snapshot> RecordList::loadFirst(Database &database, RecordOrder order, int wanted)
{
    if (order != RecordOrder::CodePoint || !database.hasRecordPack() || wanted < 0)
        return std::nullopt;
    Snapshot s;
    s.order = order;
    const QString problem = readPackStart(database, size_t(wanted), s);
    if (!problem.isEmpty()) {
        refusePack(database, problem);
        return std::nullopt;
    }
    return s;
}

void RecordList::fill(Database &database, Snapshot &out)
{
    // The builder packs the start-up order's rows: one read instead of a
    // step per row. A pack that is not the table's is read from the table.
    if (out.order == RecordOrder::CodePoint && database.hasRecordPack() && unpack(database, out)) {
        out.indexAll();
        return;
    }
    // Straight from SQLite: only three columns are needed to show and locate.
    Statement st(database, orderSql(out.order));
    const int cm = st.column("MJcode"), cu = st.column("ucs"), cf = st.column("font");
    if (cm < 0 || cu < 0 || cf < 0)
        throw DbError(QStringLiteral("レコード一覧に必要な列 (MJcode, ucs, font) がありません．"));
    out.arena.reserve(size_t(3) << 20);
    out.rows.reserve(65536);
    // A row that cannot be held is left out and named; the others are read.
    qint64 tooLong = 0;
    QString firstTooLong;
    try {
        std::string fixed[3];
        while (st.next()) {
            std::string_view t[3] = {st.utf8(cm), st.utf8(cu), st.utf8(cf)};
            // A text that is not UTF-8 is held as it reads (U+FFFD for what
            // cannot be read): what row() shows is what find() finds.
            for (int k = 0; k < 3; ++k)
                if (!isUtf8(t[k])) {
                    const QByteArray readable = textOf(t[k]).toUtf8();
                    fixed[k].assign(readable.constData(), size_t(readable.size()));
                    t[k] = fixed[k];
                }
            if (std::any_of(std::begin(t), std::end(t), [](std::string_view x) { return x.size() > 255; })) {
                if (tooLong++ == 0)
                    firstTooLong = textOf(t[0].substr(0, 40));
                continue;
            }
            if (out.arena.size() > UINT32_MAX - 3 * 256) {
                out.unread = QStringLiteral("レコード一覧が大きすぎます．%1 件目までを表示します．").arg(out.rows.size());
                break;
            }
            out.rows.push_back(uint32_t(out.arena.size()));
            for (const std::string_view x : t)
                out.arena.push_back(char(x.size()));
            for (const std::string_view x : t)
                out.arena.append(x);
        }
    } catch (const DbError &e) {
        out.unread = QStringLiteral("%1 件目より後のレコードを読めませんでした (%2)．").arg(out.rows.size()).arg(e.message());
    }
    if (tooLong > 0) {
        const QString skipped =
            QStringLiteral("値が長すぎる (255 バイトを超える) レコード %1 件を一覧から除きました (MJ コード %2 など)．")
                .arg(tooLong)
                .arg(firstTooLong.isEmpty() ? QStringLiteral("なし") : firstTooLong);
        out.unread = out.unread.isEmpty() ? skipped : skipped + QLatin1Char('\n') + out.unread;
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
    if (!data.unread.isEmpty())
        QMetaObject::invokeMethod(this, [this, message = data.unread] { emit restFailed(message); }, Qt::QueuedConnection);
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
    if (failure.isEmpty())
        failure = full.unread;
    const bool same = failure.isEmpty() && full.total() == data.total();
    // Rows read from the table after a failure may be fewer than those
    // held: then what is held is all there is.
    if (full.complete() && (failure.isEmpty() || full.rows.size() >= data.rows.size())) {
        data = std::move(full);
    } else {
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

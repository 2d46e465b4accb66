// Changed values in the tables the program reads: any value of any type in
// any column gives answers or errors as values, never a crash or an
// allocation sized by a value; every row of the record list, in either
// order, is found again by find().
#include "addressdata.h"
#include "characterdata.h"
#include "collect.h"
#include "copytext.h"
#include "fuzzcheck.h"
#include "fuzzdb.h"
#include "recordlist.h"
#include "search.h"
#include "searchkey.h"

#include <QCoreApplication>
#include <QStringList>
#include <vector>

namespace {
struct Table {
    QByteArray name;
    std::vector<QByteArray> columns;
};

const QString &base()
{
    static const QString path = fuzzdb::base({"schema.sql", "browse.sql", "search.sql", "addresses.sql"});
    return path;
}

const std::vector<Table> &tables()
{
    static const std::vector<Table> all = [] {
        std::vector<Table> out;
        sqlite3 *db = nullptr;
        sqlite3_open_v2(QFile::encodeName(base()).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt *st = nullptr;
        sqlite3_prepare_v2(db, "select name from sqlite_master where type='table' order by name", -1, &st, nullptr);
        while (sqlite3_step(st) == SQLITE_ROW)
            out.push_back({reinterpret_cast<const char *>(sqlite3_column_text(st, 0)), {}});
        sqlite3_finalize(st);
        for (Table &t : out) {
            sqlite3_prepare_v2(db, ("select name from pragma_table_info('" + t.name + "')").constData(), -1, &st, nullptr);
            while (sqlite3_step(st) == SQLITE_ROW)
                t.columns.emplace_back(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
            sqlite3_finalize(st);
        }
        sqlite3_close(db);
        return out;
    }();
    return all;
}

// One changed value: the value of row r of a column replaced (every row
// that holds the same value, so tables without a rowid change too).
// Constraints that refuse it leave the table as it was.
void change(sqlite3 *db, const Table &t, const QByteArray &column, int row, int kind, const QByteArray &value,
            QStringList &texts)
{
    const QByteArray col = '"' + column + '"';
    const QByteArray sql = "update \"" + t.name + "\" set " + col + "=?1 where " + col + " is (select " + col + " from \""
                           + t.name + "\" limit 1 offset ?2)";
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr) != SQLITE_OK)
        return;
    switch (kind % 5) {
    case 0:
        sqlite3_bind_text(st, 1, value.constData(), int(value.size()), SQLITE_TRANSIENT);
        texts << QString::fromUtf8(value);
        break;
    case 1: {
        qint64 n = 0;
        for (int i = 0; i < value.size() && i < 8; ++i)
            n |= qint64(uint8_t(value[i])) << (8 * i);
        sqlite3_bind_int64(st, 1, n);
        break;
    }
    case 2:
        sqlite3_bind_null(st, 1);
        break;
    case 3:
        sqlite3_bind_blob(st, 1, value.constData(), int(value.size()), SQLITE_TRANSIENT);
        break;
    default: {
        double d = 0;
        std::memcpy(&d, value.leftJustified(8, '\0').constData(), sizeof d);
        sqlite3_bind_double(st, 1, d);
    }
    }
    sqlite3_bind_int(st, 2, row);
    (void)sqlite3_step(st);
    sqlite3_finalize(st);
}

// Every row of the list is found again where find() says.
void checkFound(const RecordList &list)
{
    for (int i = 0; i < list.count(); ++i) {
        const RecordList::Row r = list.row(i);
        const int byCode = list.find(RecordList::Column::MJcode, r.mjcode);
        Check(byCode >= 0 && byCode <= i && list.row(byCode).mjcode == r.mjcode, "every row is found again by MJ code");
        const int byUcs = list.find(RecordList::Column::Ucs, r.ucs);
        Check(byUcs >= 0 && byUcs <= i && list.row(byUcs).ucs == r.ucs, "every row is found again by code point");
    }
}

template<typename F>
void answered(F &&ask)
{
    try {
        ask();
    } catch (const DbError &) {
    }
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static int argc = 1;
    static char name[] = "fuzz_tables";
    static char *argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    const std::vector<Table> &all = tables();
    const QString path = fuzzdb::copy(base());
    // One key of each kind the search tells apart, and every text the input wrote.
    QStringList keys{QStringLiteral("9089"), QStringLiteral("MJ028000"), QStringLiteral("18"), QStringLiteral("木"),
                     QStringLiteral("ガク"), QStringLiteral("0"), QStringLiteral("木可"), QStringLiteral("J+9089"),
                     QStringLiteral("%")};
    {
        sqlite3 *db = nullptr;
        sqlite3_open(QFile::encodeName(path).constData(), &db);
        // Edits of five bytes and a value: table, row, column, kind, length.
        for (size_t at = 0; at + 5 <= size;) {
            const Table &t = all[data[at] % all.size()];
            const QByteArray &column = t.columns[data[at + 2] % t.columns.size()];
            const int row = data[at + 1] % 32, kind = data[at + 3];
            const size_t len = std::min<size_t>(data[at + 4], size - at - 5);
            const QByteArray value(reinterpret_cast<const char *>(data + at + 5), qsizetype(len));
            change(db, t, column, row, kind, value, keys);
            at += 5 + len;
        }
        sqlite3_close(db);
    }

    CharacterData chars;
    answered([&] { chars.open(path); });
    if (!chars.isOpen())
        return 0;
    for (const RecordOrder order : {RecordOrder::StrokesAndRadical, RecordOrder::CodePoint}) {
        RecordList records(&chars.database());
        answered([&] { records.open(order); });
        checkFound(records);
        if (order != RecordOrder::CodePoint)
            continue;
        for (const QString &key : keys) {
            const QString text = NormalizeSearchText(key);
            if (text.isEmpty())
                continue;
            for (const Qt::KeyboardModifiers held : {Qt::KeyboardModifiers(), Qt::KeyboardModifiers(Qt::ShiftModifier),
                                                     Qt::KeyboardModifiers(Qt::ControlModifier),
                                                     Qt::ControlModifier | Qt::ShiftModifier})
                answered([&] { (void)Search(ParseSearchKey(text), held, chars, records); });
            answered([&] { (void)HentaiganaList(text, chars, records); });
        }
        for (int i = 0; i < records.count(); ++i) {
            const RecordList::Row r = records.row(i);
            answered([&] { (void)FamilyOf(r, chars); });
            answered([&] { (void)glyphInfo(chars.database(), r.mjcode); });
            answered([&] {
                const QString first = r.font.left(r.font.size() > 1 && r.font.at(0).isHighSurrogate() ? 2 : 1);
                (void)VariantEntries(CollectVariants(first, [&](const QString &c) { return chars.variantsOf(c); }));
            });
        }
    }
    QCoreApplication::processEvents(); // what the lists said meanwhile
    return 0;
}

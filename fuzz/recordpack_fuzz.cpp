// The record pack: any blob in its place gives the table's rows, in the
// table's order, every one found again; never a count or an allocation that
// the blob alone decides.
#include "database.h"
#include "fuzzcheck.h"
#include "fuzzdb.h"
#include "recordlist.h"

#include <QCoreApplication>
#include <vector>

namespace {
struct Row {
    QString mjcode, ucs, font;
};
const QString &base()
{
    static const QString path = fuzzdb::base(
        {"schema.sql", "browse.sql"},
        "create table recordpack (ord integer primary key, rows blob not null); pragma user_version=3;");
    return path;
}
const std::vector<Row> &tableRows()
{
    static const std::vector<Row> rows = [] {
        Database db;
        db.open(base());
        Statement st(db, "select MJcode, ucs, font from mj order by ucsnum, ivs");
        std::vector<Row> out;
        while (st.next())
            out.push_back({st.text(0), st.text(1), st.text(2)});
        return out;
    }();
    return rows;
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static int argc = 1;
    static char name[] = "fuzz_recordpack";
    static char *argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    const std::vector<Row> &table = tableRows();
    // The first byte: how many rows the window asks for first.
    const int wanted = size > 0 ? data[0] % 16 : 0;
    // The table stays; only the pack's value is replaced.
    static const QString path = fuzzdb::copy(base());
    {
        sqlite3 *raw = nullptr;
        sqlite3_open(QFile::encodeName(path).constData(), &raw);
        sqlite3_stmt *ins = nullptr;
        sqlite3_prepare_v2(raw, "insert or replace into recordpack values (0, ?)", -1, &ins, nullptr);
        // An empty blob, not NULL, when the input has no more bytes.
        sqlite3_bind_blob(ins, 1, size > 1 ? static_cast<const void *>(data + 1) : "", int(size > 1 ? size - 1 : 0),
                          SQLITE_STATIC);
        Check(sqlite3_step(ins) == SQLITE_DONE, "the blob is stored");
        sqlite3_finalize(ins);
        sqlite3_close(raw);
    }
    Database db;
    db.open(path);
    RecordList list(&db);
    if (auto first = RecordList::loadFirst(db, RecordOrder::CodePoint, wanted)) {
        Check(first->total() == table.size(), "a pack used holds the table's count");
        list.open(std::move(*first));
    } else {
        list.open(RecordOrder::CodePoint);
    }
    Check(list.count() == int(table.size()), "the list holds the table's count");
    for (int i = 0; i < list.count(); ++i) {
        const RecordList::Row r = list.row(i);
        Check(r.mjcode == table[size_t(i)].mjcode && r.ucs == table[size_t(i)].ucs && r.font == table[size_t(i)].font,
              "every row is the table's");
        const int byCode = list.find(RecordList::Column::MJcode, r.mjcode);
        Check(byCode >= 0 && byCode <= i && list.row(byCode).mjcode == r.mjcode, "every row is found again by MJ code");
        const int byUcs = list.find(RecordList::Column::Ucs, r.ucs);
        Check(byUcs >= 0 && byUcs <= i && list.row(byUcs).ucs == r.ucs, "every row is found again by code point");
    }
    QCoreApplication::processEvents(); // what the list said meanwhile
    return 0;
}

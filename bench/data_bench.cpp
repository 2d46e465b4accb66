// Opening the default database, loading the record list, locating in it.
#include "database.h"
#include "recordlist.h"

#include <benchmark/benchmark.h>

// Three timings share one database path that is fixed at compile time. The two opening ones build
// a fresh Database and RecordList in every iteration, so their figures include tearing both down
// again. The locating one opens and loads once before its loop, so only the look-up is timed.
static const QString kDb = QStringLiteral(GLYVANT_FULL_DB);

static void BM_OpenAndLoadRecordList(benchmark::State &state)
{
    for (auto _ : state) {
        Database db;
        db.open(kDb);
        RecordList list(&db);
        list.open(RecordOrder::CodePoint);
        benchmark::DoNotOptimize(list.count());
    }
}
BENCHMARK(BM_OpenAndLoadRecordList)->Unit(benchmark::kMillisecond);

// What the window reads before it shows: the count and a screen full.
static void BM_OpenAndLoadFirstRecords(benchmark::State &state)
{
    for (auto _ : state) {
        Database db;
        db.open(kDb);
        RecordList list(&db);
        // The result may be empty. The whole list is then loaded as in the benchmark above, and
        // that iteration measures a full load.
        if (auto first = RecordList::loadFirst(db, RecordOrder::CodePoint, 128))
            list.open(std::move(*first));
        else
            list.open(RecordOrder::CodePoint);
        benchmark::DoNotOptimize(list.count());
    }
}
BENCHMARK(BM_OpenAndLoadFirstRecords)->Unit(benchmark::kMillisecond);

static void BM_Locate(benchmark::State &state, RecordList::Column column, const char *value)
{
    Database db;
    db.open(kDb);
    // The list is given the address of db, so db is declared first and outlives it.
    RecordList list(&db);
    list.open(RecordOrder::CodePoint);
    const QString v = QString::fromUtf8(value);
    for (auto _ : state)
        benchmark::DoNotOptimize(list.locate(column, v));
}
BENCHMARK_CAPTURE(BM_Locate, MJcode, RecordList::Column::MJcode, "MJ058000")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Locate, ucs, RecordList::Column::Ucs, "U+9089")->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();

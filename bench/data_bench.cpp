// Opening the default database, loading the record list, locating in it.
#include "database.h"
#include "recordlist.h"

#include <benchmark/benchmark.h>

static const QString kDb = QStringLiteral(GLYVANT_FULL_DB);
static const QString kOrder = QStringLiteral("select * from mj order by ucsnum, ivs ");

static void BM_OpenAndLoadRecordList(benchmark::State &state)
{
    for (auto _ : state) {
        Database db;
        db.open(kDb);
        RecordList list(&db);
        list.setSql(kOrder);
        list.open();
        benchmark::DoNotOptimize(list.count());
    }
}
BENCHMARK(BM_OpenAndLoadRecordList)->Unit(benchmark::kMillisecond);

static void BM_Locate(benchmark::State &state, const char *column, const char *value)
{
    Database db;
    db.open(kDb);
    RecordList list(&db);
    list.setSql(kOrder);
    list.open();
    const QString c = QString::fromLatin1(column), v = QString::fromUtf8(value);
    for (auto _ : state)
        benchmark::DoNotOptimize(list.Locate(c, v));
}
BENCHMARK_CAPTURE(BM_Locate, MJcode, "MJcode", "MJ058000")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Locate, ucs, "ucs", "U+9089")->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();

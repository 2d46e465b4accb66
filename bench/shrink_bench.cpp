// Reducing 10 MB texts of mixed scripts with the MJ shrink map of the
// default database. Mixed: a register-like text of ASCII, kana, common kanji,
// Hangul, Cyrillic and emoji in which one character in about twenty is an MJ
// glyph's own text (many with a selector). Glyphs: the worst case, nearly
// every character an MJ glyph's text, each one reported.
#include "database.h"
#include "shrinkmap.h"
#include "shrinktext.h"

#include <QString>
#include <benchmark/benchmark.h>

namespace {
const QString kDb = QStringLiteral(GLYVANT_FULL_DB);

struct Input {
    ShrinkIndex index;
    std::string glyphs, mixed;
};

const Input &input()
{
    static const Input in = [] {
        Input i;
        Database db;
        db.open(kDb);
        i.index = loadShrinkIndex(db);
        std::string glyphs;
        Statement st(db, "select font from mj order by ucsnum, ivs");
        while (st.next())
            glyphs += std::string(st.utf8(0)) + ' ';
        const std::string other = "The quick brown fox, 123. かなカナ。한국어 текст 😀\xEF\xB8\x8F\n";
        // pieces of the glyph list cut at its spaces
        size_t g = 0;
        while (i.glyphs.size() < 10 * 1024 * 1024) {
            size_t end = glyphs.find(' ', std::min(g + 400, glyphs.size() - 1));
            if (end == std::string::npos)
                end = glyphs.size();
            i.glyphs.append(glyphs, g, end - g);
            g = end + 1 >= glyphs.size() ? 0 : end + 1;
            i.glyphs += other;
        }
        const std::string before = "東京都千代田区霞が関一丁目の山田太郎様、申請書を受理しました。Request 42 OK; ",
                          after = "ありがとうございます。서울 Москва 😀\n";
        g = 0;
        while (i.mixed.size() < 10 * 1024 * 1024) {
            size_t end = glyphs.find(' ', g);
            if (end == std::string::npos)
                end = glyphs.size();
            i.mixed += before;
            i.mixed.append(glyphs, g, end - g);
            i.mixed += after;
            g = end + 1 >= glyphs.size() ? 0 : end + 1;
        }
        return i;
    }();
    return in;
}

enum class Text { Mixed, Glyphs };

void ReduceTenMegabytes(benchmark::State &state, Text which, TargetKind kind)
{
    const Input &in = input();
    const std::string &text = which == Text::Mixed ? in.mixed : in.glyphs;
    const TargetSet set(kind);
    const auto tables = DefaultShrinkTables();
    size_t rows = 0;
    for (auto _ : state) {
        auto r = ShrinkText(text, in.index, set, tables);
        rows = std::get<ShrinkResult>(r).rows.size();
        benchmark::DoNotOptimize(r);
    }
    state.counters["report_rows"] = double(rows);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK_CAPTURE(ReduceTenMegabytes, mixed_x0208, Text::Mixed, TargetKind::X0208)
    ->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK_CAPTURE(ReduceTenMegabytes, mixed_x0213, Text::Mixed, TargetKind::X0213)
    ->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK_CAPTURE(ReduceTenMegabytes, mixed_ucs, Text::Mixed, TargetKind::Ucs)
    ->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK_CAPTURE(ReduceTenMegabytes, glyphs_x0208, Text::Glyphs, TargetKind::X0208)
    ->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK_CAPTURE(ReduceTenMegabytes, glyphs_ucs, Text::Glyphs, TargetKind::Ucs)
    ->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// What the command line does before it converts: the map and the JIS set.
void LoadMapAndSet(benchmark::State &state)
{
    for (auto _ : state) {
        Database db;
        db.open(kDb);
        benchmark::DoNotOptimize(loadShrinkIndex(db));
        benchmark::DoNotOptimize(TargetSet(TargetKind::X0213));
    }
}
BENCHMARK(LoadMapAndSet)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
} // namespace

BENCHMARK_MAIN();

// Every search kind, the refills and the lists on the full default database,
// from the start of the handler to the title being set (offscreen).
#include "addresssearch.h"
#include "componentpalette.h"
#include "componentpalettewindow.h"
#include "mainwindow.h"
#include "plainplatform.h"
#include "searchkey.h"
#include "variantwindow.h"
#include "widgets.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {
struct App {
    App()
    {
        static int argc = 1;
        static char name[] = "bench";
        static char *argv[] = {name, nullptr};
        qputenv("QT_QPA_PLATFORM", "offscreen");
        app = new QApplication(argc, argv);
    }
    QApplication *app;
};

// The plain platform with the keys a benchmark holds.
struct BenchPlatform : PlainPlatform {
    Qt::KeyboardModifiers held;
    Qt::KeyboardModifiers heldModifiers() const override { return held; }
};

struct Window {
    Window()
    {
        MainWindowOptions o;
        o.databasePath = QStringLiteral(GLYVANT_FULL_DB);
        o.settingsFiles.write = dir.filePath(QStringLiteral("glyvant.ini"));
        o.platform = &platform;
        o.showErrors = false;
        form = std::make_unique<MainWindow>(o);
        form->setVariantWindow(&variants);
    }
    QTemporaryDir dir;
    BenchPlatform platform;
    VariantWindow variants{platform};
    std::unique_ptr<MainWindow> form;
    QLineEdit *searchBox() const { return form->findChild<QLineEdit *>(QStringLiteral("searchBox")); }
};

Window &window()
{
    static App app; // before any widget
    static Window w;
    return w;
}

void search(benchmark::State &state, const char *text, Qt::KeyboardModifiers held)
{
    Window &w = window();
    w.platform.held = held;
    const QString t = QString::fromUtf8(text);
    for (auto _ : state) {
        w.searchBox()->setText(t);
        w.form->runSearch(SearchTrigger::SearchButton);
    }
    state.counters["listed"] = double(w.form->glyphs().size());
    w.platform.held = {};
}
const Qt::KeyboardModifiers None{}, Shift = Qt::ShiftModifier, Ctrl = Qt::ControlModifier;
}

BENCHMARK_CAPTURE(search, code_point, "9089", None)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(search, u_plus_code, "U+9089", None)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(search, mj_code, "MJ028461", None)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(search, glyph_with_selector, "邉\U000E0110", None)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(search, stroke_count_12, "12", None)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(search, reading, "まなぶ", None)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(search, radical_records_ctrl, "木", Ctrl)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(search, radical_and_strokes_ctrl, "木4", Ctrl)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(search, reading_or_radical_ctrl, "き", Ctrl)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(search, radical_forms_shift, "水", Shift)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(search, every_radical_shift_0, "0", Shift)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(search, radical_by_name_shift, "さ", Shift)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(search, nothing_found, "ないよみ", None)->Unit(benchmark::kMillisecond);
// Through the search handler, where the first interpretation finds nothing:
// the reading in the other kana script, then the other addresses of a glyph.
BENCHMARK_CAPTURE(search, reading_other_script, "マナブ", None)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(search, reading_or_radical_other_script_ctrl, "キ", Ctrl)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(search, radical_by_name_other_script_shift, "サ", Shift)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(search, fallback_koseki_445000, "445000", None)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(search, fallback_toki_00445000, "00445000", None)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(search, fallback_juki_J9089, "J+9089", None)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(search, fallback_jis_x0213_1_78_21, "1-78-21", None)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(search, fallback_daikanwa_named_7594, "大漢和 7594", None)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(search, fallback_compatibility_U_FA67, "U+FA67", None)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(search, fallback_standardized_variant, "逸\xEF\xB8\x81", None)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(search, fallback_components_tree_inch, "木寸", None)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(search, fallback_components_mouth_mouth, "口口", None)->Unit(benchmark::kMillisecond);

// Many components at once, through the handler: the 63 parts that most
// characters hold, and 32,767 distinct ideographs (the most the search box
// takes). Each ends in "nothing found" without one look-up per part beyond
// the few that empty the candidates.
static QString mostFrequentParts()
{
    return QStringLiteral("一丨丿丶十乙口囗人亅卜𠆢二冂日土木乁八㇀亠丷𠄠火儿下目丅艸冖刀上小水凵又田㇇丆月厂䒑肉大厶中𬺰才𡭔心玉冫卄工龶宀幺彐𠂉貝虫止𰀁");
}
static QString distinctIdeographs(int count)
{
    QString t;
    int n = 0;
    auto add = [&](char32_t from, char32_t to) {
        for (char32_t c = from; c <= to && n < count; ++c, ++n)
            t += QString::fromUcs4(&c, 1);
    };
    add(0x4E00, 0x9FFF);
    add(0x3400, 0x4DBF);
    add(0x20000, 0x2A6DF);
    return t;
}
static void searchFor(benchmark::State &state, QString (*make)())
{
    Window &w = window();
    const QString t = make();
    for (auto _ : state) {
        w.searchBox()->setText(t);
        w.form->runSearch(SearchTrigger::SearchButton);
    }
    state.counters["listed"] = double(w.form->glyphs().size());
}
BENCHMARK_CAPTURE(searchFor, components_63_most_frequent, mostFrequentParts)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(searchFor, components_32767_ideographs, [] { return distinctIdeographs(32767); })
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(search, components_full_form_water_can, "水可", None)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(search, components_every_description_tree3, "木木木", None)->Unit(benchmark::kMillisecond);

// Names that nothing else finds: the family of each character in turn,
// after every other address came up empty.
BENCHMARK_CAPTURE(search, name_watanabe, "渡邉", None)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(search, name_takahashi, "髙橋", None)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(search, name_saito, "齋藤", None)->Unit(benchmark::kMillisecond);
// A reading found in both kana scripts: the list of the typed one and the
// count of the other (ほう 2, ホウ 1,045; そう 15, ソウ 1,732).
BENCHMARK_CAPTURE(search, reading_hou_with_other_script_count, "ほう", None)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(search, reading_sou_with_other_script_count, "そう", None)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(search, reading_ki_ctrl_with_other_script_count, "き", Ctrl)->Unit(benchmark::kMillisecond);

// What the count of the other script adds: the reading statement it runs.
static void otherScriptCount(benchmark::State &state, const char *reading)
{
    static CharacterData data;
    if (!data.database().isOpen())
        data.open(QStringLiteral(GLYVANT_FULL_DB));
    const QString r = QString::fromUtf8(reading);
    size_t n = 0;
    for (auto _ : state) {
        n = data.recordsWithReading(r).size();
        benchmark::DoNotOptimize(n);
    }
    state.counters["listed"] = double(n);
}
BENCHMARK_CAPTURE(otherScriptCount, hou, "ホウ")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(otherScriptCount, sou, "ソウ")->Unit(benchmark::kMillisecond);

static void hentaigana(benchmark::State &state, const char *text)
{
    Window &w = window();
    const QString t = QString::fromUtf8(text);
    for (auto _ : state) {
        w.searchBox()->setText(t);
        w.form->listHentaigana();
    }
    state.counters["listed"] = double(w.form->glyphs().size());
}
BENCHMARK_CAPTURE(hentaigana, all, "0")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(hentaigana, of_ka, "か")->Unit(benchmark::kMillisecond);

// One refill in record mode, with its old/new look-up (学 pairs with 學).
static void BM_RefillRecordMode(benchmark::State &state)
{
    Window &w = window();
    for (auto _ : state)
        w.form->recordList().locate(RecordList::Column::Ucs, QStringLiteral("U+5B66"));
    state.counters["listed"] = double(w.form->glyphs().size());
}
BENCHMARK(BM_RefillRecordMode)->Unit(benchmark::kMillisecond);

// A refill in result-list mode of about 1,000 rows: the stroke count 23
// lists 955 records, each with its new-form look-up.
BENCHMARK_CAPTURE(search, refill_result_list_955, "23", None)->Unit(benchmark::kMillisecond);

static void BM_VariantCollection(benchmark::State &state)
{
    Window &w = window();
    w.form->recordList().locate(RecordList::Column::Ucs, QStringLiteral("U+5B66"));
    for (auto _ : state)
        w.form->showVariantsOfCurrentGlyph();
    state.counters["listed"] = double(w.variants.count());
}
BENCHMARK(BM_VariantCollection)->Unit(benchmark::kMillisecond);

// The fallback for other addresses (registry codes, compatibility forms,
// components), as a search runs it after everything else found nothing.
static Database &addressDatabase()
{
    static Database db;
    if (!db.isOpen())
        db.open(QStringLiteral(GLYVANT_FULL_DB));
    return db;
}

static void otherAddress(benchmark::State &state, const char *text)
{
    Database &db = addressDatabase();
    const QString t = NormalizeSearchText(QString::fromUtf8(text));
    qsizetype listed = 0;
    for (auto _ : state) {
        const auto hit = findByOtherAddress(t, db);
        listed = hit ? hit->mjCodes.size() : 0;
        benchmark::DoNotOptimize(listed);
    }
    state.counters["listed"] = double(listed);
}
BENCHMARK_CAPTURE(otherAddress, koseki_445000, "445000")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(otherAddress, toki_00445000, "00445000")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(otherAddress, juki_J9089, "J+9089")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(otherAddress, nyukan_0x5C30, "0x5C30")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(otherAddress, jis_x0213_1_78_21, "1-78-21")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(otherAddress, jis_x0212_16_01, "16-01")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(otherAddress, daikanwa_named_7594, "大漢和 7594")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(otherAddress, koseki_named_001340, "戸籍 001340")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(otherAddress, compatibility_U_FA67, "U+FA67")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(otherAddress, standardized_variant, "逸\xEF\xB8\x81")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(otherAddress, duplicated_ivs, "博\U000E010A")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(otherAddress, components_tree_inch, "木寸")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(otherAddress, components_tree_tree, "木木")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(otherAddress, components_water_can, "氵可")->Unit(benchmark::kMillisecond);
// two of the most frequent parts: the widest intersection
BENCHMARK_CAPTURE(otherAddress, components_mouth_mouth, "口口")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(otherAddress, nothing, "ないよみ")->Unit(benchmark::kMillisecond);

// Nothing found at all: today's search ends empty, the reading statement in
// the other kana script is asked for (the reading index tells that it would
// find nothing, so its scan is left out), and every other address is tried.
static void nothingFoundThroughTheWholeChain(benchmark::State &state, bool askIndexFirst)
{
    Window &w = window();
    Database &db = addressDatabase();
    const QString t = QStringLiteral("ないよみ");
    qint64 found = 0;
    for (auto _ : state) {
        w.searchBox()->setText(t);
        w.form->runSearch(SearchTrigger::SearchButton);
        const QString swapped = swapKanaScript(t);
        found = 0;
        if (!askIndexFirst || readingMayMatch(db, swapped, ReadingScope::Readings)) {
            Statement reading(db, "select * from mj where yomi like :Val1 order by kakusu ");
            reading.bind("Val1", QStringLiteral("%・") + swapped + QStringLiteral("・%"));
            while (reading.next())
                ++found;
        }
        const auto hit = findByOtherAddress(t, db);
        benchmark::DoNotOptimize(hit);
    }
    state.counters["listed"] = double(w.form->glyphs().size() + found);
}
BENCHMARK_CAPTURE(nothingFoundThroughTheWholeChain, reading_index_first, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(nothingFoundThroughTheWholeChain, swapped_reading_scanned, false)->Unit(benchmark::kMillisecond);

// Everything the information about one glyph shows (邉+E010F).
static void BM_GlyphInformation(benchmark::State &state)
{
    Database &db = addressDatabase();
    for (auto _ : state) {
        const auto info = glyphInfo(db, QStringLiteral("MJ026190"));
        benchmark::DoNotOptimize(info);
    }
}
BENCHMARK(BM_GlyphInformation)->Unit(benchmark::kMillisecond);

// The component palette: a pick's narrowing (the characters left and which
// components stay possible), from no picks to the last one.
static ComponentPalette &fullPalette()
{
    static ComponentPalette p;
    if (p.components().empty())
        p.load(addressDatabase());
    return p;
}
static void paletteNarrowing(benchmark::State &state, std::vector<const char *> picks)
{
    ComponentPalette &p = fullPalette();
    std::vector<int> at;
    for (const char *c : picks)
        at.push_back(p.indexOf(QString::fromUtf8(c).toUcs4().front()));
    for (auto _ : state) {
        state.PauseTiming();
        p.clear();
        for (size_t i = 0; i + 1 < at.size(); ++i)
            p.pick(at[i]);
        state.ResumeTiming();
        p.pick(at.back());
    }
    state.counters["left"] = double(p.candidates().size());
    state.counters["components"] = double(p.components().size());
    p.clear();
}
// the first pick of the most held component, and later picks
BENCHMARK_CAPTURE(paletteNarrowing, first_mouth, std::vector<const char *>{"口"})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(paletteNarrowing, first_tree, std::vector<const char *>{"木"})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(paletteNarrowing, second_gold_same, std::vector<const char *>{"金", "同"})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(paletteNarrowing, second_mouth_mouth, std::vector<const char *>{"口", "口"})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(paletteNarrowing, third_tree, std::vector<const char *>{"木", "木", "木"})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(paletteNarrowing, third_person_mouth_ten,
                  std::vector<const char *>{"人", "口", "十"})->Unit(benchmark::kMillisecond);

// A pick as the user sees it: narrowing, the component search and the grid
// filled with what it lists.
static void palettePickShown(benchmark::State &state, std::vector<const char *> picks)
{
    Window &w = window();
    w.form->toggleComponentPalette();
    auto *p = w.form->findChild<ComponentPaletteWindow *>(QStringLiteral("componentPalette"));
    std::vector<int> at;
    for (const char *c : picks)
        at.push_back(p->palette().indexOf(QString::fromUtf8(c).toUcs4().front()));
    for (auto _ : state) {
        state.PauseTiming();
        p->clearPicks();
        for (size_t i = 0; i + 1 < at.size(); ++i)
            p->pick(at[i]);
        state.ResumeTiming();
        p->pick(at.back());
    }
    state.counters["listed"] = double(w.form->glyphs().size());
    p->clearPicks();
    w.form->toggleComponentPalette();
}
BENCHMARK_CAPTURE(palettePickShown, first_mouth, std::vector<const char *>{"口"})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(palettePickShown, second_gold_same, std::vector<const char *>{"金", "同"})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(palettePickShown, third_tree, std::vector<const char *>{"木", "木", "木"})->Unit(benchmark::kMillisecond);

// Opening the palette the first time: the components read, checked against
// the fonts, laid out and shown.
static void BM_PaletteFirstOpening(benchmark::State &state)
{
    Database &db = addressDatabase();
    window(); // the application and its fonts
    for (auto _ : state) {
        ComponentPaletteWindow palette;
        palette.load(db);
        palette.show();
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(palette.palette().components().size());
    }
}
BENCHMARK(BM_PaletteFirstOpening)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();

// The recogniser on hand-drawn characters with the real model, where the
// model is looked for, and the candidate list with the variant table.
#include "backgroundrecognition.h"
#include "candidates.h"
#include "characterdata.h"
#include "drawnstrokes.h"
#include "recognizer.h"
#include "strokeoutline.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <cmath>
#include <limits>
#include <gtest/gtest.h>

namespace {
QStringList Characters(const std::vector<RecognizedCharacter> &found)
{
    QStringList out;
    for (const auto &r : found)
        out << r.character;
    return out;
}

class Recognition : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        const QString model = FindHandwritingModel();
        if (!model.isEmpty())
            recognizer = new HandwritingRecognizer(model);
    }
    static void TearDownTestSuite()
    {
        delete recognizer;
        recognizer = nullptr;
    }
    void SetUp() override
    {
        if (!recognizer)
            GTEST_SKIP() << "handwriting model not installed (tegaki-zinnia-japanese)";
        ASSERT_TRUE(recognizer->isReady()) << recognizer->problem().toStdString();
    }
    static HandwritingRecognizer *recognizer;
};
HandwritingRecognizer *Recognition::recognizer = nullptr;
}

// Each drawn character is among the ten best, on a pad of any size, with its
// strokes fed one at a time as they are drawn.
TEST_F(Recognition, DrawnCharactersAreAmongTheTenBest)
{
    const auto drawn = DrawnCharacters();
    ASSERT_GE(drawn.size(), 4u);
    for (const DrawnCharacter &c : drawn)
        for (const double side : {120.0, 188.0, 400.0}) {
            const auto found = recognizer->recognize(PenPaths(c, side), QSizeF(side, side), 10);
            EXPECT_TRUE(Characters(found).contains(c.character))
                << c.character.toStdString() << " at " << side << " px: " << Characters(found).join(QString()).toStdString();
            EXPECT_LE(found.size(), 10u);
        }
}

TEST_F(Recognition, CandidatesGrowWithEveryStrokeAndComeBestFirst)
{
    for (const DrawnCharacter &c : DrawnCharacters()) {
        std::vector<Stroke> so_far;
        for (const Stroke &s : PenPaths(c, 200)) {
            so_far.push_back(s);
            const auto found = recognizer->recognize(so_far, QSizeF(200, 200), 10);
            ASSERT_FALSE(found.empty()) << c.character.toStdString() << " after " << so_far.size() << " strokes";
            for (size_t i = 1; i < found.size(); ++i)
                EXPECT_GE(found[i - 1].score, found[i].score);
        }
    }
    // 一 and 十 are told apart by the second stroke
    const auto drawn = DrawnCharacters();
    const auto ten = std::find_if(drawn.begin(), drawn.end(), [](const auto &c) { return c.character == QStringLiteral("十"); });
    ASSERT_NE(ten, drawn.end());
    EXPECT_EQ(recognizer->recognize(PenPaths(*ten, 200), QSizeF(200, 200), 1).at(0).character, QStringLiteral("十"));
}

TEST_F(Recognition, NothingDrawnGivesNothing)
{
    EXPECT_TRUE(recognizer->recognize({}, QSizeF(200, 200), 10).empty());
    EXPECT_TRUE(recognizer->recognize({Stroke{}}, QSizeF(200, 200), 10).empty());
    EXPECT_TRUE(recognizer->recognize({Stroke{{10, 10}, {20, 20}}}, QSizeF(), 10).empty());
    EXPECT_TRUE(recognizer->recognize({Stroke{{10, 10}, {20, 20}}}, QSizeF(200, 200), 0).empty());
}

TEST_F(Recognition, TheModelKnowsTheCommonFormsOnly)
{
    EXPECT_GT(recognizer->characterCount(), 6000);
    for (const char *c : {"高", "辺", "邊", "國", "あ"})
        EXPECT_TRUE(recognizer->knows(QString::fromUtf8(c))) << c;
    for (const char *c : {"髙", "𠮷", "x"})
        EXPECT_FALSE(recognizer->knows(QString::fromUtf8(c))) << c;
}

// The variants the model does not know follow the model's candidates; from
// the variant table of the real database.
TEST_F(Recognition, DrawnCharacterOffersTheVariantsTheModelLacks)
{
    const QString db = FullDatabasePath();
    if (db.isEmpty())
        GTEST_SKIP() << "default database not built";
    CharacterData data;
    data.open(db);
    const auto drawn = DrawnCharacters();
    const auto high = std::find_if(drawn.begin(), drawn.end(), [](const auto &c) { return c.character == QStringLiteral("高"); });
    ASSERT_NE(high, drawn.end());
    const auto found = recognizer->recognize(PenPaths(*high, 200), QSizeF(200, 200), 10);
    ASSERT_FALSE(found.empty());
    ASSERT_EQ(found.front().character, QStringLiteral("高"));
    const auto listed = PadCandidates(
        found, [&](const QString &c) { return data.variantsOf(c); }, [&](const QString &c) { return recognizer->knows(c); }, 3, 8);
    const auto taka = std::find_if(listed.begin(), listed.end(), [](const auto &c) { return c.character == QStringLiteral("髙"); });
    ASSERT_NE(taka, listed.end());
    EXPECT_EQ(taka->source, PadCandidate::Source::Variant);
    EXPECT_EQ(taka->variantOf, QStringLiteral("高"));
    // the model's own answer first, in its order
    for (size_t i = 0; i < found.size(); ++i) {
        EXPECT_EQ(listed[i].character, found[i].character);
        EXPECT_EQ(listed[i].source, PadCandidate::Source::Model);
    }
}

// ---- recognition on a thread of its own ----

namespace {
void EventLoop()
{
    static int argc = 1;
    static char name[] = "unit_handwriting";
    static char *argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
}
// Serves the window's thread until the recognition has no question left.
bool Settled(const BackgroundRecognition &r)
{
    QDeadlineTimer end(30000);
    while (r.waiting() && !end.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    QCoreApplication::processEvents();
    return !r.waiting();
}
}

// Questions asked faster than they are answered: only the latest is
// answered; one forgotten is never answered; one given up neither.
TEST_F(Recognition, OnlyTheLatestQuestionIsEverAnswered)
{
    EventLoop();
    const auto drawn = DrawnCharacters();
    const auto ten = std::find_if(drawn.begin(), drawn.end(), [](const auto &c) { return c.character == QStringLiteral("十"); });
    ASSERT_NE(ten, drawn.end());
    const std::vector<Stroke> both = PenPaths(*ten, 200), first{both.front()};

    BackgroundRecognition background(std::make_unique<HandwritingRecognizer>(FindHandwritingModel()));
    ASSERT_TRUE(background.recognizer().isReady());
    std::vector<QStringList> answers;
    int gaveUp = 0;
    QObject::connect(&background, &BackgroundRecognition::answered,
                     [&answers](const std::vector<RecognizedCharacter> &found) { answers.push_back(Characters(found)); });
    QObject::connect(&background, &BackgroundRecognition::gaveUp, [&gaveUp] { ++gaveUp; });

    for (int round = 0; round < 5; ++round) {
        answers.clear();
        background.ask(first, QSizeF(200, 200), 10);
        background.ask(both, QSizeF(200, 200), 10);
        EXPECT_TRUE(background.waiting());
        ASSERT_TRUE(Settled(background));
        ASSERT_EQ(answers.size(), 1u);
        EXPECT_EQ(answers.front().value(0), QStringLiteral("十"));
    }
    // a question forgotten: no answer, then the next one's
    answers.clear();
    background.ask(both, QSizeF(200, 200), 10);
    background.forget();
    EXPECT_FALSE(background.waiting());
    background.ask(first, QSizeF(200, 200), 10);
    ASSERT_TRUE(Settled(background));
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers.front().value(0), QStringLiteral("一"));
    EXPECT_EQ(gaveUp, 0);

    // no time at all to answer: given up, and the answer that comes is dropped
    BackgroundRecognition hurried(std::make_unique<HandwritingRecognizer>(FindHandwritingModel()), nullptr, 0);
    int hurriedAnswers = 0, hurriedGaveUp = 0;
    QObject::connect(&hurried, &BackgroundRecognition::answered, [&] { ++hurriedAnswers; });
    QObject::connect(&hurried, &BackgroundRecognition::gaveUp, [&] { ++hurriedGaveUp; });
    hurried.ask(std::vector<Stroke>(32, Spiral(2000, 40, 200)), QSizeF(200, 200), 10);
    ASSERT_TRUE(Settled(hurried));
    EXPECT_EQ(hurriedAnswers + hurriedGaveUp, 1);
}

// ---- the list, with a variant table of the test's own ----

namespace {
struct ListCase {
    const char *name;
    std::vector<const char *> recognized;
    int sources, maxVariants;
    std::vector<const char *> expected; // variants marked with a leading '~'
};
void PrintTo(const ListCase &c, std::ostream *os) { *os << c.name; }

class CandidateList : public ::testing::TestWithParam<ListCase> {};
}

TEST_P(CandidateList, ModelFirstThenUnknownVariantsOnce)
{
    const ListCase &c = GetParam();
    std::vector<RecognizedCharacter> found;
    for (const char *r : c.recognized)
        found.push_back({QString::fromUtf8(r), 0});
    const auto variants = [](const QString &ch) {
        if (ch == QStringLiteral("高"))
            return QStringList{"亯", "髙", "高", "𠅠"};
        if (ch == QStringLiteral("国"))
            return QStringList{"國", "囯", "髙"};
        return QStringList{};
    };
    const auto known = [](const QString &ch) { return ch == QStringLiteral("國") || ch == QStringLiteral("高"); };
    QStringList got, want;
    for (const auto &p : PadCandidates(found, variants, known, c.sources, c.maxVariants))
        got << (p.source == PadCandidate::Source::Variant ? QStringLiteral("~") : QString()) + p.character;
    for (const char *w : c.expected)
        want << QString::fromUtf8(w);
    EXPECT_EQ(got, want);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, CandidateList,
    ::testing::Values(ListCase{"variantsAfterTheModel", {"高", "国"}, 3, 8, {"高", "国", "~亯", "~髙", "~𠅠", "~囯"}},
                      ListCase{"onlyTheBestSources", {"高", "国"}, 1, 8, {"高", "国", "~亯", "~髙", "~𠅠"}},
                      ListCase{"atMostSoMany", {"高", "国"}, 3, 2, {"高", "国", "~亯", "~髙"}},
                      ListCase{"aCandidateTwiceOnce", {"国", "国", "高"}, 3, 0, {"国", "高"}},
                      ListCase{"noCandidatesNoVariants", {}, 3, 8, {}},
                      ListCase{"aVariantAlreadyACandidate", {"国", "囯"}, 3, 8, {"国", "囯", "~髙"}}),
    [](const auto &info) { return std::string(info.param.name); });

// ---- where the model is looked for ----

TEST(HandwritingModel, TheEnvironmentOverridesTheDataFolders)
{
    EXPECT_EQ(HandwritingModelCandidates(QStringLiteral("/opt/m.model"), QStringLiteral("/a:/b")),
              QStringList{QStringLiteral("/opt/m.model")});
    EXPECT_EQ(HandwritingModelCandidates({}, QStringLiteral("/a:/b/:/a")),
              (QStringList{QStringLiteral("/a/tegaki/models/zinnia/handwriting-ja.model"),
                           QStringLiteral("/b/tegaki/models/zinnia/handwriting-ja.model")}));
    EXPECT_EQ(HandwritingModelCandidates({}, {}),
              (QStringList{QStringLiteral("/usr/local/share/tegaki/models/zinnia/handwriting-ja.model"),
                           QStringLiteral("/usr/share/tegaki/models/zinnia/handwriting-ja.model")}));
}

TEST(HandwritingModel, TheFirstThatExistsIsTaken)
{
    QTemporaryDir a, b;
    const QString inB = b.filePath(QStringLiteral("tegaki/models/zinnia/handwriting-ja.model"));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(inB).path()));
    QFile f(inB);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    EXPECT_EQ(FindHandwritingModel({}, a.path() + QLatin1Char(':') + b.path()), inB);
    EXPECT_EQ(FindHandwritingModel(a.filePath(QStringLiteral("none.model")), b.path()), QString());
    EXPECT_EQ(FindHandwritingModel({}, a.path()), QString());
}

// Without the model the recogniser says so in the program's words, names
// where it looked, and answers nothing.
TEST(HandwritingModel, MissingModelIsSaidPlainly)
{
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("handwriting-ja.model"));
    HandwritingRecognizer r(missing);
    EXPECT_FALSE(r.isReady());
    EXPECT_TRUE(r.problem().startsWith(QStringLiteral("手書き認識のモデルが見つかりません．"))) << r.problem().toStdString();
    EXPECT_TRUE(r.problem().contains(QStringLiteral("tegaki-zinnia-japanese")));
    EXPECT_TRUE(r.problem().contains(missing));
    EXPECT_TRUE(r.recognize({Stroke{{10, 100}, {190, 100}}}, QSizeF(200, 200), 10).empty());

    // a file that is no model: unready, with zinnia's reason
    QFile junk(missing);
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a model");
    junk.close();
    HandwritingRecognizer bad(missing);
    EXPECT_FALSE(bad.isReady());
    EXPECT_TRUE(bad.problem().startsWith(QStringLiteral("手書き認識のモデル ") + missing + QStringLiteral(" を読めませんでした．")))
        << bad.problem().toStdString();
}

// ---- the outline the recogniser is given ----

namespace {
// Straight runs between corners, a point every pixel.
Stroke Polyline(const std::vector<QPointF> &corners)
{
    Stroke out{corners.front()};
    for (size_t i = 1; i < corners.size(); ++i) {
        const QPointF from = corners[i - 1], to = corners[i];
        const int n = std::max(1, int(std::ceil(QLineF(from, to).length())));
        for (int j = 1; j <= n; ++j)
            out.push_back(from + (to - from) * (double(j) / n));
    }
    return out;
}

struct OutlineCase {
    const char *name;
    Stroke stroke;
};
void PrintTo(const OutlineCase &c, std::ostream *os) { *os << c.name; }
class Outline : public ::testing::TestWithParam<OutlineCase> {};

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
}

// Whatever the stroke, the outline is short, keeps both ends, takes its
// points from the stroke in their order, is its own outline, and gives the
// recogniser's split search no more levels than it reads.
TEST_P(Outline, BoundedInOrderAndShallow)
{
    const QSize canvas(188, 188);
    // the stroke in whole pixels, points far off the canvas brought within a side of it
    std::vector<QPoint> pixels = StrokePixels(GetParam().stroke);
    for (QPoint &p : pixels)
        p = {std::clamp(p.x(), -188, 2 * 188), std::clamp(p.y(), -188, 2 * 188)};
    const std::vector<QPoint> outline = StrokeOutline(GetParam().stroke, canvas);
    ASSERT_FALSE(outline.empty());
    EXPECT_LE(outline.size(), size_t(kOutlineMaxPoints));
    auto from = pixels.begin();
    for (const QPoint &p : outline) {
        from = std::find(from, pixels.end(), p);
        ASSERT_NE(from, pixels.end()) << "not in the stroke, or out of order: " << p.x() << "," << p.y();
        ++from;
    }
    EXPECT_EQ(outline.front(), pixels.front());
    EXPECT_EQ(outline.back(), pixels.back());
    EXPECT_EQ(StrokeOutline(outline, canvas), outline);
    EXPECT_LE(SplitSearchDepth(outline, canvas, 64), kOutlineReadLevels + 1);
}

INSTANTIATE_TEST_SUITE_P(
    Strokes, Outline,
    ::testing::Values(OutlineCase{"spiral2000", Spiral(2000, 40, 188)}, OutlineCase{"spiral500", Spiral(500, 40, 188)},
                      OutlineCase{"zigzag800", Zigzag(800, 188)},
                      OutlineCase{"line", Polyline({{10, 94}, {178, 94}})},
                      OutlineCase{"onePoint", Stroke{{94, 94}}}, OutlineCase{"twoPoints", Stroke{{10, 10}, {11, 12}}},
                      OutlineCase{"closedLoop", Polyline({{40, 40}, {150, 40}, {150, 150}, {40, 150}, {40, 40}})},
                      OutlineCase{"notNumbersDropped", Stroke{{kNaN, 3}, {10, 10}, {kInf, 5}, {100, 100}, {3, -kInf}}},
                      OutlineCase{"farOffTheCanvas", Stroke{{-1e300, 5}, {94, 94}, {1e9, -1e9}, {100, 1e12}}}),
    [](const auto &info) { return std::string(info.param.name); });

// A stroke of a few straight runs keeps exactly its corners: the shape the
// recogniser reads.
TEST(StrokeOutline, AStrokeOfStraightRunsKeepsItsCorners)
{
    const std::vector<std::vector<QPointF>> shapes = {
        {{20, 20}, {170, 20}, {170, 170}},                       // ㇕
        {{30, 40}, {160, 40}, {40, 160}, {170, 160}},            // a Z
        {{20, 100}, {60, 30}, {100, 170}, {140, 30}, {180, 100}}, // a W on its side
    };
    for (const auto &corners : shapes) {
        std::vector<QPoint> want;
        for (const QPointF &c : corners)
            want.push_back(c.toPoint());
        EXPECT_EQ(StrokeOutline(Polyline(corners), QSize(188, 188)), want);
    }
    EXPECT_TRUE(StrokeOutline(Polyline({{1, 1}, {5, 5}}), QSize()).empty());
    EXPECT_TRUE(StrokeOutline(Stroke{}, QSize(188, 188)).empty());
    EXPECT_TRUE(StrokeOutline(Stroke{{kNaN, kNaN}}, QSize(188, 188)).empty());
}

// The recogniser answers for the outline exactly as for every point, on
// the drawn characters and on strokes whose whole split search it can
// afford; and a scribble, a zigzag or a thousand strokes are answered too.
TEST_F(Recognition, TheOutlineAnswersAsEveryPointDoes)
{
    int compared = 0;
    auto same = [&](const std::vector<Stroke> &strokes, double side, const std::string &what) {
        const auto outline = recognizer->recognize(strokes, QSizeF(side, side), 10);
        const auto every = recognizer->recognize(strokes, QSizeF(side, side), 10, HandwritingRecognizer::Detail::EveryPoint);
        ASSERT_EQ(Characters(outline), Characters(every)) << what;
        for (size_t i = 0; i < outline.size(); ++i)
            EXPECT_EQ(outline[i].score, every[i].score) << what << " candidate " << i;
        ++compared;
    };
    for (const DrawnCharacter &c : DrawnCharacters())
        for (const double side : {120.0, 188.0, 400.0})
            for (const double step : {1.0, 4.0}) {
                std::vector<Stroke> strokes;
                for (const Stroke &s : c.corners)
                    strokes.push_back(PenPath(s, side, step));
                same(strokes, side, c.character.toStdString() + " at " + std::to_string(side));
            }
    // Wavy strokes, as far as their whole search stays cheap.
    for (int seed = 1; seed <= 40; ++seed) {
        Stroke wave;
        for (int i = 0; i < 120; ++i)
            wave.emplace_back(20 + i * 1.3, 94 + 30 * std::sin(i * 0.05 * seed) + 10 * std::cos(i * 0.31 + seed));
        if (SplitSearchDepth(StrokePixels(wave), QSize(188, 188), 16) < 16)
            same({wave}, 188, "wave " + std::to_string(seed));
    }
    EXPECT_GT(compared, 40);

    for (const Stroke &scribble : {Spiral(2000, 40, 188), Zigzag(800, 188)})
        EXPECT_EQ(recognizer->recognize({scribble}, QSizeF(188, 188), 10).size(), 10u);
    const std::vector<Stroke> many(1000, Stroke{{10, 10}, {40, 60}});
    EXPECT_EQ(recognizer->recognize(many, QSizeF(188, 188), 10).size(), 10u);
}

// ---- a model file that is broken ----

namespace {
// A model in the engine's format: each character with its weights.
QByteArray ModelBytes(const std::vector<std::pair<QByteArray, std::vector<std::pair<qint32, float>>>> &characters,
                      quint32 count, quint32 version = 1)
{
    QByteArray body;
    auto word = [&body](quint32 w) {
        const quint32 le = qToLittleEndian(w);
        body.append(reinterpret_cast<const char *>(&le), 4);
    };
    auto real = [&word](float f) {
        quint32 w;
        std::memcpy(&w, &f, 4);
        word(w);
    };
    word(0); // the magic, below
    word(version);
    word(count);
    for (const auto &[name, weights] : characters) {
        body.append(name.left(16).leftJustified(16, '\0', true));
        real(0.5f);
        for (const auto &[index, value] : weights) {
            word(quint32(index));
            real(value);
        }
    }
    const quint32 magic = qToLittleEndian(quint32(body.size()) ^ 0xef71821u);
    std::memcpy(body.data(), &magic, 4);
    return body;
}

struct ModelCase {
    const char *name;
    QByteArray bytes;
    bool ready;
};
void PrintTo(const ModelCase &c, std::ostream *os) { *os << c.name; }
class ModelFile : public ::testing::TestWithParam<ModelCase> {};

const std::vector<std::pair<qint32, float>> kWeights{{0, 1.0f}, {1, 0.5f}, {2000001, 0.25f}, {-1, 0}};

QByteArray Changed(QByteArray b, int at, const QByteArray &with)
{
    b.replace(at, with.size(), with);
    return b;
}
QByteArray WithMagic(QByteArray b)
{
    const quint32 magic = qToLittleEndian(quint32(b.size()) ^ 0xef71821u);
    std::memcpy(b.data(), &magic, 4);
    return b;
}
}

// A crafted file is checked before the engine reads it, and said to be
// broken in the program's words, as a missing one is; a sound one is read.
TEST_P(ModelFile, ABrokenFileIsSaidNeverRead)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("crafted.model"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(GetParam().bytes);
    f.close();
    HandwritingRecognizer r(path);
    EXPECT_EQ(r.isReady(), GetParam().ready) << r.problem().toStdString();
    if (GetParam().ready) {
        EXPECT_TRUE(r.knows(QStringLiteral("木")));
        EXPECT_EQ(r.characterCount(), 2);
        EXPECT_FALSE(r.recognize({Stroke{{10, 100}, {190, 100}}}, QSizeF(200, 200), 10).empty());
    } else {
        EXPECT_TRUE(r.problem().startsWith(QStringLiteral("手書き認識のモデル ") + path + QStringLiteral(" を読めませんでした．")))
            << r.problem().toStdString();
        EXPECT_TRUE(r.problem().contains(QStringLiteral("tegaki-zinnia-japanese")));
        EXPECT_EQ(r.characterCount(), 0);
        EXPECT_TRUE(r.recognize({Stroke{{10, 100}, {190, 100}}}, QSizeF(200, 200), 10).empty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, ModelFile,
    ::testing::Values(
        ModelCase{"sound", ModelBytes({{"木", kWeights}, {"一", kWeights}}, 2), true},
        // a header that claims two thousand million characters, in 64 bytes
        ModelCase{"countBeyondTheFile", ModelBytes({{"木", kWeights}}, 0x7fffffff), false},
        ModelCase{"countOneTooMany", ModelBytes({{"木", kWeights}, {"一", kWeights}}, 3), false},
        ModelCase{"countTooFew", ModelBytes({{"木", kWeights}, {"一", kWeights}}, 1), false},
        ModelCase{"noCharacters", ModelBytes({}, 0), false},
        ModelCase{"anotherVersion", ModelBytes({{"木", kWeights}}, 1, 2), false},
        ModelCase{"sizeNotTheMagics", ModelBytes({{"木", kWeights}}, 1) + QByteArray(8, '\0'), false},
        // the last character's weights never end: the engine would read on past the file
        ModelCase{"weightsWithoutEnd", WithMagic(ModelBytes({{"木", kWeights}}, 1).chopped(8)), false},
        ModelCase{"nameWithoutEnd", Changed(ModelBytes({{"木", kWeights}}, 1), 12, QByteArray(16, 'x')), false},
        ModelCase{"headerOnly", WithMagic(QByteArray(12, '\0')), false},
        ModelCase{"shorterThanAHeader", QByteArray("\x21\x18\xf7\x0e", 4), false}),
    [](const auto &info) { return std::string(info.param.name); });

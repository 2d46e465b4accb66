// The recogniser on hand-drawn characters with the real model, where the
// model is looked for, and the candidate list with the variant table.
#include "candidates.h"
#include "characterdata.h"
#include "drawnstrokes.h"
#include "recognizer.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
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

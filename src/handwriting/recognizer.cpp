#include "recognizer.h"

#include <QDir>
#include <QFileInfo>
#include <zinnia.h>

#include <algorithm>
#include <cmath>

namespace {
const QString kModelTail = QStringLiteral("tegaki/models/zinnia/handwriting-ja.model");
}

QStringList HandwritingModelCandidates(const QString &overridePath, const QString &dataDirs)
{
    if (!overridePath.isEmpty())
        return {overridePath};
    QStringList dirs = dataDirs.split(QLatin1Char(':'), Qt::SkipEmptyParts);
    if (dirs.isEmpty())
        dirs = {QStringLiteral("/usr/local/share"), QStringLiteral("/usr/share")};
    QStringList out;
    for (const QString &d : dirs)
        out << QDir(d).filePath(kModelTail);
    out.removeDuplicates();
    return out;
}

QString FindHandwritingModel(const QString &overridePath, const QString &dataDirs)
{
    for (const QString &p : HandwritingModelCandidates(overridePath, dataDirs))
        if (QFileInfo(p).isFile())
            return p;
    return {};
}

QString FindHandwritingModel()
{
    return FindHandwritingModel(qEnvironmentVariable("GLYVANT_HANDWRITING_MODEL"), qEnvironmentVariable("XDG_DATA_DIRS"));
}

struct HandwritingRecognizer::Engine {
    std::unique_ptr<zinnia::Recognizer> recognizer{zinnia::Recognizer::create()};
    std::unique_ptr<zinnia::Character> character{zinnia::Character::create()};
};

HandwritingRecognizer::HandwritingRecognizer(const QString &modelPath) : engine(std::make_unique<Engine>())
{
    if (modelPath.isEmpty() || !QFileInfo(modelPath).isFile()) {
        problemText = missingModelMessage(
            modelPath.isEmpty() ? HandwritingModelCandidates(qEnvironmentVariable("GLYVANT_HANDWRITING_MODEL"),
                                                             qEnvironmentVariable("XDG_DATA_DIRS"))
                                : QStringList{modelPath});
        return;
    }
    if (!engine->recognizer->open(QFile::encodeName(modelPath).constData())) {
        problemText = QStringLiteral("手書き認識のモデル %1 を読めませんでした．\n%2")
                          .arg(modelPath, QString::fromLocal8Bit(engine->recognizer->what()));
        return;
    }
    for (size_t i = 0; i < engine->recognizer->size(); ++i)
        known.insert(QString::fromUtf8(engine->recognizer->value(i)));
    ready = true;
}

HandwritingRecognizer::~HandwritingRecognizer() = default;

QString HandwritingRecognizer::missingModelMessage(const QStringList &lookedIn)
{
    QStringList places = lookedIn;
    places.removeAll(QString());
    QString text = QStringLiteral("手書き認識のモデルが見つかりません．\n"
                                  "パッケージ tegaki-zinnia-japanese を入れてください "
                                  "(sudo apt install tegaki-zinnia-japanese)．\n"
                                  "別の場所のモデルは環境変数 GLYVANT_HANDWRITING_MODEL で指定できます．");
    if (!places.isEmpty())
        text += QStringLiteral("\n探した場所: ") + places.join(QStringLiteral(", "));
    return text;
}

std::vector<RecognizedCharacter> HandwritingRecognizer::recognize(const std::vector<Stroke> &strokes, QSizeF canvas,
                                                                 size_t count) const
{
    std::vector<RecognizedCharacter> out;
    if (!ready || strokes.empty() || count == 0 || canvas.isEmpty())
        return out;
    zinnia::Character &c = *engine->character;
    c.clear();
    c.set_width(size_t(std::lround(canvas.width())));
    c.set_height(size_t(std::lround(canvas.height())));
    size_t id = 0;
    for (const Stroke &s : strokes) {
        if (s.empty())
            continue;
        for (const QPointF &p : s)
            c.add(id, int(std::lround(p.x())), int(std::lround(p.y())));
        ++id;
    }
    if (id == 0)
        return out;
    const std::unique_ptr<zinnia::Result> result(engine->recognizer->classify(c, count));
    if (!result)
        return out;
    out.reserve(result->size());
    for (size_t i = 0; i < result->size(); ++i)
        out.push_back({QString::fromUtf8(result->value(i)), result->score(i)});
    return out;
}

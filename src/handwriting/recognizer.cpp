#include "recognizer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <zinnia.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <exception>

namespace {
const QString kModelTail = QStringLiteral("tegaki/models/zinnia/handwriting-ja.model");

// The engine's model format, all numbers 32 bits, little-endian: a magic
// number that, xor'ed with kModelMagic, is the file's size; the version;
// the number of characters; then for each character 16 bytes of UTF-8 ended
// by a zero, a float bias, and its weights as pairs of an index and a float,
// ended by the index -1; nothing after the last.
constexpr quint32 kModelMagic = 0xef71821u;
constexpr quint32 kModelVersion = 1;
constexpr qint64 kHeaderBytes = 12;
constexpr qint64 kNameBytes = 16;
constexpr qint64 kWeightBytes = 8;

quint32 Word(const uchar *p)
{
    return quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24;
}

// Why the bytes are no model the engine can read safely; empty when they
// are one. The engine itself believes the count it reads (a count too large
// for the file made it allocate gigabytes) and looks for the end of a
// character's weights past the end of the file.
QString ModelProblem(const uchar *data, qint64 size)
{
    if (size < kHeaderBytes)
        return QStringLiteral("ファイルが短すぎます (%1 バイト)．").arg(size);
    if (size > qint64(UINT32_MAX) || (Word(data) ^ kModelMagic) != quint32(size))
        return QStringLiteral("手書き認識のモデルではないか，途中で切れています．");
    if (const quint32 version = Word(data + 4); version != kModelVersion)
        return QStringLiteral("この版 (%1) のモデルは読めません．").arg(version);
    const quint32 count = Word(data + 8);
    if (count == 0)
        return QStringLiteral("文字が一つもありません．");
    // Each character takes its name, its bias and at least the end mark.
    if (qint64(count) > (size - kHeaderBytes) / (kNameBytes + 4 + kWeightBytes))
        return QStringLiteral("文字数 %1 がファイルの大きさ (%2 バイト) に合いません．").arg(count).arg(size);
    qint64 at = kHeaderBytes;
    for (quint32 i = 0; i < count; ++i) {
        if (size - at < kNameBytes + 4 + kWeightBytes)
            return QStringLiteral("%1 文字目で途切れています．").arg(i + 1);
        if (!std::memchr(data + at, 0, size_t(kNameBytes)))
            return QStringLiteral("%1 文字目の名前が壊れています．").arg(i + 1);
        at += kNameBytes + 4;
        for (;;) {
            if (size - at < kWeightBytes)
                return QStringLiteral("%1 文字目の重みが途切れています．").arg(i + 1);
            const bool last = Word(data + at) == UINT32_MAX;
            at += kWeightBytes;
            if (last)
                break;
        }
    }
    if (at != size)
        return QStringLiteral("最後の文字の後に %1 バイト余分です．").arg(size - at);
    return {};
}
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
    // The model as checked, kept mapped for the engine, which reads it in place.
    QFile file;
    std::unique_ptr<zinnia::Recognizer> recognizer{zinnia::Recognizer::create()};
    std::unique_ptr<zinnia::Character> character{zinnia::Character::create()};

    // Why the model cannot be used; empty when it was read, its characters
    // then in known.
    QString open(const QString &path, QSet<QString> &known)
    {
        file.setFileName(path);
        if (!file.open(QIODevice::ReadOnly))
            return file.errorString();
        const qint64 size = file.size();
        const uchar *bytes = size > 0 ? file.map(0, size, QFileDevice::MapPrivateOption) : nullptr;
        if (size > 0 && !bytes)
            return file.errorString();
        if (const QString why = ModelProblem(bytes, size); !why.isEmpty())
            return why;
        try {
            if (!recognizer->open(reinterpret_cast<const char *>(bytes), size_t(size)))
                return QString::fromLocal8Bit(recognizer->what());
            for (size_t i = 0; i < recognizer->size(); ++i)
                known.insert(QString::fromUtf8(recognizer->value(i)));
        } catch (const std::exception &e) {
            return QString::fromLocal8Bit(e.what());
        }
        return {};
    }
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
    const QString why = engine->open(modelPath, known);
    if (!why.isEmpty()) {
        known.clear();
        problemText = QStringLiteral("手書き認識のモデル %1 を読めませんでした．\n%2\n"
                                     "パッケージ tegaki-zinnia-japanese を入れ直してください "
                                     "(sudo apt install --reinstall tegaki-zinnia-japanese)．\n"
                                     "別の場所のモデルは環境変数 GLYVANT_HANDWRITING_MODEL で指定できます．")
                          .arg(modelPath, why);
        return;
    }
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
                                                                 size_t count, Detail detail) const
{
    std::vector<RecognizedCharacter> out;
    if (!ready || strokes.empty() || count == 0 || !(canvas.width() >= 1 && canvas.height() >= 1)
        || !(canvas.width() <= kOutlineMaxSide && canvas.height() <= kOutlineMaxSide))
        return out;
    const QSize side(int(std::lround(canvas.width())), int(std::lround(canvas.height())));
    zinnia::Character &c = *engine->character;
    try {
        c.clear();
        c.set_width(size_t(side.width()));
        c.set_height(size_t(side.height()));
        size_t id = 0;
        for (const Stroke &s : strokes) {
            if (id == kMaxStrokes)
                break;
            const std::vector<QPoint> points = detail == Detail::Outline ? StrokeOutline(s, side) : StrokePixels(s);
            if (points.empty())
                continue;
            for (const QPoint &p : points)
                c.add(id, p.x(), p.y());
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
    } catch (const std::exception &) {
        out.clear(); // out of memory within the engine: no candidates this time
    }
    return out;
}

// Accuracy and speed of the handwriting recogniser on the stroke medians of
// hanzi-writer-data (Make Me a Hanzi), for the JIS X 0208 kanji it covers.
// Each character is fed stroke by stroke as the pad feeds a drawing, on a
// square of the pad's size. Run by bench/handwriting.sh.
#include "recognizer.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QTextStream>

#include <algorithm>
#include <numeric>
#include <cstdio>
#include <ctime>
#include <iconv.h>
#include <vector>

namespace {
// Every kanji of JIS X 0208 levels 1 and 2 (rows 16 to 84), through the
// system's EUC-JP converter.
QStringList JisX0208Kanji()
{
    // Walks the 94 by 94 code table and keeps the cells that convert. Without a converter the list
    // is empty, and the run then reports nothing covered.
    QStringList out;
    iconv_t cd = iconv_open("UTF-8", "EUC-JP");
    if (cd == iconv_t(-1))
        return out;
    for (int row = 16; row <= 84; ++row)
        for (int cell = 1; cell <= 94; ++cell) {
            // EUC-JP stores row and cell each raised by 0xA0: row 16, cell 1 becomes the bytes B0
            // A1, which is 亜.
            char in[2] = {char(0xA0 + row), char(0xA0 + cell)};
            char buf[8];
            char *ip = in, *op = buf;
            size_t il = 2, ol = sizeof buf;
            // Puts the converter back in its initial state, so that a failed pair leaves nothing
            // behind for the next.
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
            // Cells with no character assigned make the conversion fail; they are skipped and do
            // not enter the count of kanji.
            if (iconv(cd, &ip, &il, &op, &ol) == size_t(-1))
                continue;
            const QString c = QString::fromUtf8(buf, int(op - buf));
            if (c.size() >= 1 && c != QStringLiteral("\uFFFD"))
                out << c;
        }
    iconv_close(cd);
    return out;
}

// The medians in the pad's coordinates: 1024 units, y upwards from a
// baseline 900 units below the top.
std::vector<Stroke> Medians(const QJsonArray &medians, double side)
{
    std::vector<Stroke> out;
    // One factor serves both axes, which keeps the proportions. With a side of 188, the point
    // (512, 388) lands at (94, 94), the centre; y = 900 becomes 0 and y = -124 becomes 188, so the
    // flip turns up into the pad's down.
    const double k = side / 1024.0;
    for (const QJsonValue &stroke : medians) {
        Stroke s;
        for (const QJsonValue &p : stroke.toArray()) {
            const QJsonArray xy = p.toArray();
            s.emplace_back(xy.at(0).toDouble() * k, (900.0 - xy.at(1).toDouble()) * k);
        }
        out.push_back(s);
    }
    return out;
}

// The processor time of this thread: on a busy machine the wall clock
// also counts the time others had the processor.
double ThreadMs()
{
    // Only the difference of two readings taken on the same thread means anything; work done on
    // other threads is not in it.
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// Takes its own copy, so sorting leaves the caller's samples in their order. The index is rounded
// down: for 10 samples and q = 0.95, 0.95 * 9 = 8.55 picks index 8, and q = 1 picks the largest. q
// must lie between 0 and 1.
double Percentile(std::vector<double> v, double q)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[size_t(q * double(v.size() - 1))];
}
}

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s HANZI_WRITER_DATA_DIR [STROKE_COUNTS_TSV] [MODEL]\n", argv[0]);
        return 2;
    }
    const QDir dataDir(QString::fromLocal8Bit(argv[1]));
    // The Japanese stroke count of each character (character, tab, count):
    // a count that differs from the medians' marks a Chinese form.
    QMap<QString, int> japaneseStrokes;
    // The table is optional. If it is absent or cannot be read the map stays empty, every
    // character then counts as having the same stroke count, and the split is not printed.
    if (argc > 2) {
        QFile f(QString::fromLocal8Bit(argv[2]));
        if (f.open(QIODevice::ReadOnly)) {
            QTextStream in(&f);
            while (!in.atEnd()) {
                const QStringList cols = in.readLine().split(QLatin1Char('\t'));
                if (cols.size() == 2)
                    japaneseStrokes.insert(cols[0], cols[1].toInt());
            }
        }
    }
    const QString modelPath = argc > 3 ? QString::fromLocal8Bit(argv[3]) : FindHandwritingModel();
    QElapsedTimer loading;
    loading.start();
    HandwritingRecognizer recognizer(modelPath);
    const qint64 loadMs = loading.elapsed();
    if (!recognizer.isReady()) {
        std::fprintf(stderr, "%s\n", qPrintable(recognizer.problem()));
        return 1;
    }
    const QStringList kanji = JisX0208Kanji();
    constexpr double kSide = 188; // the pad's drawing square
    // covered is the denominator of the top-1 and top-10 percentages, so a kanji without stroke
    // data counts neither as a hit nor as a miss.
    int covered = 0, top1 = 0, top10 = 0, unknownToModel = 0;
    // Misses split by whether the medians have the Japanese stroke count.
    int sameCount = 0, sameCountTop10 = 0, otherCount = 0, otherCountTop10 = 0;
    std::vector<double> perCall, perLastCall, cpuPerCall, cpuPerLastCall;
    QStringList missesSame, missesOther, foundBySwap;
    for (const QString &c : kanji) {
        QFile f(dataDir.filePath(c + QStringLiteral(".json")));
        if (!f.open(QIODevice::ReadOnly))
            continue;
        // Broken JSON or a missing "medians" key gives an empty array here rather than an error,
        // and the character is passed over below.
        const auto strokes = Medians(QJsonDocument::fromJson(f.readAll()).object().value(QStringLiteral("medians")).toArray(), kSide);
        if (strokes.empty())
            continue;
        ++covered;
        // A character the model does not know remains covered, and so still weighs on the
        // percentages.
        if (!recognizer.knows(c))
            ++unknownToModel;
        // drawn grows by one stroke a turn and found is overwritten each time, so after the loop
        // found holds the answer to the complete character. A character of 12 strokes adds 12
        // samples to perCall and one to perLastCall.
        std::vector<Stroke> drawn;
        std::vector<RecognizedCharacter> found;
        for (const Stroke &s : strokes) {
            drawn.push_back(s);
            QElapsedTimer t;
            // The processor clock is read before the wall clock starts and again after it is read,
            // so the cost of reading it stays out of the wall time.
            const double cpuStart = ThreadMs();
            t.start();
            found = recognizer.recognize(drawn, QSizeF(kSide, kSide), 10);
            const double ms = double(t.nsecsElapsed()) / 1e6;
            const double cpu = ThreadMs() - cpuStart;
            perCall.push_back(ms);
            cpuPerCall.push_back(cpu);
            if (drawn.size() == strokes.size()) {
                perLastCall.push_back(ms);
                cpuPerLastCall.push_back(cpu);
            }
        }
        // -1 means not among the candidates and 0 means first. Ten are asked for, so any rank from
        // 0 up is a top-10 hit.
        int rank = -1;
        for (size_t i = 0; i < found.size(); ++i)
            if (found[i].character == c) {
                rank = int(i);
                break;
            }
        top1 += rank == 0;
        top10 += rank >= 0;
        // Stroke order: a miss that two neighbouring strokes swapped would find.
        if (rank < 0)
            for (size_t i = 0; i + 1 < strokes.size(); ++i) {
                // Each try starts from the original order, so exactly one pair is exchanged. A
                // character of n strokes costs at most n - 1 further recognitions, none of them
                // timed, and the first success ends the search so that it is counted once.
                auto swapped = strokes;
                std::swap(swapped[i], swapped[i + 1]);
                const auto again = recognizer.recognize(swapped, QSizeF(kSide, kSide), 10);
                if (std::any_of(again.begin(), again.end(), [&](const auto &r) { return r.character == c; })) {
                    foundBySwap << c;
                    break;
                }
            }
        // A character missing from the table gets -1 and goes with the same-count group. With 4
        // medians, a listed count of 4 also goes there, and a listed 3 goes to the other group.
        const int japanese = japaneseStrokes.value(c, -1);
        const bool same = japanese < 0 || japanese == int(strokes.size());
        (same ? sameCount : otherCount)++;
        (same ? sameCountTop10 : otherCountTop10) += rank >= 0;
        // A miss with 7 medians is written as the character followed by (7→X), X being the first
        // candidate; if the Japanese count is 8 it reads (7/8→X). X is left out when there were no
        // candidates.
        if (rank < 0)
            (same ? missesSame : missesOther)
                << QStringLiteral("%1(%2%3→%4)")
                       .arg(c)
                       .arg(strokes.size())
                       .arg(same ? QString() : QStringLiteral("/%1").arg(japanese))
                       .arg(found.empty() ? QString() : found.front().character);
    }
    // An empty group gives 0 instead of a division by zero, and 100.0 comes first so that the
    // division is not an integer one: 1 of 3 is 33.3.
    auto pct = [](int n, int of) { return of ? 100.0 * n / of : 0.0; };
    std::printf("model: %s (%lld characters, opened in %lld ms)\n", qPrintable(modelPath),
                static_cast<long long>(recognizer.characterCount()), static_cast<long long>(loadMs));
    std::printf("JIS X 0208 kanji: %lld, covered by the data: %d (%d unknown to the model)\n",
                static_cast<long long>(kanji.size()), covered, unknownToModel);
    std::printf("top-1:  %5d  %.1f %%\n", top1, pct(top1, covered));
    std::printf("top-10: %5d  %.1f %%\n", top10, pct(top10, covered));
    if (!japaneseStrokes.isEmpty()) {
        std::printf("same stroke count as the Japanese form: %d, top-10 %.1f %%\n", sameCount, pct(sameCountTop10, sameCount));
        std::printf("another stroke count (a Chinese form):  %d, top-10 %.1f %%\n", otherCount, pct(otherCountTop10, otherCount));
    }
    std::printf("time per recognition (%zu, after each stroke): median %.2f ms, mean %.2f ms, 95th %.2f ms, max %.2f ms\n",
                perCall.size(), Percentile(perCall, 0.5),
                perCall.empty() ? 0 : std::accumulate(perCall.begin(), perCall.end(), 0.0) / double(perCall.size()),
                Percentile(perCall, 0.95), Percentile(perCall, 1.0));
    std::printf("time of the last stroke's recognition: median %.2f ms, 95th %.2f ms\n", Percentile(perLastCall, 0.5),
                Percentile(perLastCall, 0.95));
    std::printf("processor time per recognition: median %.2f ms, 95th %.2f ms; of the last stroke's: median %.2f ms, "
                "95th %.2f ms\n",
                Percentile(cpuPerCall, 0.5), Percentile(cpuPerCall, 0.95), Percentile(cpuPerLastCall, 0.5),
                Percentile(cpuPerLastCall, 0.95));
    // Only misses enter foundBySwap, so adding its size to top10 counts no character twice and the
    // percentage cannot pass 100.
    std::printf("missed, but among the ten best with two neighbouring strokes swapped: %lld (top-10 would be %.1f %%)\n%s\n",
                static_cast<long long>(foundBySwap.size()), pct(top10 + int(foundBySwap.size()), covered),
                qPrintable(foundBySwap.join(QString())));
    std::printf("missed, same stroke count (character(strokes→first candidate)):\n%s\n",
                qPrintable(missesSame.join(QLatin1Char(' '))));
    std::printf("missed, another stroke count (character(strokes/Japanese→first candidate)):\n%s\n",
                qPrintable(missesOther.join(QLatin1Char(' '))));
    return 0;
}

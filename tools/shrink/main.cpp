// glyvant-shrink: reduces a text to what a receiving system can hold, on the
// authority of the MJ shrink map in the character database.
#include "database.h"
#include "dbformat.h"
#include "shrinkmap.h"
#include "shrinktext.h"
#include "targetset.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <variant>

namespace {

// Turns a text into one that fits a chosen target set and reports the outcome through these exit
// codes. main parses the options, reads the whole input, finds and opens the database, loads the
// shrink index from it, prepares the target set and hands all of that to ShrinkText. The optional
// report is written next and the text goes to standard output last, so a failure in an earlier
// step leaves standard output empty.
enum Exit { Held = 0, Failed = 1, BadUsage = 2, SomeUnresolved = 3 };

void usage()
{
    std::fputs("usage: glyvant-shrink --to x0208|x0213|ucs|bmp [--tables LIST] [--report FILE] [--database IPAmj.db3] [FILE]\n"
               "  LIST: names separated by commas, tried in that order:\n"
               "    jis 582-1 582-2 koseki 2842-zoku 2842-betsu 2842-plain 5202 dictionaries analogy,\n"
               "    or the groups 582, 2842, default (all but dictionaries and analogy) and all\n"
               "  reads FILE, or standard input without one; writes the text to standard output\n"
               "  exit status: 0 every character held, 3 some unresolved, 2 bad usage or input not UTF-8, 1 other failure\n",
               stderr);
}

// As the program looks for it: the working folder, the program's folder,
// then glyvant under the user's and the system's data folders.
QStringList databaseCandidates(const QString &named)
{
    // A named database is the sole candidate: if it is missing the run fails instead of quietly
    // using another one.
    if (!named.isEmpty())
        return {QDir::cleanPath(QDir::current().absoluteFilePath(named))};
    const QString name = QStringLiteral("IPAmj.db3");
    QStringList out{QDir::current().filePath(name), QDir(QCoreApplication::applicationDirPath()).filePath(name)};
    QString dataHome = qEnvironmentVariable("XDG_DATA_HOME");
    // An unset variable reads as an empty string, which is not absolute, so unset and relative
    // values both end at the default.
    if (!QDir::isAbsolutePath(dataHome))
        dataHome = QDir::homePath() + QStringLiteral("/.local/share");
    out << dataHome + QStringLiteral("/glyvant/") + name;
    QStringList dirs;
    for (const QString &d : qEnvironmentVariable("XDG_DATA_DIRS").split(QLatin1Char(':'), Qt::SkipEmptyParts))
        if (QDir::isAbsolutePath(d))
            dirs << d;
    // Reached when the variable is unset, empty or holds nothing but relative paths.
    if (dirs.isEmpty())
        dirs << QStringLiteral("/usr/local/share") << QStringLiteral("/usr/share");
    for (const QString &d : dirs)
        out << d + QStringLiteral("/glyvant/") + name;
    out.removeDuplicates();
    return out;
}

// The whole stream, read in large blocks straight into the text.
bool readAll(std::FILE *in, std::string &out)
{
    out.clear();
    size_t used = 0;
    for (;;) {
        // The buffer starts at 1 MiB and then doubles (2, 4, 8 MiB), which keeps the copying in
        // proportion to the input size.
        out.resize(std::max<size_t>(used + (1 << 20), out.size() * 2));
        const size_t n = std::fread(out.data() + used, 1, out.size() - used, in);
        used += n;
        // A short read means the end or an error, and ferror tells them apart. Input that exactly
        // fills the buffer goes round once more and reads 0 bytes. The resize cuts off the unused
        // tail.
        if (used < out.size()) {
            out.resize(used);
            return !std::ferror(in);
        }
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    std::optional<TargetKind> target;
    std::vector<ShrinkTable> tables = DefaultShrinkTables();
    std::string reportPath, inputPath;
    QString databaseFile;
    bool haveInput = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // An option that needs a value but comes last matches none of its branches and ends in the
        // usage message, so argv[++i] stays within the arguments. A second file name ends there
        // too.
        const bool hasValue = i + 1 < argc;
        if (a == "--help" || a == "-h") {
            usage();
            return Held;
        } else if (a == "--to" && hasValue) {
            target = ParseTargetKind(argv[++i]);
            if (!target) {
                std::fprintf(stderr, "glyvant-shrink: unknown target set %s (x0208, x0213, ucs or bmp)\n", argv[i]);
                return BadUsage;
            }
        } else if (a == "--tables" && hasValue) {
            const auto list = ParseTableList(argv[++i]);
            if (!list) {
                std::fprintf(stderr, "glyvant-shrink: unknown table in %s\n", argv[i]);
                usage();
                return BadUsage;
            }
            tables = *list;
        } else if (a == "--report" && hasValue) {
            reportPath = argv[++i];
        } else if (a == "--database" && hasValue) {
            databaseFile = QString::fromLocal8Bit(argv[++i]);
        } else if (!haveInput && (a == "-" || a.empty() || a[0] != '-')) {
            inputPath = a;
            haveInput = true;
        } else {
            usage();
            return BadUsage;
        }
    }
    if (!target) {
        std::fputs("glyvant-shrink: --to names the target set\n", stderr);
        usage();
        return BadUsage;
    }

    std::string input;
    if (inputPath.empty() || inputPath == "-") {
        if (!readAll(stdin, input)) {
            std::fputs("glyvant-shrink: cannot read standard input\n", stderr);
            return Failed;
        }
    } else {
        std::FILE *f = std::fopen(inputPath.c_str(), "rb");
        const bool read = f && readAll(f, input);
        if (f)
            std::fclose(f);
        // The file is closed before this test, so a failed read does not leave it open; a failed
        // open arrives here as well, with read false.
        if (!read) {
            std::fprintf(stderr, "glyvant-shrink: cannot read %s\n", inputPath.c_str());
            return Failed;
        }
    }

    const QStringList candidates = databaseCandidates(databaseFile);
    QString path;
    // The first candidate that exists as a file wins. If it then cannot be opened or is too old,
    // the later ones are not tried.
    for (const QString &c : candidates)
        if (QFileInfo(c).isFile()) {
            path = c;
            break;
        }
    if (path.isEmpty()) {
        std::fprintf(stderr, "glyvant-shrink: no IPAmj.db3 in %s\n", qPrintable(candidates.join(QStringLiteral(", "))));
        return Failed;
    }
    // Declared outside the try block because the conversion needs it after db has gone out of
    // scope.
    ShrinkIndex index;
    try {
        Database db;
        db.open(path);
        // Checked before loading, so that an older database gets a message saying how to rebuild
        // it.
        if (!hasShrinkMap(db)) {
            std::fprintf(stderr,
                         "glyvant-shrink: %s has format %d, made before the shrink map (format %d): rebuild it "
                         "with glyvant-makedb\n",
                         qPrintable(path), db.formatVersion(), kShrinkMapVersion);
            return Failed;
        }
        index = loadShrinkIndex(db);
    } catch (const DbError &e) {
        std::fprintf(stderr, "glyvant-shrink: %s\n", qPrintable(e.message()));
        return Failed;
    }
    const TargetSet set(*target);
    if (!set.ok()) {
        std::fputs("glyvant-shrink: the C library has no EUC-JP or EUC-JISX0213 converter to read the JIS set from\n",
                   stderr);
        return Failed;
    }

    auto converted = ShrinkText(input, index, set, tables);
    // Invalid input is found before the report or standard output is touched, and shares its
    // status with bad usage.
    if (const auto *bad = std::get_if<InvalidUtf8>(&converted)) {
        std::fprintf(stderr, "glyvant-shrink: the input is not UTF-8 at byte %zu (line %d); nothing was written\n",
                     bad->offset, bad->line);
        return BadUsage;
    }
    const ShrinkResult &result = std::get<ShrinkResult>(converted);
    if (!reportPath.empty()) {
        const std::string tsv = ReportTsv(result);
        std::ofstream report(reportPath, std::ios::binary | std::ios::trunc);
        report.write(tsv.data(), std::streamsize(tsv.size()));
        // Closing flushes the buffer, so the single test below covers a failed open, write or
        // flush.
        report.close();
        if (!report) {
            std::fprintf(stderr, "glyvant-shrink: cannot write the report %s; nothing was written\n", reportPath.c_str());
            return Failed;
        }
    }
    std::fwrite(result.text.data(), 1, result.text.size(), stdout);
    if (std::fflush(stdout) != 0) {
        std::fputs("glyvant-shrink: cannot write standard output\n", stderr);
        return Failed;
    }
    // Unresolved characters do not hold the output back: text and report are already written when
    // status 3 is returned.
    return result.complete() ? Held : SomeUnresolved;
}

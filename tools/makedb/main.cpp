// glyvant-makedb's command line: builds IPAmj.db3 from moji.db and the radical names, or checks a built one.
#include "dbformat.h"
#include "sqlite.h"
#include "tables.h"

#include <chrono>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <system_error>

#ifndef GLYVANT_RADICAL_NAMES
// Used where the build sets no path. Being relative, it is looked up from the working directory.
#define GLYVANT_RADICAL_NAMES "radical-names.tsv"
#endif

using namespace makedb;

namespace {

// Whether a database file has the format this builder makes (or a newer one).
bool isCurrent(const std::string &path)
{
    if (!std::filesystem::is_regular_file(path)) {
        std::printf("%s does not exist\n", path.c_str());
        return false;
    }
    // Read-only mode also keeps SQLite from creating a file, so a check leaves the disk as it was.
    Db db(path, SQLITE_OPEN_READONLY);
    const long long version = count(db, "pragma user_version");
    // A newer format passes too. SQLite gives 0 for a database whose user_version was never set.
    if (version < kDatabaseFormatVersion) {
        std::printf("%s has format %lld; this builder makes format %d\n", path.c_str(), version,
                    kDatabaseFormatVersion);
        return false;
    }
    return true;
}

// Installed, the table lies in the data folder beside bin; in the build
// tree, the sources' copy is used.
std::string defaultRadicals()
{
    std::error_code ec;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    // Two steps up from the executable: /usr/bin/glyvant-makedb gives
    // /usr/share/glyvant/radical-names.tsv.
    const auto installed = self.parent_path().parent_path() / "share/glyvant/radical-names.tsv";
    // The order matters: is_regular_file overwrites ec, so the result of read_symlink must be
    // tested first. After a failed read, self is empty and installed would be a relative path.
    if (!ec && std::filesystem::is_regular_file(installed, ec))
        return installed.string();
    return GLYVANT_RADICAL_NAMES;
}

void usage()
{
    std::fprintf(stderr, "usage: glyvant-makedb --mojidata moji.db --output IPAmj.db3 [--radicals radical-names.tsv]\n"
                         "       glyvant-makedb --check IPAmj.db3   (exit 0 when it has the current format)\n");
}

} // namespace

int main(int argc, char **argv)
{
    std::string mojidata, output, radicals = defaultRadicals();
    // Recognised only as the first of exactly two arguments; in any other position --check reaches
    // the loop below and ends in usage with exit code 2.
    if (argc == 3 && std::string(argv[1]) == "--check") {
        try {
            return isCurrent(argv[2]) ? 0 : 1;
        } catch (const std::exception &e) {
            // A file that cannot be opened or queried counts as not current, with the same exit
            // code 1 as an outdated one.
            std::printf("%s\n", e.what());
            return 1;
        }
    }
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // The bound on i sends an option without a value, as the last argument, to the usage
        // branch. A repeated option keeps its last value.
        if (i + 1 < argc && a == "--mojidata")
            mojidata = argv[++i];
        else if (i + 1 < argc && a == "--output")
            output = argv[++i];
        else if (i + 1 < argc && a == "--radicals")
            radicals = argv[++i];
        else {
            usage();
            return 2;
        }
    }
    if (mojidata.empty() || output.empty()) {
        usage();
        return 2;
    }
    try {
        // A steady clock, so that a change of the system time during the build cannot distort the
        // duration.
        const auto start = std::chrono::steady_clock::now();
        const Counts n = build(mojidata, radicals, output);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        std::printf("%s: mj %lld, busyu %lld, hentaikana %lld, itaiji %lld, oldnewucs %lld, basechar %lld, "
                    "component %lld, glyphalias %lld, shrinkmap %lld; busyuNo from Unihan's radical in %lld rows\n",
                    output.c_str(), n.mj, n.busyu, n.hentaikana, n.itaiji, n.oldnewucs, n.basechar, n.component,
                    n.glyphalias, n.shrinkmap, n.radicalFromUnihan);
        std::printf("built in %.2f s\n", took.count());
        return 0;
    } catch (const std::exception &e) {
        // Removing a file that does not exist is no error, so failures before the temporary file
        // is created can pass through here too.
        std::filesystem::remove(output + ".tmp");
        std::fprintf(stderr, "glyvant-makedb: %s\n", e.what());
        return 1;
    }
}

/*
 * Checks how places on disk and the words of a command line become the database to open and the
 * settings files to read and write. Home, program and XDG folders are handed over in a Places
 * value, so a test can build its own tree in a QTemporaryDir and name the answer as a path inside
 * it. The database search has two steps: DatabaseCandidates orders the paths, then
 * FirstExistingFile picks one. For settings, SettingsLocation names one file, while
 * SettingsFilesAt may read one and write another. Tests that rest on permission bits skip root or
 * go through RunUnprivileged. ParseCommandLine is tested on argument lists alone.
 */
#include "commandline.h"
#include "locations.h"
#include "settings.h"
#include "unprivileged.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <ostream>
#include <unistd.h>

namespace {
// Folders of a test tree that may hold IPAmj.db3.
enum class Spot { None, Working, Program, DataHome, DataDir1, DataDir2, CommandLine };

// Serves only the printed form of a row. The switch has no default label, so a compiler can warn
// when a Spot is added without a name here.
const char *spotName(Spot s)
{
    switch (s) {
    case Spot::None: return "none";
    case Spot::Working: return "working folder";
    case Spot::Program: return "program folder";
    case Spot::DataHome: return "XDG_DATA_HOME/glyvant";
    case Spot::DataDir1: return "first XDG_DATA_DIRS/glyvant";
    case Spot::DataDir2: return "second XDG_DATA_DIRS/glyvant";
    case Spot::CommandLine: return "--database file";
    }
    return "?";
}

// Owns the temporary folder: all files put into it vanish with the Tree, and the paths in places
// are of use only that long. root is declared first because the constructor derives the places
// from it.
struct Tree {
    QTemporaryDir root;
    Places places;
    Tree()
    {
        places.workingFolder = path("work");
        places.programFile = path("prog/glyvant");
        places.home = path("home");
        places.xdgDataHome = path("datahome");
        // XDG_DATA_DIRS is a list split by colons and searched from left to right, which is what
        // ranks DataDir1 before DataDir2.
        places.xdgDataDirs = path("dirs1") + QLatin1Char(':') + path("dirs2");
        // The folders are made even where a row puts no file, since opening a file for writing
        // does not create its parents. It also means that a search must pass over folders that
        // exist but hold no database.
        for (const char *d : {"work", "prog", "home", "datahome/glyvant", "dirs1/glyvant", "dirs2/glyvant", "other"})
            QDir().mkpath(path(d));
    }
    QString path(const char *rel) const { return root.filePath(QString::fromLatin1(rel)); }
    // Used both to place a file and to name the expected answer, so the two cannot drift apart.
    // Spot::None gives a null string, which stands for nothing found.
    QString database(Spot s) const
    {
        switch (s) {
        case Spot::Working: return path("work/IPAmj.db3");
        case Spot::Program: return path("prog/IPAmj.db3");
        case Spot::DataHome: return path("datahome/glyvant/IPAmj.db3");
        case Spot::DataDir1: return path("dirs1/glyvant/IPAmj.db3");
        case Spot::DataDir2: return path("dirs2/glyvant/IPAmj.db3");
        case Spot::CommandLine: return path("other/chosen.db3");
        case Spot::None: break;
        }
        return {};
    }
    // Returns void because ASSERT_TRUE leaves the function with a bare return. Not to be called
    // with Spot::None, which has no file name to open.
    void put(Spot s) const
    {
        QFile f(database(s));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The text has 15 characters; the count of 16 takes in the closing zero byte, which
        // belongs to the header string of an SQLite 3 file.
        f.write("SQLite format 3", 16);
    }
};
}

struct SearchCase {
    const char *name;
    // The rows about precedence list the places from the last to the first in rank, so a search
    // that favoured the file created first would fail them.
    std::vector<Spot> holding;   // folders that hold a file
    Spot folderInsteadOfFile;    // a folder named like the database
    // A null pointer means that the option was not given.
    const char *commandLine;     // --database as typed, relative to the working folder
    Spot opened;
};

void PrintTo(const SearchCase &c, std::ostream *os)
{
    *os << c.name << ": files in";
    // Lists the places in the order the files are created, so a failing row can be rebuilt by hand
    // from its message.
    for (Spot s : c.holding)
        *os << " [" << spotName(s) << "]";
    *os << ", --database " << (c.commandLine ? c.commandLine : "(none)") << " -> " << spotName(c.opened);
}

class DatabaseSearchOrder : public ::testing::TestWithParam<SearchCase> {};

TEST_P(DatabaseSearchOrder, FirstFolderHoldingTheFileIsOpened)
{
    const SearchCase &c = GetParam();
    Tree tree;
    for (Spot s : c.holding)
        tree.put(s);
    // Makes a folder under the very name of the database, to show that the search asks for a
    // regular file and not merely for something that exists.
    if (c.folderInsteadOfFile != Spot::None)
        QDir().mkpath(tree.database(c.folderInsteadOfFile));
    const QStringList candidates =
        DatabaseCandidates(c.commandLine ? QString::fromLatin1(c.commandLine) : QString(), tree.places);
    // Compared as text, so the candidate must come back absolute and tidied: "../other/chosen.db3"
    // typed in work has to become other/chosen.db3 below the root, not work/../other/chosen.db3.
    EXPECT_EQ(FirstExistingFile(candidates), tree.database(c.opened));
}

// A file named on the command line stands alone. In command_line_file_missing_opens_nothing_else
// four of the usual places hold a database and still nothing is opened, so a mistyped path does
// not quietly open other data. The same goes when the named path is a folder.
INSTANTIATE_TEST_SUITE_P(
    Table, DatabaseSearchOrder,
    ::testing::Values(
        SearchCase{"nowhere", {}, Spot::None, nullptr, Spot::None},
        SearchCase{"working_folder_alone", {Spot::Working}, Spot::None, nullptr, Spot::Working},
        SearchCase{"working_folder_before_all_others",
                   {Spot::DataDir2, Spot::DataDir1, Spot::DataHome, Spot::Program, Spot::Working}, Spot::None, nullptr,
                   Spot::Working},
        SearchCase{"program_folder_before_data_folders", {Spot::DataDir1, Spot::DataHome, Spot::Program}, Spot::None,
                   nullptr, Spot::Program},
        SearchCase{"data_home_before_data_dirs", {Spot::DataDir2, Spot::DataDir1, Spot::DataHome}, Spot::None, nullptr,
                   Spot::DataHome},
        SearchCase{"data_dirs_in_their_order", {Spot::DataDir2, Spot::DataDir1}, Spot::None, nullptr, Spot::DataDir1},
        SearchCase{"last_data_dir", {Spot::DataDir2}, Spot::None, nullptr, Spot::DataDir2},
        SearchCase{"folder_named_like_the_database_is_passed_over", {Spot::DataDir2}, Spot::Working, nullptr,
                   Spot::DataDir2},
        SearchCase{"command_line_before_working_folder", {Spot::Working, Spot::CommandLine}, Spot::None,
                   "../other/chosen.db3", Spot::CommandLine},
        SearchCase{"command_line_file_missing_opens_nothing_else",
                   {Spot::Working, Spot::Program, Spot::DataHome, Spot::DataDir1}, Spot::None, "../other/chosen.db3",
                   Spot::None},
        SearchCase{"command_line_folder_is_no_database", {Spot::Working}, Spot::CommandLine, "../other/chosen.db3",
                   Spot::None}),
    [](const auto &info) { return std::string(info.param.name); });

// Works on path text only; none of these folders has to exist for a candidate to be listed.
TEST(DatabaseCandidates, DefaultsOfTheBaseDirectoryRulesAndEachPlaceOnce)
{
    Places p;
    p.workingFolder = QStringLiteral("/srv/work");
    p.programFile = QStringLiteral("/srv/work/glyvant");
    p.home = QStringLiteral("/home/u");
    // The working folder and the program's folder are both /srv/work, so their shared candidate
    // appears once and the list has four entries, not five. With no XDG variables set, the data
    // folders are .local/share in the home folder, then /usr/local/share and /usr/share.
    const QStringList expected{QStringLiteral("/srv/work/IPAmj.db3"), QStringLiteral("/home/u/.local/share/glyvant/IPAmj.db3"),
                               QStringLiteral("/usr/local/share/glyvant/IPAmj.db3"),
                               QStringLiteral("/usr/share/glyvant/IPAmj.db3")};
    EXPECT_EQ(DatabaseCandidates({}, p), expected);
    // relative paths in the variables are ignored, as the rules ask
    p.xdgDataHome = QStringLiteral("relative/data");
    // With no absolute entry left, the list counts as unset and the two system defaults come back.
    p.xdgDataDirs = QStringLiteral("relative:also/relative");
    EXPECT_EQ(DatabaseCandidates({}, p), expected);
    // The trailing slash of /opt/share/ goes, and the relative and the empty entry are dropped.
    // Since two absolute entries remain, the defaults are not added: /usr/local/share is missing
    // from the result.
    p.xdgDataDirs = QStringLiteral("/opt/share/:relative::/usr/share");
    EXPECT_EQ(DatabaseCandidates({}, p),
              (QStringList{QStringLiteral("/srv/work/IPAmj.db3"), QStringLiteral("/home/u/.local/share/glyvant/IPAmj.db3"),
                           QStringLiteral("/opt/share/glyvant/IPAmj.db3"), QStringLiteral("/usr/share/glyvant/IPAmj.db3")}));
    EXPECT_EQ(DatabaseCandidates(QStringLiteral("/data/x.db3"), p), QStringList{QStringLiteral("/data/x.db3")});
}

// Where the settings file goes, for program folders of each kind.
enum class ProgramFolder { BuildTree, NotWritable, SystemBin, UserBin };
// Relative is a variable that is set but not usable, and must lead to the same answer as Unset.
enum class ConfigHome { Set, Unset, Relative };
enum class Expect { BesideProgram, InXdgConfigHome, InDotConfig };

struct SettingsCase {
    const char *name;
    ProgramFolder folder;
    ConfigHome config;
    Expect where;
};

void PrintTo(const SettingsCase &c, std::ostream *os) { *os << c.name; }

class SettingsLocationRules : public ::testing::TestWithParam<SettingsCase> {};

// The config folders are not created beforehand, so the location has to be worked out without
// relying on them being there.
TEST_P(SettingsLocationRules, PicksTheFolder)
{
    const SettingsCase &c = GetParam();
    QTemporaryDir root;
    const auto at = [&](const char *rel) { return root.filePath(QString::fromLatin1(rel)); };
    Places p;
    p.workingFolder = at("work");
    p.home = at("home");
    // Makes usr/bin the neighbour of a data folder, which marks a program there as installed. The
    // build folder has no such neighbour.
    p.xdgDataDirs = at("usr/share");
    switch (c.folder) {
    case ProgramFolder::BuildTree: p.programFile = at("build/glyvant"); break;
    // This folder is left out of the tree on purpose: a missing folder cannot take a file whoever
    // runs the test, root included, so no permission bits are needed.
    case ProgramFolder::NotWritable: p.programFile = at("no-such-folder/glyvant"); break;
    case ProgramFolder::SystemBin: p.programFile = at("usr/bin/glyvant"); break;
    case ProgramFolder::UserBin: p.programFile = at("home/.local/bin/glyvant"); break;
    }
    // usr/bin and home/.local/bin are therefore writable here. Their rows show that being able to
    // write is not enough for settings to go beside an installed program.
    if (c.folder != ProgramFolder::NotWritable)
        QDir().mkpath(QFileInfo(p.programFile).absolutePath());
    // The relative value carries the same name as the usable one, so taking it by mistake would
    // give a path other than the one expected.
    p.xdgConfigHome = c.config == ConfigHome::Set        ? at("cfg")
                      : c.config == ConfigHome::Relative ? QStringLiteral("cfg")
                                                         : QString();
    const QString expected = c.where == Expect::BesideProgram     ? QFileInfo(p.programFile).absolutePath() + "/glyvant.ini"
                             : c.where == Expect::InXdgConfigHome ? at("cfg/glyvant/glyvant.ini")
                                                                  : at("home/.config/glyvant/glyvant.ini");
    EXPECT_EQ(SettingsLocation(p), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, SettingsLocationRules,
    ::testing::Values(
        SettingsCase{"writable_folder_keeps_them_beside_the_program", ProgramFolder::BuildTree, ConfigHome::Set,
                     Expect::BesideProgram},
        SettingsCase{"folder_not_writable_uses_xdg_config_home", ProgramFolder::NotWritable, ConfigHome::Set,
                     Expect::InXdgConfigHome},
        SettingsCase{"folder_not_writable_without_xdg_config_home_uses_dot_config", ProgramFolder::NotWritable,
                     ConfigHome::Unset, Expect::InDotConfig},
        SettingsCase{"relative_xdg_config_home_is_ignored", ProgramFolder::NotWritable, ConfigHome::Relative,
                     Expect::InDotConfig},
        SettingsCase{"installed_beside_a_data_dir_never_writes_into_bin", ProgramFolder::SystemBin, ConfigHome::Set,
                     Expect::InXdgConfigHome},
        SettingsCase{"installed_in_the_users_local_bin", ProgramFolder::UserBin, ConfigHome::Unset,
                     Expect::InDotConfig}),
    [](const auto &info) { return std::string(info.param.name); });

// Tries two obstacles in turn: a file that may not be written in a folder that may, then a folder
// that may not be written with no file in it. Either one must send the settings to the user's own
// folder.
TEST(SettingsLocation, ReadOnlyFolderOrFileBesideTheProgram)
{
    // Root is not held back by permission bits, so both obstacles would have no effect.
    if (getuid() == 0)
        GTEST_SKIP() << "root writes anywhere";
    QTemporaryDir root;
    Places p;
    p.home = root.filePath(QStringLiteral("home"));
    p.programFile = root.filePath(QStringLiteral("app/glyvant"));
    QDir().mkpath(root.filePath(QStringLiteral("app")));
    QFile ini(root.filePath(QStringLiteral("app/glyvant.ini")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.close();
    ini.setPermissions(QFileDevice::ReadOwner);
    EXPECT_EQ(SettingsLocation(p), root.filePath(QStringLiteral("home/.config/glyvant/glyvant.ini")));
    // Has to come before the folder loses its write bit, since removing a file needs write
    // permission on its folder.
    ini.remove();
    // The execute bit stays so that the folder can still be entered; only creating a file in it is
    // ruled out.
    QFile::setPermissions(root.filePath(QStringLiteral("app")), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(SettingsLocation(p), root.filePath(QStringLiteral("home/.config/glyvant/glyvant.ini")));
    QFile::setPermissions(root.filePath(QStringLiteral("app")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

// Which file is read and which written: a file beside the program that may
// not be written is read until the user has a file of their own.
struct SettingsFilesCase {
    const char *name;
    bool installed;     // the program in usr/bin, else in a build tree
    bool besideFile;    // glyvant.ini beside the program
    bool ownFile;       // the user's own file exists
    bool readsBeside;   // else reads the file it writes
    bool writesBeside;  // else writes the user's own file
};
// The long name already tells the row's story, so the five flags are not printed.
void PrintTo(const SettingsFilesCase &c, std::ostream *os) { *os << c.name; }
class SettingsFilesRules : public ::testing::TestWithParam<SettingsFilesCase> {};
TEST_P(SettingsFilesRules, ReadAndWritten)
{
    const SettingsFilesCase &c = GetParam();
    QTemporaryDir root;
    const auto at = [&](const char *rel) { return root.filePath(QString::fromLatin1(rel)); };
    Places p;
    p.workingFolder = at("work");
    p.home = at("home");
    p.xdgDataDirs = at("usr/share");
    // Set for all rows, so the user's own file has one fixed path whether it exists or not.
    p.xdgConfigHome = at("cfg");
    p.programFile = c.installed ? at("usr/bin/glyvant") : at("build/glyvant");
    const QString beside = QFileInfo(p.programFile).absolutePath() + QStringLiteral("/glyvant.ini");
    const QString own = at("cfg/glyvant/glyvant.ini");
    // An empty name stands for a file this row does not want, and the loop skips it. The files are
    // created empty, as only their presence counts.
    for (const QString &file : {c.besideFile ? beside : QString(), c.ownFile ? own : QString()}) {
        if (file.isEmpty())
            continue;
        QDir().mkpath(QFileInfo(file).absolutePath());
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // Needed even when no settings file was put there: build_tree_without_a_file expects to write
    // beside the program, and that takes an existing folder. The program file itself is never
    // created.
    QDir().mkpath(QFileInfo(p.programFile).absolutePath());
    const SettingsFiles files = SettingsFilesAt(p);
    // Unless the file beside the program is to be read, both names must be the same. The next
    // check then ties the written name to a real path, so two equal but wrong answers still fail.
    EXPECT_EQ(files.read, c.readsBeside ? beside : files.write);
    EXPECT_EQ(files.write, c.writesBeside ? beside : own);
}
// The flags follow the order of the fields. In the first row {installed, beside, no own file}
// reads beside and writes the own file; once the own file exists, the second row reads that one
// too and the file beside is left alone.
INSTANTIATE_TEST_SUITE_P(
    Table, SettingsFilesRules,
    ::testing::Values(
        SettingsFilesCase{"installed_reads_the_file_beside_it_until_the_user_has_one", true, true, false, true, false},
        SettingsFilesCase{"installed_with_the_users_own_file_reads_that", true, true, true, false, false},
        SettingsFilesCase{"installed_without_a_file_beside_it", true, false, false, false, false},
        SettingsFilesCase{"build_tree_reads_and_writes_beside_the_program", false, true, false, true, true},
        SettingsFilesCase{"build_tree_without_a_file", false, false, false, false, true}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(SettingsFilesAt, ReadOnlyFileBesideTheProgramIsReadNotWritten)
{
    QTemporaryDir root;
    const QString app = root.filePath(QStringLiteral("app"));
    QDir().mkpath(app);
    QFile ini(app + QStringLiteral("/glyvant.ini"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.close();
    // The checks inside gather text instead of using EXPECT, and the list is judged after the
    // call; an empty list means that both paths were right.
    const QStringList failures = RunUnprivileged(root.path(), [&] {
        QFile::setPermissions(app + QStringLiteral("/glyvant.ini"), QFileDevice::ReadOwner | QFileDevice::ReadOther);
        // Reading and entering stay allowed, so the file can be found and read but neither changed
        // nor replaced by a new one.
        QFile::setPermissions(app, QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadOther
                                       | QFileDevice::ExeOther);
        Places p;
        // xdgConfigHome stays unset, so the file to write is expected under .config in this home
        // folder, which does not exist yet.
        p.home = root.filePath(QStringLiteral("home"));
        p.programFile = app + QStringLiteral("/glyvant");
        const SettingsFiles files = SettingsFilesAt(p);
        QStringList out;
        if (files.read != app + QStringLiteral("/glyvant.ini"))
            out << QStringLiteral("read ") + files.read;
        if (files.write != root.filePath(QStringLiteral("home/.config/glyvant/glyvant.ini")))
            out << QStringLiteral("written ") + files.write;
        // Deleting glyvant.ini needs write permission on app, so the bit is given back before the
        // temporary tree is removed.
        QFile::setPermissions(app, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        return out;
    });
    EXPECT_TRUE(failures.isEmpty()) << failures.join(QLatin1Char('\n')).toStdString();
}

// Starts from a root that lacks even home, so one call has to create three levels.
TEST(MakeUserFolder, CreatesMissingParentsForTheUserOnly)
{
    QTemporaryDir root;
    const QString config = root.filePath(QStringLiteral("home/.config"));
    const QString folder = config + QStringLiteral("/glyvant");
    ASSERT_TRUE(MakeUserFolder(folder));
    // Qt reports the rights of the owner and those of the current user as separate flags. Both
    // sets are needed because the check below compares the whole value.
    const auto userOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                          | QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser;
    for (const QString &d : {root.filePath(QStringLiteral("home")), config, folder}) {
        ASSERT_TRUE(QFileInfo(d).isDir()) << d.toStdString();
        // Exact equality, so any right for the group or for others fails, on the parents as well
        // as on the last folder.
        EXPECT_EQ(QFileInfo(d).permissions(), userOnly) << d.toStdString();
    }
    // an existing folder is left as it is
    QFile::setPermissions(folder, userOnly | QFileDevice::ReadOther | QFileDevice::ExeOther);
    EXPECT_TRUE(MakeUserFolder(folder));
    // Rights the user has widened must survive a second call, which reports success without
    // tightening them.
    EXPECT_TRUE(QFileInfo(folder).permissions() & QFileDevice::ReadOther);
    // a file in the way is no folder
    QFile blocker(root.filePath(QStringLiteral("file")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // A path cannot lead through a regular file, so the folder cannot be made, and the caller
    // learns it from the result.
    EXPECT_FALSE(MakeUserFolder(root.filePath(QStringLiteral("file/glyvant"))));
}

TEST(UserSettingsFolder, XdgConfigHomeOrDotConfig)
{
    // The trailing slash must not lead to a double one in the joined path.
    EXPECT_EQ(UserSettingsFolder(QStringLiteral("/x/cfg/"), QStringLiteral("/home/u")), QStringLiteral("/x/cfg/glyvant"));
    EXPECT_EQ(UserSettingsFolder(QString(), QStringLiteral("/home/u")), QStringLiteral("/home/u/.config/glyvant"));
    // Gives the same answer as the unset variable above: only an absolute path is taken from
    // XDG_CONFIG_HOME.
    EXPECT_EQ(UserSettingsFolder(QStringLiteral("cfg"), QStringLiteral("/home/u")), QStringLiteral("/home/u/.config/glyvant"));
}

// args leaves out the program name, which the test puts in front. outputHas is only a fragment, so
// the wording around it may change freely.
struct CommandCase {
    const char *name;
    std::vector<const char *> args;
    CommandLine::Action action;
    const char *database;
    const char *outputHas;
};

// Prints the arguments as they would be typed, so a failing row can be tried in a shell.
void PrintTo(const CommandCase &c, std::ostream *os)
{
    *os << c.name << ":";
    for (const char *a : c.args)
        *os << ' ' << a;
}

class CommandLineCases : public ::testing::TestWithParam<CommandCase> {};

TEST_P(CommandLineCases, Parses)
{
    const CommandCase &c = GetParam();
    // A full path, while the help row expects "Usage: glyvant": the output must use the file name
    // alone.
    QStringList args{QStringLiteral("/usr/bin/glyvant")};
    for (const char *a : c.args)
        args << QString::fromUtf8(a);
    // The version is passed in, so the expected "glyvant 1.2" does not depend on the version being
    // built.
    const CommandLine r = ParseCommandLine(args, QStringLiteral("1.2"));
    EXPECT_EQ(r.action, c.action);
    EXPECT_EQ(r.databaseFile, QString::fromUtf8(c.database));
    EXPECT_TRUE(r.output.contains(QString::fromUtf8(c.outputHas))) << r.output.toStdString();
    // Each refusal must also point to the help, besides the row's own fragment about what was
    // wrong.
    if (c.action == CommandLine::Action::Refuse) {
        EXPECT_TRUE(r.output.contains(QStringLiteral("Try 'glyvant --help'"))) << r.output.toStdString();
    }
}

using A = CommandLine::Action;
// Help wins even after a valid --database, and a misspelt option is refused by name instead of
// being ignored. For "-platform offscreen" both words must be taken together; otherwise offscreen
// would be refused as a stray argument, as IPAmj.db3 is.
INSTANTIATE_TEST_SUITE_P(
    Table, CommandLineCases,
    ::testing::Values(CommandCase{"nothing_runs", {}, A::Run, "", ""},
                      CommandCase{"database_file", {"--database", "/d/x.db3"}, A::Run, "/d/x.db3", ""},
                      CommandCase{"database_with_equals", {"--database=自分.db3"}, A::Run, "自分.db3", ""},
                      CommandCase{"database_short", {"-d", "x.db3"}, A::Run, "x.db3", ""},
                      CommandCase{"help_names_the_options", {"--help"}, A::ShowHelp, "", "--database <FILE>"},
                      CommandCase{"help_short_uses_program_name", {"-h"}, A::ShowHelp, "", "Usage: glyvant [options]"},
                      CommandCase{"help_wins_over_a_database", {"--database", "x", "--help"}, A::ShowHelp, "", "Usage"},
                      CommandCase{"version", {"--version"}, A::ShowVersion, "", "glyvant 1.2\n"},
                      CommandCase{"version_short", {"-v"}, A::ShowVersion, "", "glyvant 1.2\n"},
                      CommandCase{"unknown_option", {"--databse", "x"}, A::Refuse, "", "Unknown option 'databse'"},
                      CommandCase{"unknown_short_option", {"-x"}, A::Refuse, "", "Unknown option 'x'"},
                      CommandCase{"database_without_value", {"--database"}, A::Refuse, "", "--database"},
                      CommandCase{"database_empty_value", {"--database="}, A::Refuse, "", "needs a file name"},
                      CommandCase{"stray_argument", {"IPAmj.db3"}, A::Refuse, "", "unexpected argument 'IPAmj.db3'"},
                      CommandCase{"qt_platform_option_passes", {"-platform", "offscreen"}, A::Run, "", ""},
                      CommandCase{"help_tells_how_to_run_natively", {"--help"}, A::ShowHelp, "", "-platform wayland"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(CommandLine, APlatformTheUserNamesIsKnownSoThatOursDoesNotOverrideIt)
{
    // Takes the list by value so that it can put the program name in front, which the parser
    // expects as the first entry.
    const auto named = [](QStringList args) {
        args.prepend(QStringLiteral("glyvant"));
        return ParseCommandLine(args, QStringLiteral("1.2")).platformNamed;
    };
    EXPECT_FALSE(named({}));
    EXPECT_TRUE(named({QStringLiteral("-platform"), QStringLiteral("wayland")}));
    // Both spellings count: one dash with the value as the next word, and two dashes with the
    // value after an equals sign.
    EXPECT_TRUE(named({QStringLiteral("--platform=xcb")}));
}

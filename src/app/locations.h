#pragma once
// Where the program looks for its database and keeps its settings. Every
// input comes from the caller, so the rules can be tested on any folders.
#include <QString>
#include <QStringList>

// The parts of the environment the rules depend on; variables as set, empty
// when unset.
struct Places {
    QString workingFolder;
    QString programFile;
    QString home;
    QString xdgDataHome;
    QString xdgDataDirs;
    QString xdgConfigHome;

    static Places current(const QString &programFile);
};

// $XDG_DATA_HOME, or ~/.local/share when it is unset or not an absolute path.
QString DataHome(const Places &p);
// The absolute folders of $XDG_DATA_DIRS, or /usr/local/share and /usr/share.
QStringList DataDirs(const Places &p);

// The files to try as the database, first hit wins, each once: IPAmj.db3 in
// the working folder, in the program's folder, in DataHome/glyvant and in each
// DataDirs/glyvant. A file named on the command line is the only candidate:
// when it is missing, a database found elsewhere would be a surprise.
QStringList DatabaseCandidates(const QString &commandLineFile, const Places &p);
// The first candidate that is a file (a folder of that name is not), or empty.
QString FirstExistingFile(const QStringList &candidates);

// True when the program file lies in the bin folder beside DataHome or one of
// DataDirs, as cmake --install and the package put it: such a folder belongs
// to the system (or to the user's installed programs), not to its settings.
bool IsInstalledProgram(const Places &p);
// The settings file: beside a program that is not installed when that folder
// can be written, otherwise glyvant.ini in the user's configuration folder.
QString SettingsLocation(const Places &p);
// The settings file read and the one written: SettingsLocation, read from a
// file beside the program that may not be written until the user has a file
// of their own; the fallback is the user's own file.
struct SettingsFiles;
SettingsFiles SettingsFilesAt(const Places &p);

// Creates the folder and any missing parent, each new one accessible to the
// user only; true when the folder exists afterwards.
bool MakeUserFolder(const QString &path);

/*
 * Works out, from one snapshot of the environment, where the database may lie and which settings
 * file is read and written. Places::current takes the snapshot. DatabaseCandidates turns it into
 * an ordered list through DataHome and DataDirs, and FirstExistingFile picks from that list. On
 * the settings side IsInstalledProgram steers SettingsLocation, whose answer SettingsFilesAt
 * completes with a file to read and a fallback. MakeUserFolder creates the folder before anything
 * is written there.
 */
#include "locations.h"

#include "settings.h"

#include <QDir>
#include <QFileInfo>

namespace {
const QString kDatabaseName = QStringLiteral("IPAmj.db3");
const QString kFolderName = QStringLiteral("glyvant");

void appendOnce(QStringList &list, const QString &path)
{
    // Cleaning comes before the comparison, so /a/b/ and /a/x/../b count as one path. Symbolic
    // links are not resolved.
    const QString clean = QDir::cleanPath(path);
    if (!list.contains(clean))
        list << clean;
}
}

Places Places::current(const QString &programFile)
{
    return {QDir::currentPath(),
            programFile,
            QDir::homePath(),
            qEnvironmentVariable("XDG_DATA_HOME"),
            qEnvironmentVariable("XDG_DATA_DIRS"),
            qEnvironmentVariable("XDG_CONFIG_HOME")};
}

QString DataHome(const Places &p)
{
    // The base-directory rules ignore a relative path in these variables.
    if (QDir::isAbsolutePath(p.xdgDataHome))
        return QDir::cleanPath(p.xdgDataHome);
    return QDir::cleanPath(p.home + QStringLiteral("/.local/share"));
}

QStringList DataDirs(const Places &p)
{
    QStringList dirs;
    // "/opt/share::rel:/opt/share/" yields /opt/share alone: the empty and relative parts are
    // dropped and the last one is a duplicate.
    for (const QString &d : p.xdgDataDirs.split(QLatin1Char(':'), Qt::SkipEmptyParts))
        if (QDir::isAbsolutePath(d))
            appendOnce(dirs, d);
    if (dirs.isEmpty())
        dirs << QStringLiteral("/usr/local/share") << QStringLiteral("/usr/share");
    return dirs;
}

QStringList DatabaseCandidates(const QString &commandLineFile, const Places &p)
{
    if (!commandLineFile.isEmpty())
        return {QDir::cleanPath(QDir(p.workingFolder).absoluteFilePath(commandLineFile))};
    QStringList out;
    appendOnce(out, QDir(p.workingFolder).filePath(kDatabaseName));
    appendOnce(out, QFileInfo(p.programFile).dir().filePath(kDatabaseName));
    appendOnce(out, DataHome(p) + QLatin1Char('/') + kFolderName + QLatin1Char('/') + kDatabaseName);
    for (const QString &d : DataDirs(p))
        appendOnce(out, d + QLatin1Char('/') + kFolderName + QLatin1Char('/') + kDatabaseName);
    return out;
}

QString FirstExistingFile(const QStringList &candidates)
{
    for (const QString &c : candidates)
        if (QFileInfo(c).isFile())
            return c;
    return {};
}

bool IsInstalledProgram(const Places &p)
{
    const QFileInfo program(p.programFile);
    const QString folder = QDir::cleanPath(program.absolutePath());
    if (QFileInfo(folder).fileName() != QLatin1String("bin"))
        return false;
    // For /usr/bin/glyvant the folder is /usr/bin and this gives /usr/share, which the default
    // DataDirs contain.
    const QString share = QDir::cleanPath(folder + QStringLiteral("/../share"));
    return share == DataHome(p) || DataDirs(p).contains(share);
}

QString SettingsLocation(const Places &p)
{
    const QString folder = UserSettingsFolder(p.xdgConfigHome, p.home);
    const QString rule = ChooseSettingsFiles(p.programFile, folder).write;
    if (!IsInstalledProgram(p))
        return rule;
    // Only the file name of the chosen path is kept; its folder is replaced by the user's.
    return QDir(folder).filePath(QFileInfo(rule).fileName());
}

SettingsFiles SettingsFilesAt(const Places &p)
{
    const QString write = SettingsLocation(p);
    const QString own = QDir(UserSettingsFolder(p.xdgConfigHome, p.home)).filePath(QFileInfo(write).fileName());
    const QFileInfo beside(QFileInfo(p.programFile).absoluteDir().filePath(QFileInfo(write).fileName()));
    // The file beside the program is read only while the file to write does not exist yet; after
    // the first save the two are the same.
    if (beside.absoluteFilePath() != QFileInfo(write).absoluteFilePath() && !QFileInfo::exists(write) && beside.isFile()
        && beside.isReadable())
        return {beside.absoluteFilePath(), write, own};
    return {write, write, own};
}

bool MakeUserFolder(const QString &path)
{
    const QString clean = QDir::cleanPath(QDir::current().absoluteFilePath(path));
    if (QFileInfo(clean).isDir())
        return true;
    const QString parent = QFileInfo(clean).absolutePath();
    // The recursion ends at an existing folder or at the root, which is its own parent.
    if (parent != clean && !MakeUserFolder(parent))
        return false;
    const auto userOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
    // The second test accepts a folder that another process created in the meantime.
    return QDir().mkdir(clean, userOnly) || QFileInfo(clean).isDir();
}

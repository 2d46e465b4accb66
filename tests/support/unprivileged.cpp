/*
 * Forks, runs the check in the child and brings its messages back through a pipe, joined by
 * newlines. For root, the folder tree changes owner before the fork and returns to root after the
 * child has ended. The parent reads to the end of the pipe before it waits, since a child blocked
 * on a full pipe would never exit.
 */
#include "unprivileged.h"

#include <QDirIterator>
#include <QFile>
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
constexpr uid_t kNobody = 65534;

void chownTree(const QString &folder, uid_t uid, gid_t gid)
{
    ::lchown(QFile::encodeName(folder).constData(), uid, gid);
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        ::lchown(QFile::encodeName(it.next()).constData(), uid, gid);
}
}

QStringList RunUnprivileged(const QString &folder, const std::function<QStringList()> &check)
{
    const bool root = ::getuid() == 0;
    int pipeFds[2];
    if (::pipe(pipeFds) != 0)
        return {QStringLiteral("no pipe")};
    if (root)
        chownTree(folder, kNobody, kNobody);
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeFds[0]);
        QStringList failures;
        // Groups and gid must go first: after setuid the process no longer has the right to change
        // them.
        if (root && (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0))
            failures << QStringLiteral("could not become an unprivileged user");
        else
            failures = check();
        const QByteArray out = failures.join(QLatin1Char('\n')).toUtf8();
        for (qsizetype done = 0; done < out.size();) {
            const ssize_t n = ::write(pipeFds[1], out.constData() + done, size_t(out.size() - done));
            if (n <= 0)
                break;
            done += n;
        }
        ::_exit(0);
    }
    ::close(pipeFds[1]);
    QByteArray out;
    char buf[4096];
    for (ssize_t n; (n = ::read(pipeFds[0], buf, sizeof buf)) > 0;)
        out.append(buf, n);
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (root)
        chownTree(folder, 0, 0);
    QStringList failures;
    // Splitting an empty string would give one empty message, which would count as a failure.
    if (!out.isEmpty())
        failures = QString::fromUtf8(out).split(QLatin1Char('\n'));
    // A crashed child may have written nothing, so silence alone does not count as a pass.
    if (child < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        failures << QStringLiteral("the check's process did not end normally");
    return failures;
}

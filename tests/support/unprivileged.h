#pragma once
// Read-only files and folders mean nothing to root, and the test run may be
// root's. A check of them runs in a child process that, when we are root,
// first becomes an unprivileged user (uid and gid 65534) and is given the
// folder it works in.
#include <QString>
#include <QStringList>
#include <functional>

// Runs check in the child; returns its failure messages (empty: passed).
QStringList RunUnprivileged(const QString &folder, const std::function<QStringList()> &check);

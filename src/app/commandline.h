#pragma once
// The program's command line: what to do, and the texts it prints.
#include <QString>
#include <QStringList>

struct CommandLine {
    enum class Action { Run, ShowHelp, ShowVersion, Refuse } action = Action::Run;
    QString databaseFile; // --database, empty when not given
    bool platformNamed = false; // Qt's -platform was given
    QString output;       // the help or version text, or the reason for refusing
};

// Exit codes of the program.
enum ExitCode { ExitOk = 0, ExitNoDatabase = 1, ExitUsage = 2 };

// arguments[0] is the program as started. Needs no application object, so
// --help and --version work without a display.
CommandLine ParseCommandLine(const QStringList &arguments, const QString &version);

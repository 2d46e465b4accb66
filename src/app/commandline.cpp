/*
 * Parses the arguments into a CommandLine that says what to do and carries the text to print;
 * nothing is printed and the program is not ended here. The checks run in a fixed order and the
 * first that applies decides: parse errors, help, version, stray arguments, and last an empty
 * database name. So --help beside a stray argument still shows the help, while --help beside an
 * unknown option is refused.
 */
#include "commandline.h"

#include <QCommandLineParser>
#include <QFileInfo>

CommandLine ParseCommandLine(const QStringList &arguments, const QString &version)
{
    const QString name = arguments.isEmpty() ? QStringLiteral("glyvant") : QFileInfo(arguments.first()).fileName();
    QCommandLineParser parser;
    // -database works as well as --database, as Qt's own options do.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(QStringLiteral(
        "Find a glyph of the IPAmj Mincho font by character, code point, MJ code, stroke count, radical or\n"
        "reading, see its whole family of variation sequences, and copy or paste it."));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Show this help and exit."));
    const QCommandLineOption showVersion({QStringLiteral("v"), QStringLiteral("version")},
                                         QStringLiteral("Show the version and exit."));
    // With single-dash words read as long options, the file must be an argument of its own or
    // follow '=': -d FILE works, but -dFILE is looked up as an option named dFILE and refused.
    const QCommandLineOption database({QStringLiteral("d"), QStringLiteral("database")},
                                      QStringLiteral("Open FILE as the character database."), QStringLiteral("FILE"));
    parser.addOptions({help, showVersion, database});
    // Qt's own options, which a desktop session or a user may pass: QApplication
    // reads them from the arguments itself.
    for (const char *qtOption : {"platform", "display", "style", "session"}) {
        // The value name makes each of these take the next argument as its value; without it, the
        // "wayland" of "-platform wayland" would be left over and refused as a stray argument.
        QCommandLineOption o(QString::fromLatin1(qtOption), QString(), QStringLiteral("value"));
        o.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(o);
    }

    CommandLine out;
    const QString tryHelp = QStringLiteral("Try '%1 --help' for more information.").arg(name);
    // parse() reports an error by its return value, where process() would print it and end the
    // program.
    if (!parser.parse(arguments)) {
        out.action = CommandLine::Action::Refuse;
        // One arg() call with all the strings fills the places in a single pass, so a "%2" typed
        // by the user is not taken for a place.
        out.output = QStringLiteral("%1: %2\n%3\n").arg(name, parser.errorText(), tryHelp);
        return out;
    }
    if (parser.isSet(help)) {
        out.action = CommandLine::Action::ShowHelp;
        // Without an application object, Qt's help text has this placeholder in its usage line, so
        // the program's name is put in here.
        out.output = parser.helpText().replace(QStringLiteral("<executable_name>"), name)
                     + QStringLiteral("\nWithout --database, the program opens the first IPAmj.db3 it finds in the working\n"
                                      "folder, the program's folder, $XDG_DATA_HOME/glyvant (~/.local/share/glyvant) and\n"
                                      "each folder of $XDG_DATA_DIRS followed by /glyvant (/usr/local/share/glyvant,\n"
                                      "/usr/share/glyvant). Exit status: 0, 1 when there is no database, 2 for a wrong\n"
                                      "command line. See glyvant(1).\n"
                                      "\nIn a Wayland session the program runs under Xwayland when there is an X display:\n"
                                      "only there can it stay on top and place its variant window. -platform wayland (or\n"
                                      "QT_QPA_PLATFORM=wayland) runs it as a Wayland window. Either way a double-click types\n"
                                      "into the window you came from on wlroots compositors (sway, Hyprland). On GNOME and KDE\n"
                                      "it pastes into an X window directly, and otherwise, once the desktop's dialog allowed it\n"
                                      "(asked once per run), copies and sends Alt+Tab and Ctrl+V through the desktop's remote\n"
                                      "desktop portal. Where there is none, or it was refused, it copies and you paste with Ctrl+V.\n");
        return out;
    }
    if (parser.isSet(showVersion)) {
        out.action = CommandLine::Action::ShowVersion;
        out.output = QStringLiteral("%1 %2\n").arg(name, version);
        return out;
    }
    if (!parser.positionalArguments().isEmpty()) {
        out.action = CommandLine::Action::Refuse;
        out.output = QStringLiteral("%1: unexpected argument '%2'; the database is given with --database FILE.\n%3\n")
                         .arg(name, parser.positionalArguments().first(), tryHelp);
        return out;
    }
    out.databaseFile = parser.value(database);
    out.platformNamed = parser.isSet(QStringLiteral("platform"));
    // An option not given and "--database=" both yield an empty value; isSet() tells them apart,
    // so that just the second is refused.
    if (parser.isSet(database) && out.databaseFile.isEmpty()) {
        out.action = CommandLine::Action::Refuse;
        out.output = QStringLiteral("%1: --database needs a file name.\n%2\n").arg(name, tryHelp);
    }
    return out;
}

#include "accessiblemenus.h"
#include "commandline.h"
#include "locations.h"
#include "mainwindow.h"
#include "platform.h"
#include "session.h"
#include "singleinstance.h"
#include "variantwindow.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QMessageBox>
#include <cstdio>
#include <memory>
#include <vector>

#ifndef GLYVANT_VERSION
#define GLYVANT_VERSION "0"
#endif
#ifndef GLYVANT_APP_ID
#define GLYVANT_APP_ID "glyvant"
#endif

namespace {
// The program file, before any application object exists: the database
// search looks beside it while the windows are not built yet.
QString programFile(const char *argv0)
{
    const QString self = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    return self.isEmpty() ? QFileInfo(QString::fromLocal8Bit(argv0)).absoluteFilePath() : self;
}

// Without a window system a message box cannot be shown; stderr has said it.
bool canShowWindows()
{
    return !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || !qEnvironmentVariableIsEmpty("DISPLAY")
           || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

void print(FILE *to, const QString &text)
{
    std::fputs(text.toLocal8Bit().constData(), to);
    std::fflush(to);
}
}

int main(int argc, char **argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const CommandLine command = ParseCommandLine(arguments, QStringLiteral(GLYVANT_VERSION));
    switch (command.action) {
    case CommandLine::Action::ShowHelp:
    case CommandLine::Action::ShowVersion:
        print(stdout, command.output);
        return ExitOk;
    case CommandLine::Action::Refuse:
        print(stderr, command.output);
        return ExitUsage;
    case CommandLine::Action::Run:
        break;
    }

    // The database check comes first, even when an instance is running.
    const Places places = Places::current(programFile(argv[0]));
    const QStringList lookedIn = DatabaseCandidates(command.databaseFile, places);
    const QString databasePath = FirstExistingFile(lookedIn);
    QString missing;
    if (databasePath.isEmpty()) {
        missing = QStringLiteral("データベースのファイルが見つかりません． \n\n探した場所：\n") + lookedIn.join(QLatin1Char('\n'));
        print(stderr, QStringLiteral("glyvant: ") + missing + QLatin1Char('\n'));
        if (!canShowWindows())
            return ExitNoDatabase;
    }

    // In a Wayland session the program prefers Xwayland; a platform the user
    // names wins. Given on the command line rather than the environment, so
    // that programs started from ours (the browser) keep the desktop's choice.
    const QString preferred =
        PreferredPlatform(SessionEnvironment::current(), command.platformNamed || !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"));
    ListOpenMenusInAccessibilityTree();
    std::vector<char *> qtArguments(argv, argv + argc);
    QByteArray platformOption("-platform"), platformValue = preferred.toLocal8Bit();
    if (!preferred.isEmpty()) {
        qtArguments.push_back(platformOption.data());
        qtArguments.push_back(platformValue.data());
    }
    qtArguments.push_back(nullptr);
    int qtArgc = int(qtArguments.size()) - 1;
    QApplication app(qtArgc, qtArguments.data());
    if (!preferred.isEmpty())
        qCInfo(lcPlatform).noquote() << "Wayland session with an X display: asked for" << preferred << "- running on"
                                     << QGuiApplication::platformName() << "(-platform wayland runs as a Wayland window)";
    QApplication::setApplicationName(QStringLiteral("Glyvant"));
    QApplication::setApplicationVersion(QStringLiteral(GLYVANT_VERSION));
    QGuiApplication::setDesktopFileName(QStringLiteral(GLYVANT_APP_ID));
    if (!missing.isEmpty()) {
        QMessageBox box(QMessageBox::Warning, QStringLiteral("起動失敗"), missing, QMessageBox::Ok);
        box.exec();
        return ExitNoDatabase;
    }
    SingleInstance instance;
    // The launcher's token lets the running window come forward where the
    // window system guards against windows that take the focus.
    const QByteArray token = qEnvironmentVariableIsEmpty("XDG_ACTIVATION_TOKEN") ? qgetenv("DESKTOP_STARTUP_ID")
                                                                                  : qgetenv("XDG_ACTIVATION_TOKEN");
    if (instance.start(token) == SingleInstance::Role::Secondary)
        return ExitOk;

    const std::unique_ptr<Platform> platform = CreatePlatform();
    MainWindowOptions options;
    options.databasePath = databasePath;
    // A new account may have no configuration folder yet.
    options.settingsFiles = SettingsFilesAt(places);
    MakeUserFolder(QFileInfo(options.settingsFiles.write).absolutePath());
    options.platform = platform.get();
    MainWindow window(options);
    QObject::connect(&instance, &SingleInstance::activationRequested, &window, &MainWindow::bringForward);
    // Neither the variant window nor the icon theme is needed before the
    // glyphs are on the screen; nothing can ask for variants sooner.
    std::unique_ptr<VariantWindow> variants;
    QObject::connect(&window, &MainWindow::firstPainted, &window, [&variants, &platform, &window] {
        // Transient for the main window: the window manager keeps it above it.
        variants = std::make_unique<VariantWindow>(*platform, &window);
        window.setVariantWindow(variants.get());
        QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral(GLYVANT_APP_ID)));
    });
    window.show();
    return app.exec();
}

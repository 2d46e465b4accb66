#include "mainwindow.h"
#include "platform.h"
#include "singleinstance.h"
#include "variantwindow.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <future>

int main(int argc, char **argv)
{
    // The database check comes first, even when an instance is running.
    const bool haveDatabase = QFileInfo(QStringLiteral("IPAmj.db3")).isFile();
    // Reading ~59,000 records takes as long as building the windows: read
    // them meanwhile, on a connection of their own.
    std::future<RecordList::Snapshot> records;
    if (haveDatabase)
        records = std::async(std::launch::async, [path = QDir::current().absoluteFilePath(QStringLiteral("IPAmj.db3"))] {
            return RecordList::load(path, RecordOrder::CodePoint);
        });

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Glyvant"));
    if (!haveDatabase) {
        QMessageBox box(QMessageBox::Warning, QStringLiteral("起動失敗"),
                        QStringLiteral("データベースのファイルが見つかりません． "), QMessageBox::Ok);
        box.exec();
        return 0;
    }
    SingleInstance instance;
    if (instance.start() == SingleInstance::Role::Secondary)
        return 0;

    const std::unique_ptr<Platform> platform = CreatePlatform();
    MainWindowOptions options;
    options.platform = platform.get();
    options.preloadedRecords = [&records] { return records.get(); };
    MainWindow window(options);
    // Transient for the main window: the window manager keeps it above it.
    VariantWindow variants(*platform, &window);
    window.setVariantWindow(&variants);
    QObject::connect(&instance, &SingleInstance::activationRequested, &window, &MainWindow::bringForward);
    window.show();
    return app.exec();
}

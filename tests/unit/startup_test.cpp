// The record list is read on a thread of its own while the program builds
// its windows, before the application object exists. Nothing on that path
// may make a QObject: the first thread that does becomes Qt's main thread.
#include "recordlist.h"

#include <QCoreApplication>
#include <filesystem>
#include <future>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <thread>

namespace {
QStringList messages;
void collect(QtMsgType, const QMessageLogContext &, const QString &msg) { messages << msg; }
}

TEST(Startup, ReadingTheRecordListFirstLeavesTheMainThreadMain)
{
    // A database made without Qt, so that this thread has touched no QObject yet.
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("glyvant-startup-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string db = (dir / "IPAmj.db3").string();
    sqlite3 *h = nullptr;
    ASSERT_EQ(sqlite3_open(db.c_str(), &h), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(h,
                           "create table mj (MJcode, ucs, ucsnum, ivs, font, kakusu, busyuNo, yomi, buname_public, sesaku);"
                           "create table busyu (code, busyuNo, kakusu, ucs, name, name_public);"
                           "create table hentaikana (ucs, font, MJcode, yomi, ucsparent);"
                           "create table itaiji (ucs, ivucs); create table oldnewucs (olducs, newucs);"
                           "insert into mj values ('MJ000010','U+4E00',19968,'','一',1,1,'','','');",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(h);

    // The reader has done its work and is still alive when the application
    // object is made, as in the program.
    std::promise<bool> loaded;
    std::promise<void> appMade;
    RecordList::Snapshot snapshot;
    std::thread reader([&] {
        bool ok = false;
        try {
            snapshot = RecordList::load(QString::fromStdString(db), RecordOrder::CodePoint);
            ok = true;
        } catch (...) {
        }
        loaded.set_value(ok);
        appMade.get_future().wait();
    });
    EXPECT_TRUE(loaded.get_future().get());
    qInstallMessageHandler(collect);
    int argc = 1;
    char name[] = "unit_startup";
    char *argv[] = {name, nullptr};
    {
        QCoreApplication app(argc, argv);
        appMade.set_value();
        reader.join();
        // the rows read there are shown here
        RecordList records(nullptr);
        records.open(std::move(snapshot));
        EXPECT_EQ(records.count(), 1);
    }
    qInstallMessageHandler(nullptr);
    for (const QString &m : messages)
        EXPECT_FALSE(m.contains(QStringLiteral("main() thread"))) << m.toStdString();
    std::filesystem::remove_all(dir);
}

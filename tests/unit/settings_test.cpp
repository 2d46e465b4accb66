#include "copytext.h"
#include "settings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
QByteArray bytes(const QString &path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}
void writeUtf16(const QString &path, const QString &text)
{
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write("\xFF\xFE", 2);
    f.write(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
}
}

class SettingsTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString path() const { return dir.filePath(QStringLiteral("glyvant.ini")); }
};

TEST_F(SettingsTest, FirstLoadCreatesByteOrderMarkOnlyAndGivesDefaults)
{
    const WindowSettings s = LoadWindowSettings(path(), 33);
    EXPECT_EQ(bytes(path()), QByteArray("\xFF\xFE", 2));
    EXPECT_EQ(s.Left, 0);
    EXPECT_EQ(s.Top, 33);
    EXPECT_EQ(s.Height, 554);
    EXPECT_EQ(s.Text, QStringLiteral("9089"));
}

TEST_F(SettingsTest, RoundTripKeepsJapaneseTextAndOtherContent)
{
    writeUtf16(path(), QStringLiteral("[Other]\r\nKey=keep\r\n"));
    const WindowSettings in{120, -40, 700, QString::fromUtf8("邉\U000E0110𠮟 かな")};
    ASSERT_TRUE(SaveWindowSettings(path(), in));
    const QByteArray raw = bytes(path());
    EXPECT_TRUE(raw.startsWith("\xFF\xFE"));
    const WindowSettings out = LoadWindowSettings(path());
    EXPECT_EQ(out.Left, 120);
    EXPECT_EQ(out.Top, -40);
    EXPECT_EQ(out.Height, 700);
    EXPECT_EQ(out.Text, in.Text);
    bool found = false;
    const QString text = QString::fromUtf16(reinterpret_cast<const char16_t *>(raw.constData() + 2), (raw.size() - 2) / 2);
    EXPECT_EQ(ReadProfileString(text, "Other", "key", &found), QStringLiteral("keep"));
    for (const char *k : {"Left=120", "Top=-40", "Height=700", "[MainForm]"})
        EXPECT_TRUE(text.contains(QLatin1String(k))) << k;
    // saving again replaces, never duplicates
    ASSERT_TRUE(SaveWindowSettings(path(), in));
    EXPECT_EQ(bytes(path()), raw);
}

TEST_F(SettingsTest, ValueFormsAndMalformedValues)
{
    struct Case {
        const char *value;
        int height;
    };
    for (const Case c : {Case{"0x300", 768}, Case{"0X300", 768}, Case{"$300", 768}, Case{"abc", 554}, Case{"", 554},
                         Case{"12px", 554}, Case{" 600 ", 600}, Case{"99999999999", 554}}) {
        writeUtf16(path(), QStringLiteral("[MainForm]\r\nHeight=%1\r\n").arg(QLatin1String(c.value)));
        EXPECT_EQ(LoadWindowSettings(path()).Height, c.height) << c.value;
    }
}

TEST_F(SettingsTest, GarbledFilesGiveDefaults)
{
    for (const QByteArray &junk : {QByteArray("\xFF\xFE\x00\xD8", 4), QByteArray("\x00\x01\x02garbage=\n[", 13),
                                   QByteArray(4096, '\xFF')}) {
        QFile f(path());
        f.open(QIODevice::WriteOnly);
        f.write(junk);
        f.close();
        const WindowSettings s = LoadWindowSettings(path(), 5);
        EXPECT_EQ(s.Height, 554);
        EXPECT_EQ(s.Left, 0);
    }
}

TEST_F(SettingsTest, UnwritableFileIsReportedAndLeftAsItWas)
{
    if (getuid() == 0)
        GTEST_SKIP() << "root writes anywhere";
    writeUtf16(path(), QStringLiteral("[MainForm]\r\nLeft=5\r\n"));
    QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    QString error;
    EXPECT_FALSE(SaveWindowSettings(path(), WindowSettings{}, &error));
    EXPECT_FALSE(error.isEmpty());
    QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(LoadWindowSettings(path()).Left, 5);
}

TEST_F(SettingsTest, SavingIntoAFolderThatIsNotThereFails)
{
    QString error;
    EXPECT_FALSE(SaveWindowSettings(dir.filePath(QStringLiteral("no/such/folder/x.ini")), WindowSettings{}, &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST_F(SettingsTest, PathBesideProgramOrInConfigFolder)
{
    EXPECT_EQ(SettingsFilePath(dir.filePath("glyvant"), "/cfg"), dir.filePath("glyvant.ini"));
    EXPECT_EQ(SettingsFilePath(dir.filePath("glyvant.exe"), "/cfg"), dir.filePath("glyvant.ini"));
    EXPECT_EQ(SettingsFilePath(QStringLiteral("/proc/no-such-dir/glyvant"), "/cfg"), QStringLiteral("/cfg/glyvant.ini"));
}

TEST_F(SettingsTest, LookupAddressesAreSettingsButOnlyWebAddresses)
{
    writeUtf16(path(), QStringLiteral("[Lookup]\r\nUnihanBaseURL=https://unihan.example.org/\r\n"
                                      "WiktionaryBaseURL=file:///usr/bin\r\nChiseBaseURL=javascript:alert(1)\r\n"));
    LookupBases b;
    LoadLookupBases(path(), b);
    EXPECT_EQ(b.UnihanBaseURL, QStringLiteral("https://unihan.example.org"));
    EXPECT_EQ(b.WiktionaryBaseURL, QStringLiteral("https://ja.wiktionary.org"));
    EXPECT_EQ(b.ChiseBaseURL, QStringLiteral("https://www.chise.org"));
    EXPECT_EQ(b.MJSearchBaseURL, QStringLiteral("https://moji.or.jp"));
}

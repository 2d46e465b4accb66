/*
 * Checks how the program's ini file is found, read and written, and how a saved window is fitted
 * into the screens there are. Most tests write a file byte for byte into a temporary folder, load
 * or save it through the settings functions, then compare the values or the raw bytes. Tests that
 * depend on permissions run their steps through RunUnprivileged and bring failures back as text.
 * Where the file to write lies in the user's folder, the order is to choose the files, prepare the
 * write, then save.
 */
#include "copytext.h"
#include "settings.h"
#include "unprivileged.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {
// Gives the raw bytes, so that tests can see the byte order mark and the line ends. A file that is
// not there gives an empty array, which the case of a link to nothing relies on when it compares
// before and after.
QByteArray bytes(const QString &path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}
// Writes the mark FF FE and then the text's 16-bit units in the machine's own order, which fits
// the mark on a little-endian one. The size counts units, not characters, so a character outside
// the basic plane takes four bytes.
void writeUtf16(const QString &path, const QString &text)
{
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write("\xFF\xFE", 2);
    f.write(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
}
}

// A new folder is made for each test and removed with it, so no test sees the file of another. The
// file itself is not there until the test writes it or a load creates it.
class SettingsTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString path() const { return dir.filePath(QStringLiteral("glyvant.ini")); }
};

TEST_F(SettingsTest, FirstLoadCreatesByteOrderMarkOnlyAndGivesDefaults)
{
    // The second argument is the Top to use when the file gives none, so 33 comes back here.
    // Loading a missing file also creates it, with the two bytes of the mark and nothing more.
    const WindowSettings s = LoadWindowSettings(path(), 33);
    EXPECT_EQ(bytes(path()), QByteArray("\xFF\xFE", 2));
    EXPECT_EQ(s.Left, 0);
    EXPECT_EQ(s.Top, 33);
    EXPECT_EQ(s.Height, 554);
    EXPECT_EQ(s.Text, QStringLiteral("9089"));
}

TEST_F(SettingsTest, EverySectionKeptInOneWriteWithWhatElseTheFileHolds)
{
    writeUtf16(path(), QStringLiteral("[Lookup]\r\nChiseBaseURL=https://chise.example.org\r\n"
                                      "[RemoteDesktop]\r\nRestoreToken=given-by-the-desktop\r\n[Other]\r\nKey=keep\r\n"));
    // Starts from a loaded state, as the program does, then changes every part of it before the
    // one save. The load afterwards shows which parts a save writes and which it leaves as the
    // file has them.
    StoredSettings s = LoadStoredSettings(path());
    EXPECT_EQ(s.lookup.ChiseBaseURL, QStringLiteral("https://chise.example.org"));
    EXPECT_EQ(s.restoreToken, QStringLiteral("given-by-the-desktop"));
    s.window = {10, 20, 600, QStringLiteral("邉"), true};
    s.panel = {true, QSize(400, 500)};
    s.zoom = {100, 50};
    s.cellCode = CellCode::MJCode;
    s.lookup.ChiseBaseURL = QStringLiteral("https://elsewhere.example.org"); // never written
    s.restoreToken.clear();                                                  // written only when given
    ASSERT_TRUE(SaveStoredSettings(path(), s));
    const StoredSettings back = LoadStoredSettings(path());
    EXPECT_EQ(back.window.Left, 10);
    EXPECT_EQ(back.window.Top, 20);
    EXPECT_EQ(back.window.Height, 600);
    EXPECT_EQ(back.window.Text, QStringLiteral("邉"));
    EXPECT_TRUE(back.panel.open);
    EXPECT_EQ(back.panel.size, QSize(400, 500));
    EXPECT_EQ(back.zoom.glyphCell, 100);
    EXPECT_EQ(back.zoom.variantCell, 50);
    EXPECT_EQ(back.cellCode, CellCode::MJCode);
    // The address changed in memory is not saved, and the cleared token does not erase the stored
    // one: both come back as the file first had them.
    EXPECT_EQ(back.lookup.ChiseBaseURL, QStringLiteral("https://chise.example.org"));
    EXPECT_EQ(back.restoreToken, QStringLiteral("given-by-the-desktop"));
    bool found = false;
    // A section the program knows nothing of must survive the save.
    EXPECT_EQ(ReadProfileString(ReadSettingsText(path()), "Other", "Key", &found), QStringLiteral("keep"));
}

TEST_F(SettingsTest, RoundTripKeepsJapaneseTextAndOtherContent)
{
    writeUtf16(path(), QStringLiteral("[Other]\r\nKey=keep\r\n"));
    // The text holds a variation selector and a kanji outside the basic plane, two units each,
    // besides plain kana. The negative Top is a valid position, as on a screen above the main one.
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
    // Skips the two bytes of the mark and halves the rest, since fromUtf16 wants a count of 16-bit
    // units.
    const QString text = QString::fromUtf16(reinterpret_cast<const char16_t *>(raw.constData() + 2), (raw.size() - 2) / 2);
    // The file has Key and the lookup asks for key: names match without regard to case.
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
    // Hexadecimal may be written with 0x, 0X or $: 300 is 3 × 256 = 768. Blanks around a number
    // are ignored, but a number must fill the rest of the value, so 12px gives the default 554, as
    // does a number too large for an int.
    for (const Case c : {Case{"0x300", 768}, Case{"0X300", 768}, Case{"$300", 768}, Case{"abc", 554}, Case{"", 554},
                         Case{"12px", 554}, Case{" 600 ", 600}, Case{"99999999999", 554}}) {
        writeUtf16(path(), QStringLiteral("[MainForm]\r\nHeight=%1\r\n").arg(QLatin1String(c.value)));
        EXPECT_EQ(LoadWindowSettings(path()).Height, c.height) << c.value;
    }
}

TEST_F(SettingsTest, GarbledFilesGiveDefaults)
{
    // The lengths are given because the second sample begins with a zero byte, where a plain C
    // string would end. The first is a mark followed by half a surrogate pair, the third 4096
    // bytes of FF.
    for (const QByteArray &junk : {QByteArray("\xFF\xFE\x00\xD8", 4), QByteArray("\x00\x01\x02garbage=\n[", 13),
                                   QByteArray(4096, '\xFF')}) {
        QFile f(path());
        f.open(QIODevice::WriteOnly);
        f.write(junk);
        // Closed before the load, or the bytes could still be in the buffer of this QFile.
        f.close();
        const WindowSettings s = LoadWindowSettings(path(), 5);
        EXPECT_EQ(s.Height, 554);
        EXPECT_EQ(s.Left, 0);
    }
}

TEST_F(SettingsTest, UnwritableFileIsReportedAndLeftAsItWas)
{
    writeUtf16(path(), QStringLiteral("[MainForm]\r\nLeft=5\r\n"));
    // root writes anywhere: the check runs as an unprivileged user
    const QStringList failures = RunUnprivileged(dir.path(), [this] {
        QStringList out;
        // Write permission is taken from the folder and not from the file. The save must fail all
        // the same, and must give a reason.
        QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        QString error;
        if (SaveWindowSettings(path(), WindowSettings{}, &error) || error.isEmpty())
            out << QStringLiteral("no error reported");
        // Put back before anything else, so that the temporary folder can be removed at the end
        // even if a check failed.
        QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        // 5 differs from the default Left of 0 that the refused save carried, so it shows that the
        // old content is still there.
        if (LoadWindowSettings(path()).Left != 5)
            out << QStringLiteral("the old file changed");
        return out;
    });
    EXPECT_TRUE(failures.isEmpty()) << failures.join(QLatin1Char('\n')).toStdString();
}

TEST_F(SettingsTest, SavingIntoAFolderThatIsNotThereFails)
{
    QString error;
    // Saving does not make missing folders; PrepareSettingsWrite does that, and has to run first.
    EXPECT_FALSE(SaveWindowSettings(dir.filePath(QStringLiteral("no/such/folder/x.ini")), WindowSettings{}, &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST_F(SettingsTest, PathBesideProgramOrInConfigFolder)
{
    // The ini file takes the program's name with or without .exe. When the folder beside the
    // program cannot be written, as under /proc, the name moves to the config folder, which need
    // not exist yet.
    EXPECT_EQ(ChooseSettingsFiles(dir.filePath("glyvant"), "/cfg").write, dir.filePath("glyvant.ini"));
    EXPECT_EQ(ChooseSettingsFiles(dir.filePath("glyvant.exe"), "/cfg").write, dir.filePath("glyvant.ini"));
    EXPECT_EQ(ChooseSettingsFiles(QStringLiteral("/proc/no-such-dir/glyvant"), "/cfg").write, QStringLiteral("/cfg/glyvant.ini"));
}

TEST_F(SettingsTest, LookupAddressesAreSettingsButOnlyWebAddresses)
{
    writeUtf16(path(), QStringLiteral("[Lookup]\r\nUnihanBaseURL=https://unihan.example.org/\r\n"
                                      "WiktionaryBaseURL=file:///usr/bin\r\nChiseBaseURL=javascript:alert(1)\r\n"));
    // An https address is taken, without its trailing slash. The file: and javascript: values fall
    // back to the built-in addresses, as does the one the file does not mention, so a bad value
    // costs no more than its own setting.
    const LookupBases b = LoadStoredSettings(path()).lookup;
    EXPECT_EQ(b.UnihanBaseURL, QStringLiteral("https://unihan.example.org"));
    EXPECT_EQ(b.WiktionaryBaseURL, QStringLiteral("https://ja.wiktionary.org"));
    EXPECT_EQ(b.ChiseBaseURL, QStringLiteral("https://www.chise.org"));
    EXPECT_EQ(b.MJSearchBaseURL, QStringLiteral("https://moji.or.jp"));
}

// ---- line ends, values kept as typed ----

namespace {
// The whole file as text, without its mark. Line ends are left as they are, since the tests below
// look at them.
QString text16(const QString &path)
{
    const QByteArray raw = bytes(path);
    return QString::fromUtf16(reinterpret_cast<const char16_t *>(raw.constData() + 2), (raw.size() - 2) / 2);
}
}

struct LineEndCase {
    const char *name;
    const char *eol;
};
void PrintTo(const LineEndCase &c, std::ostream *os) { *os << c.name; }
class SettingsLineEnds : public ::testing::TestWithParam<LineEndCase> {
protected:
    QTemporaryDir dir;
};
TEST_P(SettingsLineEnds, FileIsUpdatedInPlaceWithOneSection)
{
    const QString path = dir.filePath(QStringLiteral("glyvant.ini"));
    const QString eol = QString::fromLatin1(GetParam().eol);
    // The empty last string gives the final line an end of its own when the list is joined.
    writeUtf16(path, QStringList{"[MainForm]", "Left=10", "Top=20", "Height=300", "Text=abc", "[Lookup]",
                                 "UnihanBaseURL=https://unihan.example.org", ""}
                         .join(eol));
    ASSERT_TRUE(SaveWindowSettings(path, WindowSettings{111, 222, 333, QStringLiteral("9089")}));
    const WindowSettings s = LoadWindowSettings(path);
    EXPECT_EQ(s.Left, 111);
    EXPECT_EQ(s.Top, 222);
    EXPECT_EQ(s.Height, 333);
    EXPECT_EQ(s.Text, QStringLiteral("9089"));
    const QString text = text16(path);
    // A reader that failed to split the lines at this line end would not find the section, and a
    // second one would be added. One [MainForm] and one Left= show that the old values were
    // replaced where they stood.
    EXPECT_EQ(text.count(QStringLiteral("[MainForm]")), 1);
    EXPECT_EQ(text.count(QStringLiteral("Left=")), 1);
    const LookupBases b = LoadStoredSettings(path).lookup;
    EXPECT_EQ(b.UnihanBaseURL, QStringLiteral("https://unihan.example.org"));
}
INSTANTIATE_TEST_SUITE_P(Cases, SettingsLineEnds,
                         ::testing::Values(LineEndCase{"CrLf", "\r\n"}, LineEndCase{"Lf", "\n"}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(SettingsTest, MixedLineEndsAreReadAndWrittenAsCrLf)
{
    writeUtf16(path(), QStringLiteral("[MainForm]\nLeft=10\r\nTop=20\n"));
    ASSERT_TRUE(SaveWindowSettings(path(), WindowSettings{1, 2, 300, QStringLiteral("x")}));
    const QString text = text16(path());
    // Matches a line feed with anything but a carriage return before it. The first line of the
    // input, ending in a bare line feed, would match if it were kept as it was.
    EXPECT_FALSE(text.contains(QRegularExpression(QStringLiteral("[^\r]\n")))) << text.toStdString();
    EXPECT_EQ(LoadWindowSettings(path()).Top, 2);
}

// Texts an ini reader tends to alter, by trimming blanks or taking off quotes.
struct TextCase {
    const char *name;
    const char *text;
};
void PrintTo(const TextCase &c, std::ostream *os) { *os << c.name; }
class SettingsText : public ::testing::TestWithParam<TextCase> {
protected:
    QTemporaryDir dir;
};
TEST_P(SettingsText, ReadsBackExactlyAsWritten)
{
    const QString path = dir.filePath(QStringLiteral("glyvant.ini"));
    WindowSettings in;
    in.Text = QString::fromUtf8(GetParam().text);
    ASSERT_TRUE(SaveWindowSettings(path, in));
    EXPECT_EQ(LoadWindowSettings(path).Text, in.Text);
    // The second save goes over a file that already has the value, where quoting added twice, or
    // removed once too often, would show.
    ASSERT_TRUE(SaveWindowSettings(path, in)); // and again, over the first
    EXPECT_EQ(LoadWindowSettings(path).Text, in.Text);
}
// Numbers are read with the blanks around them ignored, but here two leading blanks and one
// trailing must come back, and so must quotes typed by the user. A change to how values are
// trimmed or quoted has to pass every row, above all the one with blanks outside quotes.
INSTANTIATE_TEST_SUITE_P(Cases, SettingsText, ::testing::Values(
    TextCase{"DoubleQuoted", "\"か\""}, TextCase{"SingleQuoted", "'か'"}, TextCase{"OuterBlanks", "  か "},
    TextCase{"IdeographicSpaces", "\u3000か\u3000"}, TextCase{"Tab", "\tか"}, TextCase{"OneQuote", "\""},
    TextCase{"QuoteInside", "a\"b"}, TextCase{"OpeningQuoteOnly", "\"か"}, TextCase{"QuotedAndBlank", " \"か\" "},
    TextCase{"OnlyBlanks", "   "}, TextCase{"Empty", ""}, TextCase{"EqualsAndBrackets", "[a=b]"},
    TextCase{"Selector", "邉\U000E0110"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(SettingsTest, LoneSurrogateInTheTextSurvives)
{
    WindowSettings in;
    // D842 is the first half of a surrogate pair and x cannot complete it. Passing the text
    // through UTF-8 on the way would put a replacement character in its place.
    in.Text = QString(QChar(char16_t(0xD842))) + QStringLiteral("x");
    ASSERT_TRUE(SaveWindowSettings(path(), in));
    EXPECT_EQ(LoadWindowSettings(path()).Text, in.Text);
}

// ---- geometry ----

TEST_F(SettingsTest, LeftZeroIsAPositionAndAMissingLeftIsNone)
{
    writeUtf16(path(), QStringLiteral("[MainForm]\r\nLeft=0\r\nTop=40\r\n"));
    // A stored 0 and a missing Left both load as 0, so SavedPosition is what tells them apart.
    EXPECT_TRUE(LoadWindowSettings(path()).SavedPosition);
    writeUtf16(path(), QStringLiteral("[MainForm]\r\nTop=40\r\n"));
    // A Top alone makes no position, and neither does a Left that is not a number, as in the next
    // case.
    EXPECT_FALSE(LoadWindowSettings(path()).SavedPosition);
    writeUtf16(path(), QStringLiteral("[MainForm]\r\nLeft=abc\r\n"));
    EXPECT_FALSE(LoadWindowSettings(path()).SavedPosition);
}

// The numbers are 64 bits wide, so that a Left or Height at the limits of int, as a damaged file
// may hold, can be added up without overflow.
struct FitCase {
    const char *name;
    qint64 left, top, width, height;
    QList<QRect> areas;
    QRect expect;
};
void PrintTo(const FitCase &c, std::ostream *os) { *os << c.name; }
class FitFrameTable : public ::testing::TestWithParam<FitCase> {};
TEST_P(FitFrameTable, FrameLandsInsideAScreen)
{
    const FitCase &c = GetParam();
    // 200 is the least height a frame may get. LowestInt shows it: a hugely negative height
    // becomes 200, while the position stays.
    const QRect got = FitFrame(c.left, c.top, c.width, c.height, c.areas, 200);
    EXPECT_EQ(got, c.expect) << got.x() << "," << got.y() << " " << got.width() << "x" << got.height();
}
// The second area starts at y 24, as under a panel along the top. The third adjoins it on the
// right and ends at x 3200.
const QRect kSmall(0, 0, 1024, 768), kPanel(0, 24, 1920, 1056), kRight(1920, 0, 1280, 1024);
// The size is bounded first, then the frame is moved as little as needed: in a width of 1024 a
// frame of 577 can start at 447 at most. Straddling from 1800, it has 120 pixels on the left
// screen and 457 on the right, so it goes to the right one and starts at 1920. With no screen at
// all the position is left alone and the height is cut to 32767.
INSTANTIATE_TEST_SUITE_P(Cases, FitFrameTable, ::testing::Values(
    FitCase{"InsideStays", 100, 50, 577, 554, {kSmall}, QRect(100, 50, 577, 554)},
    FitCase{"LeftZeroStays", 0, 0, 577, 554, {kSmall}, QRect(0, 0, 577, 554)},
    FitCase{"FarRight", 50000, 50, 577, 554, {kSmall}, QRect(1024 - 577, 50, 577, 554)},
    FitCase{"FarLeft", -5000, 50, 577, 554, {kSmall}, QRect(0, 50, 577, 554)},
    FitCase{"FromALargerScreen", 3000, 1800, 577, 554, {kSmall}, QRect(1024 - 577, 768 - 554, 577, 554)},
    FitCase{"AboveThePanel", 100, 0, 577, 554, {kPanel}, QRect(100, 24, 577, 554)},
    FitCase{"TallerThanTheScreen", 100, 50, 577, 99999, {kSmall}, QRect(100, 0, 577, 768)},
    FitCase{"LowestInt", 100, 50, 577, qint64(INT_MIN), {kSmall}, QRect(100, 50, 577, 200)},
    FitCase{"HighestInts", qint64(INT_MAX), qint64(INT_MAX), 577, qint64(INT_MAX), {kSmall}, QRect(447, 0, 577, 768)},
    FitCase{"SecondScreenStays", 2000, 100, 577, 554, {kPanel, kRight}, QRect(2000, 100, 577, 554)},
    FitCase{"StraddlingTakesTheLargerPart", 1800, 100, 577, 554, {kPanel, kRight}, QRect(1920, 100, 577, 554)},
    FitCase{"BeyondBothTakesTheNearest", 9000, 100, 577, 554, {kPanel, kRight}, QRect(3200 - 577, 100, 577, 554)},
    FitCase{"NoScreenOnlyBoundsTheHeight", 10, 20, 577, 99999, {}, QRect(10, 20, 577, 32767)}),
    [](const auto &info) { return std::string(info.param.name); });

// The wanted rectangle is the frame with its decorations, the expected one the client area inside
// them.
struct FramedCase {
    const char *name;
    QRect wanted;
    QMargins margins;
    QRect area;
    QRect client;
};
void PrintTo(const FramedCase &c, std::ostream *os) { *os << c.name; }
class FramedClientTable : public ::testing::TestWithParam<FramedCase> {};
// The client of a frame fitted into the area: the title bar counts in the
// position as in the height, so the frame's bottom is the area's at most.
TEST_P(FramedClientTable, TheWholeFrameLiesInTheArea)
{
    const FramedCase &c = GetParam();
    const QRect got = FitFramedClient(c.wanted, c.margins, c.area, 200);
    EXPECT_EQ(got, c.client) << got.x() << "," << got.y() << " " << got.width() << "x" << got.height();
    const QRect frame = got.marginsAdded(c.margins);
    // An area lower than the least client height plus the margins, 225 with the margins below,
    // cannot hold the frame, so there only the client rectangle is compared. A null area has
    // height 0 and is left out the same way.
    if (c.area.height() >= 200 + c.margins.top() + c.margins.bottom())
        EXPECT_TRUE(c.area.contains(frame)) << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height();
}
const QRect kSxga(0, 0, 1280, 1024);
// Left, top, right and bottom: a frame is 2 pixels wider and 25 higher than its client.
const QMargins kOpenbox(1, 20, 1, 5);
// HangingBelowTheBottom in numbers: the frame of 600 is moved up to 1024 − 600 = 424, so the
// client starts at 424 + 20 = 444 and is 600 − 25 = 575 high. A wanted height of 50 would leave 25
// for the client, so the least height, 200, applies instead. When the area is too low even for
// that, the frame keeps its top inside and hangs out below.
INSTANTIATE_TEST_SUITE_P(Cases, FramedClientTable, ::testing::Values(
    // the saved frame as tall as the screen, at its top right: 999 under a 20-px title bar
    FramedCase{"AsTallAsTheScreen", QRect(717, 0, 563, 1024), kOpenbox, kSxga, QRect(718, 20, 561, 999)},
    FramedCase{"FarOffAndTallerThanTheScreen", QRect(50000, -5000, 563, 99999), kOpenbox, kSxga, QRect(718, 20, 561, 999)},
    FramedCase{"InsideStays", QRect(100, 50, 563, 554), kOpenbox, kSxga, QRect(101, 70, 561, 529)},
    FramedCase{"BelowAPanel", QRect(100, 0, 563, 600), kOpenbox, QRect(0, 24, 1920, 1056), QRect(101, 44, 561, 575)},
    FramedCase{"HangingBelowTheBottom", QRect(100, 900, 563, 600), kOpenbox, kSxga, QRect(101, 444, 561, 575)},
    FramedCase{"NoMarginsTheFrameIsTheClient", QRect(0, -10, 561, 2000), QMargins(), kSxga, QRect(0, 0, 561, 1024)},
    FramedCase{"NeverShorterThanTheLeast", QRect(0, 0, 563, 50), kOpenbox, kSxga, QRect(1, 20, 561, 200)},
    FramedCase{"AScreenTooShortKeepsTheTopOnIt", QRect(0, 300, 563, 600), kOpenbox, QRect(0, 0, 800, 180), QRect(1, 20, 561, 200)},
    FramedCase{"NoAreaOnlyTheLeast", QRect(5, 5, 563, 50), kOpenbox, QRect(), QRect(6, 25, 561, 200)}),
    [](const auto &info) { return std::string(info.param.name); });

// ---- which file is read, which is written ----

namespace {
// Gives an empty list when the two are equal, so the callers can append the result without asking.
// Failures are gathered as text because the checks run inside RunUnprivileged and are judged after
// it.
QStringList expectEq(const QString &what, const QString &got, const QString &want)
{
    if (got == want)
        return {};
    return {what + QStringLiteral(": got ") + got + QStringLiteral(", expected ") + want};
}
const auto kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
// Permission bits in octal, such as 700; the mask drops the file type. The structure is zeroed
// first, so a path that cannot be read gives 0 and fails the comparison.
QString mode(const QString &path)
{
    struct stat st{};
    ::stat(QFile::encodeName(path).constData(), &st);
    return QString::number(st.st_mode & 07777, 8);
}
// Mode 505. Listing and entering stay allowed, so a file in the folder can still be read, but none
// can be made or replaced.
const auto kReadOnlyFolder = QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadOther | QFileDevice::ExeOther;
}

TEST_F(SettingsTest, WritableFileBesideTheProgramIsReadAndWritten)
{
    // The program's folder does not exist yet, so no more is asked than that both paths agree.
    // Once it is made, the file beside the program serves for reading and writing, though there is
    // no file yet.
    const SettingsFiles f = ChooseSettingsFiles(dir.filePath(QStringLiteral("bin/glyvant")), dir.filePath("cfg"));
    EXPECT_EQ(f.read, f.write);
    QDir().mkpath(dir.filePath(QStringLiteral("bin")));
    const SettingsFiles g = ChooseSettingsFiles(dir.filePath(QStringLiteral("bin/glyvant")), dir.filePath("cfg"));
    EXPECT_EQ(g.read, dir.filePath(QStringLiteral("bin/glyvant.ini")));
    EXPECT_EQ(g.write, g.read);
}

TEST_F(SettingsTest, ReadOnlyFileBesideTheProgramIsReadUntilTheUserHasAFile)
{
    const QString bin = dir.filePath(QStringLiteral("bin")), cfg = dir.filePath(QStringLiteral("cfg"));
    QDir().mkpath(bin);
    writeUtf16(bin + "/glyvant.ini", QStringLiteral("[MainForm]\r\nLeft=70\r\nTop=80\r\n[Lookup]\r\n"
                                                    "ChiseBaseURL=https://chise.example.org\r\n"));
    const QStringList failures = RunUnprivileged(dir.path(), [&] {
        // The file and its folder both lose write permission; the file goes first, while the
        // folder is still as it was made.
        QFile::setPermissions(bin + "/glyvant.ini", QFileDevice::ReadOwner);
        QFile::setPermissions(bin, kReadOnlyFolder);
        QStringList out;
        const SettingsFiles f = ChooseSettingsFiles(bin + "/glyvant", cfg + "/glyvant");
        // Reading and writing part here: the values come from beside the program, the next save
        // goes to the user's folder.
        out << expectEq("read", f.read, bin + "/glyvant.ini") << expectEq("write", f.write, cfg + "/glyvant/glyvant.ini");
        const WindowSettings s = LoadWindowSettings(f.read);
        out << expectEq("left", QString::number(s.Left), "70");
        // the first save goes to the user's folder, made private, and keeps the other sections
        QString error;
        // The order matters: the user's folder is not there yet and saving would fail without it.
        // Saving is given only the new path, so it is the preparation, which knows both, that has
        // to bring the old content across.
        if (!PrepareSettingsWrite(f, &error) || !SaveWindowSettings(f.write, WindowSettings{1, 2, 300, "x"}, &error))
            out << "save: " + error;
        // The config folder was missing as well, so two levels are made, and both must be closed
        // to others.
        out << expectEq("cfg mode", mode(cfg), "700") << expectEq("cfg/glyvant mode", mode(cfg + "/glyvant"), "700");
        const LookupBases b = LoadStoredSettings(f.write).lookup;
        out << expectEq("lookup kept", b.ChiseBaseURL, "https://chise.example.org");
        // from then on the user's own file is read and written
        const SettingsFiles g = ChooseSettingsFiles(bin + "/glyvant", cfg + "/glyvant");
        // The same call as before gives another answer now, because the user's file exists. Left
        // tells the two files apart: 1 in the user's, 70 still in the one beside the program.
        out << expectEq("read later", g.read, cfg + "/glyvant/glyvant.ini") << expectEq("write later", g.write, g.read);
        out << expectEq("left later", QString::number(LoadWindowSettings(g.read).Left), "1");
        out << expectEq("beside untouched", QString::number(LoadWindowSettings(bin + "/glyvant.ini").Left), "70");
        return out;
    });
    EXPECT_TRUE(failures.isEmpty()) << failures.join(QLatin1Char('\n')).toStdString();
}

TEST_F(SettingsTest, ReadOnlyProgramFolderAndNoConfigFolderYet)
{
    const QString bin = dir.filePath(QStringLiteral("bin")), home = dir.filePath(QStringLiteral("home"));
    QDir().mkpath(bin);
    QDir().mkpath(home);
    const QStringList failures = RunUnprivileged(dir.path(), [&] {
        QFile::setPermissions(bin, kReadOnlyFolder);
        // Others may read and enter this folder, mode 705, so that a change of its mode by the
        // preparation would be noticed.
        QFile::setPermissions(home, kOwnerOnly | QFileDevice::ReadOther | QFileDevice::ExeOther);
        QStringList out;
        const SettingsFiles f = ChooseSettingsFiles(bin + "/glyvant", home + "/.config/glyvant");
        // With nothing to read in either place, both paths are the user's file.
        out << expectEq("read", f.read, home + "/.config/glyvant/glyvant.ini") << expectEq("write", f.write, f.read);
        LoadWindowSettings(f.read); // the folder is not there: nothing created, defaults
        QString error;
        if (!PrepareSettingsWrite(f, &error) || !SaveWindowSettings(f.write, WindowSettings{5, 6, 300, "か"}, &error))
            out << "save: " + error;
        out << expectEq("text", LoadWindowSettings(f.write).Text, "か");
        for (const QString &folder : {home + "/.config", home + "/.config/glyvant"})
            out << expectEq(folder + " mode", mode(folder), "700");
        // Only folders made by the preparation become 700; one that was there keeps its mode.
        out << expectEq("home mode kept", mode(home), "705");
        // a folder that cannot be made is reported
        const SettingsFiles g{bin + "/sub/glyvant.ini", bin + "/sub/glyvant.ini"};
        // The program's folder is read-only, so no folder can be made in it. The failure must come
        // with a reason.
        if (PrepareSettingsWrite(g, &error) || error.isEmpty())
            out << "no error for a folder that cannot be made";
        return out;
    });
    EXPECT_TRUE(failures.isEmpty()) << failures.join(QLatin1Char('\n')).toStdString();
}

TEST_F(SettingsTest, LookupAddressesOfASaneLengthOnly)
{
    const QString host = QStringLiteral("https://unihan.example.org/");
    struct Case {
        const char *name;
        QString value;
        bool taken;
    };
    // The padding is worked out from the length of the host part, so the first value has exactly
    // kMaxLookupBaseLength characters and the second one more. The limit is therefore inclusive,
    // and a longer address is dropped whole, not cut.
    const Case cases[] = {
        {"AtTheLimit", host + QString(kMaxLookupBaseLength - host.size(), QLatin1Char('a')), true},
        {"OneOver", host + QString(kMaxLookupBaseLength - host.size() + 1, QLatin1Char('a')), false},
        {"TenKilobytes", host + QString(10000, QLatin1Char('a')), false},
    };
    for (const Case &c : cases) {
        writeUtf16(path(), QStringLiteral("[Lookup]\r\nUnihanBaseURL=") + c.value + QStringLiteral("\r\n"));
        const LookupBases b = LoadStoredSettings(path()).lookup;
        // A refused address gives the value a default-constructed LookupBases has.
        EXPECT_EQ(b.UnihanBaseURL, c.taken ? c.value : LookupBases().UnihanBaseURL) << c.name;
    }
}

// ---- files of any size, files that are not ours, links ----

namespace {
// Writes bytes without adding a mark, for UTF-8 files and for files that are no text at all. The
// ASSERT needs a function returning void and leaves only this helper, not the test that calls it.
void writeBytes(const QString &path, const QByteArray &b)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(b);
}
QString utf16Text(const QByteArray &raw)
{
    return QString::fromUtf16(reinterpret_cast<const char16_t *>(raw.constData() + 2), (raw.size() - 2) / 2);
}
// A hand-written file: many sections, [Lookup] and MainForm at its end.
QString longSettings(int lines)
{
    // Every note has a section of its own, so a lost or doubled one can be counted. The sections
    // the program reads come last, where a reader that stops at some size would miss them.
    QString t;
    for (int i = 0; i < lines; ++i)
        t += QStringLiteral("[Note%1]\nText=手書きの設定 %1 行目：邉󠄏𠮟\n").arg(i);
    return t + QStringLiteral("[Lookup]\nUnihanBaseURL=https://example.org/u\n[MainForm]\nHeight=700\nText=末尾の行\n");
}
}

// The flag says how the file is first written: UTF-16 with a mark, or UTF-8 without one.
struct SizeCase {
    const char *name;
    int lines;
    bool utf16;
};
void PrintTo(const SizeCase &c, std::ostream *os) { *os << c.name; }
class SettingsOfAnySize : public ::testing::TestWithParam<SizeCase> {};
TEST_P(SettingsOfAnySize, AreReadAndWrittenWhole)
{
    const SizeCase &c = GetParam();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("glyvant.ini"));
    const QString original = longSettings(c.lines);
    if (c.utf16) {
        writeUtf16(path, original);
    } else {
        writeBytes(path, original.toUtf8());
    }
    // The last line of the file, so this load has to get through all that precedes it.
    EXPECT_EQ(LoadWindowSettings(path).Text, QStringLiteral("末尾の行"));
    ASSERT_TRUE(SaveWindowSettings(path, WindowSettings{7, 8, 600, QStringLiteral("新しい")}));
    // A second pass, writing back what was just read. The file is in UTF-16 by now even if it
    // began as UTF-8, so this shows that the larger form can be read and written again.
    ASSERT_TRUE(WriteSettingsText(path, ReadSettingsText(path)));
    const QString saved = utf16Text(bytes(path));
    bool found = false;
    // The first, the middle and the last note: with 16000 of them, numbers 0, 8000 and 15999.
    for (int i : {0, c.lines / 2, c.lines - 1})
        EXPECT_EQ(ReadProfileString(saved, QStringLiteral("Note%1").arg(i), QStringLiteral("Text"), &found),
                  QStringLiteral("手書きの設定 %1 行目：邉󠄏𠮟").arg(i));
    EXPECT_EQ(ReadProfileString(saved, QStringLiteral("Lookup"), QStringLiteral("UnihanBaseURL"), &found),
              QStringLiteral("https://example.org/u"));
    const WindowSettings back = LoadWindowSettings(path);
    EXPECT_EQ(back.Height, 600);
    EXPECT_EQ(back.Text, QStringLiteral("新しい"));
    // Fewer would mean notes lost on the way, more would mean sections written twice.
    EXPECT_EQ(saved.count(QStringLiteral("[Note")), c.lines) << "every section once";
}
// With 16000 notes the text takes about 1.2 million bytes in UTF-16 but a little under a million
// in UTF-8. The second case therefore passes one megabyte only when it is saved.
INSTANTIATE_TEST_SUITE_P(Cases, SettingsOfAnySize, ::testing::Values(
    SizeCase{"Small", 3, true},
    SizeCase{"Utf8OverOneMegabyteOnceInUtf16", 16000, false},
    SizeCase{"Utf16OverOneMegabyte", 16000, true}),
    [](const auto &info) { return std::string(info.param.name); });

// The function makes the file or link at the path; anything a link should point to goes into the
// folder given beside it. The word must appear both in the error of a save and in the notice.
struct ForeignCase {
    const char *name;
    std::function<void(const QString &path, const QString &folder)> make;
    const char *said; // a word of the notice
};
void PrintTo(const ForeignCase &c, std::ostream *os) { *os << c.name; }
class SettingsNotOurs : public ::testing::TestWithParam<ForeignCase> {};
TEST_P(SettingsNotOurs, AreKeptByteIdenticalSaidOnceAndOursWrittenInTheUsersFolder)
{
    const ForeignCase &c = GetParam();
    QTemporaryDir program, config;
    const QString beside = program.filePath(QStringLiteral("glyvant.ini"));
    const QString own = config.filePath(QStringLiteral("glyvant/glyvant.ini"));
    c.make(beside, program.path());
    // Noted before any call, along with the content behind the link, so that the end of the test
    // can show that neither the link nor its target was touched.
    const bool link = QFileInfo(beside).isSymLink();
    const QString target = link ? QFileInfo(beside).symLinkTarget() : beside;
    const QByteArray before = bytes(target);

    // Written directly, the file is refused, with the reason.
    QString error;
    // Both ways of writing must refuse the file by themselves, without relying on the caller to
    // have asked AvoidForeignSettingsFile first.
    EXPECT_FALSE(SaveWindowSettings(beside, WindowSettings{}, &error));
    EXPECT_TRUE(error.contains(QString::fromUtf8(c.said))) << error.toStdString();
    EXPECT_FALSE(WriteSettingsText(beside, QStringLiteral("[X]\r\n")));

    QString notice;
    // The three paths are the file to read, the file to write and the user's own file. The first
    // two are the foreign file here, so writing has to move to the third, and the notice names
    // both files and the reason.
    const SettingsFiles files = AvoidForeignSettingsFile({beside, beside, own}, &notice);
    EXPECT_TRUE(notice.contains(beside)) << notice.toStdString();
    EXPECT_TRUE(notice.contains(own)) << notice.toStdString();
    EXPECT_TRUE(notice.contains(QString::fromUtf8(c.said))) << notice.toStdString();
    EXPECT_EQ(files.write, own);
    // The folder glyvant does not exist in the config folder yet, so the write is prepared before
    // the save. The preparation must not carry over content from the file it is avoiding.
    ASSERT_TRUE(PrepareSettingsWrite(files, &error)) << error.toStdString();
    ASSERT_TRUE(SaveWindowSettings(files.write, WindowSettings{10, 20, 600, QStringLiteral("邉")}, &error))
        << error.toStdString();
    EXPECT_EQ(LoadWindowSettings(own).Text, QStringLiteral("邉"));
    EXPECT_FALSE(utf16Text(bytes(own)).contains(QStringLiteral("root:"))) << "nothing of what a link shows is copied";

    // For the link to nothing both readings are empty; in the other cases this compares real
    // content.
    EXPECT_EQ(bytes(target), before);
    EXPECT_EQ(QFileInfo(beside).isSymLink(), link);

    // Once the user's own file exists, it serves without a word.
    notice.clear();
    // The same arguments as before; the difference is that the user's file now exists. Both paths
    // then point to it and the notice stays empty, so the user is not told at every start.
    const SettingsFiles again = AvoidForeignSettingsFile({beside, beside, own}, &notice);
    EXPECT_TRUE(notice.isEmpty()) << notice.toStdString();
    EXPECT_EQ(again.read, own);
    EXPECT_EQ(again.write, own);
}
// The literal in BinaryWithNul is split after 7F because the E that follows would be read as
// another hexadecimal digit. Its length, 7, is given because of the zero bytes inside.
INSTANTIATE_TEST_SUITE_P(Cases, SettingsNotOurs, ::testing::Values(
    ForeignCase{"ShiftJis",
                [](const QString &p, const QString &) {
                    // [MainForm] Text=漢字 in Shift_JIS
                    writeBytes(p, QByteArray("[MainForm]\r\nText=\x8A\xBF\x8E\x9A\r\nHeight=700\r\n"));
                },
                "UTF-8"},
    ForeignCase{"Latin1", [](const QString &p, const QString &) { writeBytes(p, "[Lookup]\r\nNote=caf\xE9\r\n"); }, "UTF-8"},
    ForeignCase{"BinaryWithNul", [](const QString &p, const QString &) { writeBytes(p, QByteArray("\x7F" "ELF\0\0\x01", 7)); },
                "UTF-8"},
    ForeignCase{"OverTheSizeLimit",
                [](const QString &p, const QString &) {
                    // The section line makes the file 12 bytes larger than the limit. The content
                    // is plain ASCII, so its size is the one thing wrong with it.
                    writeBytes(p, QByteArray("[MainForm]\r\n") + QByteArray(int(kMaxSettingsBytes), ';'));
                },
                "大きすぎ"},
    ForeignCase{"LinkToAnotherFile",
                [](const QString &p, const QString &folder) {
                    const QString passwd = QDir(folder).filePath(QStringLiteral("passwd"));
                    writeBytes(passwd, "root:x:0:0:root:/root:/bin/bash\n");
                    // QFile::link takes the target first and the name of the link second.
                    ASSERT_TRUE(QFile::link(passwd, p));
                },
                "シンボリックリンク"},
    ForeignCase{"LinkToOurOwnKindOfFile",
                [](const QString &p, const QString &folder) {
                    const QString real = QDir(folder).filePath(QStringLiteral("real.ini"));
                    // The target is a file the program could read and write without trouble, so
                    // this case shows that being a link is reason enough.
                    writeUtf16(real, QStringLiteral("[MainForm]\r\nHeight=700\r\n"));
                    ASSERT_TRUE(QFile::link(real, p));
                },
                "シンボリックリンク"},
    ForeignCase{"LinkToNothing",
                [](const QString &p, const QString &folder) {
                    ASSERT_TRUE(QFile::link(QDir(folder).filePath(QStringLiteral("made-by-following")), p));
                },
                "シンボリックリンク"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(SettingsTest, ALinkToNothingIsNeverCreatedThrough)
{
    const QString target = dir.filePath(QStringLiteral("made-by-following"));
    ASSERT_TRUE(QFile::link(target, path()));
    // A load creates a missing file, and a link to nothing looks like a missing file to a plain
    // existence check. Opening it for writing would create the target, wherever that is.
    LoadWindowSettings(path());
    EXPECT_FALSE(QFileInfo::exists(target));
    EXPECT_TRUE(QFileInfo(path()).isSymLink());
}

TEST_F(SettingsTest, ANotOursFileWithoutAFolderOfTheUsersIsNotWrittenAndSaysSo)
{
    writeBytes(path(), "Text=\x8A\xBF\r\n");
    const QByteArray before = bytes(path());
    QString notice;
    // The user's own path is the foreign file too, so there is nowhere left to write. An empty
    // write path stands for that, and the notice says that nothing will be saved.
    const SettingsFiles files = AvoidForeignSettingsFile({path(), path(), path()}, &notice);
    EXPECT_TRUE(files.write.isEmpty());
    EXPECT_TRUE(notice.contains(QStringLiteral("保存しません"))) << notice.toStdString();
    EXPECT_EQ(bytes(path()), before);
}

TEST_F(SettingsTest, ReplacingTheContentReplacesALinkNeverItsTarget)
{
    const QString target = dir.filePath(QStringLiteral("target"));
    writeBytes(target, "keep me\n");
    ASSERT_TRUE(QFile::link(target, path()));
    // The new content takes the place of the link itself. Writing through the opened path would
    // have changed the target instead.
    ASSERT_TRUE(ReplaceFileContent(path(), QByteArray("new")));
    EXPECT_EQ(bytes(target), QByteArray("keep me\n"));
    EXPECT_FALSE(QFileInfo(path()).isSymLink());
    EXPECT_EQ(bytes(path()), QByteArray("new"));
    // The two are the target and the new file. Hidden files are counted as well, so a temporary
    // one left by the replacement would make three.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System).size(), 2) << "no file left behind";
}

// A restore token is written only when it is one: a huge one would outgrow
// the settings file and lock every later save, a line break would add keys.
struct TokenWriteCase {
    const char *name;
    QString token;
    // Empty where the token is refused.
    QString written; // what reads back
};
void PrintTo(const TokenWriteCase &c, std::ostream *os) { *os << c.name; }
class RestoreTokenWrite : public ::testing::TestWithParam<TokenWriteCase> {};
TEST_P(RestoreTokenWrite, OnlyATokenIsWrittenAndTheRestStays)
{
    const TokenWriteCase &c = GetParam();
    const QString before = QStringLiteral("[MainForm]\r\nText=邉\r\n[RemoteDesktop]\r\nRestoreToken=old-1\r\n");
    const QString after = WriteRestoreToken(before, c.token);
    // A refused token does not leave old-1 in force: reading then gives an empty token. This
    // differs from SaveStoredSettings, which keeps the stored token when it is given an empty one.
    EXPECT_EQ(ReadRestoreToken(after), c.written);
    // The text may grow by 256 units at most, which ten million characters would exceed even if
    // they were cut down generously.
    EXPECT_LE(after.size(), before.size() + 256);
    bool found = false;
    EXPECT_EQ(ReadProfileString(after, QStringLiteral("MainForm"), QStringLiteral("Text"), &found), QStringLiteral("邉"));
    // The second token carries a line break and a [View] section with a CellCode; written as it
    // is, it would change a setting that has nothing to do with tokens.
    EXPECT_FALSE(after.contains(QStringLiteral("[View]")));
}
// The replacement character is what decoding puts where the bytes were not valid text, so a token
// holding one is no longer the token that was given.
INSTANTIATE_TEST_SUITE_P(Cases, RestoreTokenWrite, ::testing::Values(
    TokenWriteCase{"AToken", QStringLiteral("new-2"), QStringLiteral("new-2")},
    TokenWriteCase{"TenMegabytes", QString(10'000'000, QLatin1Char('t')), {}},
    TokenWriteCase{"ALineBreakAndASection", QStringLiteral("x\r\n[View]\r\nCellCode=2"), {}},
    TokenWriteCase{"ANul", QStringLiteral("a") + QChar(0) + QStringLiteral("b"), {}},
    TokenWriteCase{"AReplacementCharacter", QStringLiteral("a\uFFFDb"), {}}),
    [](const auto &info) { return std::string(info.param.name); });

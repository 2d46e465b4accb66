/*
 * Reads and writes the program's settings file, chooses which file to use and fits saved window
 * positions to the screens. Reading goes from InspectSettingsFile, which classifies and decodes
 * the bytes, to small readers that each pick their keys out of the whole text. Saving inspects the
 * file again, passes its text through the matching writers so that other lines survive, and hands
 * the encoded result to ReplaceFileContent. ChooseSettingsFiles, AvoidForeignSettingsFile and
 * PrepareSettingsWrite work on the same set of read, write and fallback paths. A file that cannot
 * be decoded, is too large or is a symbolic link is not rewritten by the save functions.
 */
#include "settings.h"

#include "codepoint.h"

#include <QUrl>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringList>
#include <QStringDecoder>
#include <QtEndian>
#include <algorithm>
#include <optional>
#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {
const QString kSection = QStringLiteral("MainForm");

// The text of a file in one of the encodings the program reads; nullopt for
// any other (Shift_JIS, a binary file), which must not be rewritten.
std::optional<QString> decode(const QByteArray &bytes)
{
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        // unit by unit: what was written comes back, lone surrogates too
        const bool little = bytes.at(0) == '\xFF';
        QString text;
        text.reserve((bytes.size() - 2) / 2);
        // Starts after the two-byte mark and takes whole units only: FF FE 41 00 gives the one
        // character "A", and an odd last byte is left out.
        for (qsizetype i = 2; i + 1 < bytes.size(); i += 2)
            text.append(QChar(little ? qFromLittleEndian<char16_t>(bytes.constData() + i)
                                     : qFromBigEndian<char16_t>(bytes.constData() + i)));
        return text;
    }
    const QByteArray utf8 = bytes.startsWith("\xEF\xBB\xBF") ? bytes.mid(3) : bytes;
    // A text file holds no NUL; a hand-written one is UTF-8 or not ours.
    if (utf8.contains('\0'))
        return std::nullopt;
    // Stateless makes a sequence cut off at the end of the file an error instead of something kept
    // for a next call. The conversion runs on the assignment to text, so hasError() has to be
    // asked after it.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(utf8);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

// Writes UTF-16 little-endian with its mark, whatever encoding the file had before: "A" becomes FF
// FE 41 00. Unpaired surrogates pass through unchanged, as they do in decode.
QByteArray encode(const QString &text)
{
    QByteArray out("\xFF\xFE", 2);
    out.resize(2 + text.size() * 2);
    for (qsizetype i = 0; i < text.size(); ++i)
        qToLittleEndian<char16_t>(text.at(i).unicode(), out.data() + 2 + i * 2);
    return out;
}

// The lines of a profile file, whichever line end it uses.
QStringList profileLines(const QString &content)
{
    // Text that ends with a line end yields one empty last element: "a\r\nb\r\n" gives "a", "b"
    // and "". WriteProfileString relies on this when it drops that element.
    QStringList lines = content.split(QLatin1Char('\n'));
    for (QString &line : lines)
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    return lines;
}

bool quotedValue(const QString &v)
{
    // The size check keeps a lone quote mark from counting as both the opening and the closing
    // one.
    return v.size() >= 2
           && ((v.startsWith(QLatin1Char('"')) && v.endsWith(QLatin1Char('"')))
               || (v.startsWith(QLatin1Char('\'')) && v.endsWith(QLatin1Char('\''))));
}

// Blanks outside and inside the brackets are ignored, so " [ MainForm ] " gives "MainForm". The
// name is set only when the result is true.
bool sectionLine(const QString &line, QString *name)
{
    const QString t = line.trimmed();
    if (t.size() < 2 || !t.startsWith(QLatin1Char('[')) || !t.endsWith(QLatin1Char(']')))
        return false;
    *name = t.mid(1, t.size() - 2).trimmed();
    return true;
}

// A missing key, text that is no number and a number outside int all give nullopt, so callers have
// one case for falling back to a default. 3000000000, for example, is refused rather than wrapped.
std::optional<int> readInt(const QString &content, const QString &key)
{
    bool found = false;
    const QString v = ReadProfileString(content, kSection, key, &found);
    if (!found)
        return std::nullopt;
    const auto n = ParseInteger(v.trimmed());
    if (!n || *n < INT_MIN || *n > INT_MAX)
        return std::nullopt;
    return int(*n);
}
}

// Returns the value of the first matching key; section and key names ignore case, and a section
// that appears twice is searched both times. The flag tells an empty value from a missing key, and
// its pointer must not be null.
QString ReadProfileString(const QString &content, const QString &section, const QString &key, bool *found)
{
    *found = false;
    bool inSection = false;
    for (const QString &line : profileLines(content)) {
        QString name;
        if (sectionLine(line, &name)) {
            inSection = name.compare(section, Qt::CaseInsensitive) == 0;
            continue;
        }
        if (!inSection)
            continue;
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // Skips lines without "=" and lines with nothing before it.
        if (eq <= 0)
            continue;
        if (line.left(eq).trimmed().compare(key, Qt::CaseInsensitive) == 0) {
            *found = true;
            // Only the first "=" separates, so a value may contain more of them. Blanks are
            // trimmed before one pair of quotes is removed, which lets quoted text keep its outer
            // blanks.
            QString v = line.mid(eq + 1).trimmed();
            if (quotedValue(v))
                v = v.mid(1, v.size() - 2);
            return v;
        }
    }
    return {};
}

// Returns the whole content with one entry set: the key's line is replaced where the section has
// it, otherwise the entry is added to the section, which is created if needed. Other lines keep
// their text, but every line end becomes CRLF.
QString WriteProfileString(const QString &content, const QString &section, const QString &key, const QString &value)
{
    QStringList lines = content.isEmpty() ? QStringList() : profileLines(content);
    // Drops the empty piece after the last line end; otherwise each save would add a blank line,
    // as the return below appends a line end of its own.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    // Values are one line; anything else would break the file's structure.
    QString v = value;
    v.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    // ReadProfileString trims the value and removes one pair of quotes, so a value that would lose
    // something by that gets an extra pair. The value "a" with its own quotes is stored as ""a""
    // and reads back with them.
    if (v.trimmed() != v || quotedValue(v))
        v = QLatin1Char('"') + v + QLatin1Char('"');
    const QString entry = key + QLatin1Char('=') + v;
    int sectionAt = -1, insertAt = -1;
    for (int i = 0; i < lines.size(); ++i) {
        QString name;
        if (sectionLine(lines[i], &name)) {
            // The next header ends the section, so an entry never lands in the section that
            // follows.
            if (sectionAt >= 0)
                break;
            if (name.compare(section, Qt::CaseInsensitive) == 0) {
                sectionAt = i;
                insertAt = i + 1;
            }
            continue;
        }
        if (sectionAt < 0)
            continue;
        const qsizetype eq = lines[i].indexOf(QLatin1Char('='));
        if (eq > 0 && lines[i].left(eq).trimmed().compare(key, Qt::CaseInsensitive) == 0) {
            lines[i] = entry;
            return lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
        }
        // Keeps the insertion point behind the last line that is not blank. With [MainForm],
        // Left=1, a blank line and [Lookup], it goes from 1 to 2, and the new entry stands before
        // the blank line.
        if (!lines[i].trimmed().isEmpty())
            insertAt = i + 1;
    }
    if (sectionAt < 0) {
        lines << QLatin1Char('[') + section + QLatin1Char(']');
        insertAt = int(lines.size());
    }
    lines.insert(insertAt, entry);
    return lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

// Classifies the file without changing it; text is filled only when the content could be decoded.
// An empty file counts as text, not as missing.
SettingsFileState InspectSettingsFile(const QString &path)
{
    SettingsFileState state;
    const QFileInfo entry(path);
    // Asks about the link itself, while exists() and isFile() below look at what it points to.
    state.symbolicLink = entry.isSymLink();
    if (!entry.exists()) // a link to nothing reads as missing, and is still a link
        return state;
    QFile f(path);
    // The file type is tested before opening, so a folder, pipe or device is never opened.
    if (!entry.isFile() || !f.open(QIODevice::ReadOnly)) {
        state.content = SettingsFileState::Content::Unreadable;
        return state;
    }
    state.size = f.size();
    // Read one byte past the limit: a file that grows meanwhile is still caught.
    const QByteArray bytes = f.read(kMaxSettingsBytes + 1);
    if (bytes.size() > kMaxSettingsBytes) {
        // The size taken before reading may be smaller than what was read if the file has grown;
        // the larger one goes into the message.
        state.size = qMax(state.size, qint64(bytes.size()));
        state.content = SettingsFileState::Content::TooLarge;
        return state;
    }
    state.size = bytes.size();
    // A failed read can return part of the file. Passing that off as text would let the next save
    // replace the file with the part.
    if (f.error() != QFileDevice::NoError) {
        state.content = SettingsFileState::Content::Unreadable;
        return state;
    }
    if (auto text = decode(bytes)) {
        state.content = SettingsFileState::Content::Text;
        state.text = std::move(*text);
    } else {
        state.content = SettingsFileState::Content::Undecodable;
    }
    return state;
}

QString SettingsFileState::whyKept(const QString &path) const
{
    // Comes before the content, because a link is kept even when its target reads as good text.
    if (symbolicLink)
        return QStringLiteral("設定ファイル %1 はシンボリックリンクです．リンクもその先のファイルも書き換えません．").arg(path);
    switch (content) {
    case Content::Undecodable:
        return QStringLiteral("設定ファイル %1 は UTF-16 (BOM 付き) でも UTF-8 でもない文字コードで書かれています．"
                              "読めないまま書き換えると内容が壊れるので，そのまま残します．")
            .arg(path);
    case Content::TooLarge:
        return QStringLiteral("設定ファイル %1 は %2 バイトあり，設定ファイルとしては大きすぎます (上限 %3 バイト)．"
                              "読まずにそのまま残します．")
            .arg(path)
            .arg(size)
            .arg(kMaxSettingsBytes);
    case Content::Unreadable:
        return QStringLiteral("設定ファイル %1 を読めません．そのまま残します．").arg(path);
    case Content::Missing:
    case Content::Text:
        break;
    }
    return {};
}

// Writes a temporary file in the target's own folder and then renames it over the target. Until
// the rename the old file is untouched, and rename() works only within one file system, hence the
// same folder. The error pointer may be null.
bool ReplaceFileContent(const QString &path, const QByteArray &bytes, QString *error)
{
#ifdef Q_OS_UNIX
    const QByteArray target = QFile::encodeName(QFileInfo(path).absoluteFilePath());
    auto fail = [error, &path](int err) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(path, qt_error_string(err));
        return false;
    };
    // A name of our own beside it, made exclusively: never someone's link.
    QByteArray temporary = target + ".XXXXXX";
    // mkostemp fills in the X's of the array in place and creates the file readable and writable
    // by its owner only. O_CLOEXEC keeps the descriptor out of programs started meanwhile.
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
        return fail(errno);
    struct stat old;
    // lstat looks at the name itself, so a link does not lend its target's mode. With no regular
    // file there, the owner-only mode of the temporary file stays.
    if (::lstat(target.constData(), &old) == 0 && S_ISREG(old.st_mode)) {
        // A file we may not write is not replaced just because its folder allows it.
        if (::access(target.constData(), W_OK) != 0) {
            // Saved first, since close and unlink may overwrite errno before the message is made.
            const int err = errno;
            ::close(fd);
            ::unlink(temporary.constData());
            return fail(err);
        }
        ::fchmod(fd, old.st_mode & 07777);
    }
    qsizetype done = 0;
    while (done < bytes.size()) {
        // write may take fewer bytes than offered, so the loop goes on from done until everything
        // is written; an interrupted call is simply repeated.
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // A write of zero bytes sets no errno, so EIO stands in for it.
            const int err = n < 0 ? errno : EIO;
            ::close(fd);
            ::unlink(temporary.constData());
            return fail(err);
        }
        done += n;
    }
    // The new content is on the disk before the name points at it.
    if (::fsync(fd) != 0 || ::close(fd) != 0) {
        const int err = errno;
        ::unlink(temporary.constData());
        return fail(err);
    }
    // rename() replaces the name itself: a link there is replaced, its target untouched.
    if (::rename(temporary.constData(), target.constData()) != 0) {
        const int err = errno;
        ::unlink(temporary.constData());
        return fail(err);
    }
    return true;
#else
    // QSaveFile would follow the link and replace its target, so a link is refused beforehand.
    if (QFileInfo(path).isSymLink()) {
        if (error)
            *error = QStringLiteral("%1 はシンボリックリンクです．").arg(path);
        return false;
    }
    QSaveFile out(path);
    // Nothing reaches the real file before commit(); if an earlier step fails, the destructor
    // discards the temporary file.
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) < 0 || !out.commit()) {
        if (error)
            *error = out.errorString();
        return false;
    }
    return true;
#endif
}

namespace {
WindowSettings readWindowSettings(const QString &content, int defaultTop)
{
    WindowSettings s;
    const std::optional<int> left = readInt(content, QStringLiteral("Left"));
    // Left alone decides whether a position was saved; a file holding only Top does not count as
    // having one.
    s.SavedPosition = left.has_value();
    s.Left = left.value_or(0);
    s.Top = readInt(content, QStringLiteral("Top")).value_or(defaultTop);
    s.Height = readInt(content, QStringLiteral("Height")).value_or(s.Height);
    bool found = false;
    const QString text = ReadProfileString(content, kSection, QStringLiteral("Text"), &found);
    // An empty Text entry is a real value and replaces the default, while a missing one leaves it.
    if (found)
        s.Text = text;
    return s;
}

QString writeWindowSettings(const QString &content, const WindowSettings &s)
{
    // Each call works on the result of the one before, so passing content again further down would
    // lose the earlier entries.
    QString text = WriteProfileString(content, kSection, QStringLiteral("Left"), QString::number(s.Left));
    text = WriteProfileString(text, kSection, QStringLiteral("Top"), QString::number(s.Top));
    text = WriteProfileString(text, kSection, QStringLiteral("Height"), QString::number(s.Height));
    return WriteProfileString(text, kSection, QStringLiteral("Text"), s.Text);
}

LookupBases readLookupBases(const QString &content)
{
    LookupBases bases;
    // The pointers lead into bases, so a key that is missing or refused below leaves that base's
    // default in place.
    const std::pair<const char *, QString *> keys[] = {{"UnihanBaseURL", &bases.UnihanBaseURL},
                                                      {"WiktionaryBaseURL", &bases.WiktionaryBaseURL},
                                                      {"ChiseBaseURL", &bases.ChiseBaseURL},
                                                      {"MJSearchBaseURL", &bases.MJSearchBaseURL}};
    for (const auto &[key, value] : keys) {
        bool found = false;
        QString v = ReadProfileString(content, QStringLiteral("Lookup"), QLatin1String(key), &found).trimmed();
        // All trailing slashes go before the length and address checks, so an accepted base never
        // ends with one.
        while (v.endsWith(QLatin1Char('/')))
            v.chop(1);
        const QUrl url(v, QUrl::StrictMode);
        // only web addresses: the text is opened by the desktop's default handler
        // A sane length too: the whole address is handed to the browser.
        if (found && v.size() <= kMaxLookupBaseLength && url.isValid()
            && (url.scheme() == QLatin1String("https") || url.scheme() == QLatin1String("http")) && !url.host().isEmpty())
            *value = v;
    }
    return bases;
}
}

StoredSettings LoadStoredSettings(const QString &path, int defaultTop)
{
    StoredSettings s;
    // Set before the early return, so a start without a file also gets the caller's default.
    s.window.Top = defaultTop;
    const SettingsFileState file = InspectSettingsFile(path);
    if (file.content == SettingsFileState::Content::Missing) {
        // A link to nothing is left alone: creating it would create its target.
        if (!file.symbolicLink)
            ReplaceFileContent(path, QByteArray("\xFF\xFE", 2));
        // The result of creating the file is not checked: a folder that cannot be written must not
        // keep the program from starting with its defaults.
        return s;
    }
    // For content that was not decoded the text is empty, so the window and lookup readers fall
    // back to defaults. A link that reads as text is still used, though it is not written.
    const QString &content = file.text;
    s.window = readWindowSettings(content, defaultTop);
    s.lookup = readLookupBases(content);
    s.panel = ReadPanelSettings(content);
    s.zoom = ReadZoomSettings(content);
    s.cellCode = ReadCellCode(content);
    // SaveStoredSettings does not write restoreToken, so changing it in the struct alone does not
    // reach the file.
    s.restoreToken = ReadRestoreToken(content);
    s.compose = ReadComposeSettings(content);
    return s;
}

// Loads everything and keeps one part, so it also creates a missing file as LoadStoredSettings
// does.
WindowSettings LoadWindowSettings(const QString &path, int defaultTop) { return LoadStoredSettings(path, defaultTop).window; }

// An empty result may mean an empty, missing, unreadable or undecodable file; callers who need to
// know which must use InspectSettingsFile.
QString ReadSettingsText(const QString &path) { return InspectSettingsFile(path).text; }

namespace {
// The file's text when the program may replace it; a message otherwise.
std::optional<QString> writableText(const QString &path, QString *error)
{
    SettingsFileState file = InspectSettingsFile(path);
    if (!file.writable()) {
        if (error)
            *error = file.whyKept(path);
        return std::nullopt;
    }
    return std::move(file.text);
}
}

bool WriteSettingsText(const QString &path, const QString &text, QString *error)
{
    // Only the permission to replace matters here; the current text is dropped, so the caller's
    // text must already hold every section worth keeping.
    if (!writableText(path, error))
        return false;
    return ReplaceFileContent(path, encode(text), error);
}

bool SaveStoredSettings(const QString &path, const StoredSettings &s, QString *error)
{
    // The file is read afresh for each save, so entries changed in it since the start survive
    // unless a writer below sets them.
    std::optional<QString> content = writableText(path, error);
    if (!content)
        return false;
    QString text = writeWindowSettings(*content, s.window);
    text = WritePanelSettings(text, s.panel);
    text = WriteZoomSettings(text, s.zoom);
    text = WriteCellCode(text, s.cellCode);
    text = WriteComposeSettings(text, s.compose);
    // Written whole or not at all: a failed write keeps the old file.
    return ReplaceFileContent(path, encode(text), error);
}

bool SaveWindowSettings(const QString &path, const WindowSettings &s, QString *error)
{
    std::optional<QString> content = writableText(path, error);
    // If content is empty the right side is not evaluated, and error already holds the reason.
    return content && ReplaceFileContent(path, encode(writeWindowSettings(*content, s)), error);
}

// Returns the files unchanged when the write target may be replaced. Otherwise it turns to the
// fallback, and if that will not do either, it returns an empty write path, which means that
// nothing is saved.
SettingsFiles AvoidForeignSettingsFile(const SettingsFiles &files, QString *notice)
{
    if (files.write.isEmpty())
        return files;
    const SettingsFileState target = InspectSettingsFile(files.write);
    if (target.writable())
        return files;
    const QString why = target.whyKept(files.write);
    // Absolute paths are compared, so a fallback that is the same file spelled differently is not
    // taken for a second place.
    const bool elsewhere = !files.fallback.isEmpty()
                           && QFileInfo(files.fallback).absoluteFilePath() != QFileInfo(files.write).absoluteFilePath();
    if (elsewhere) {
        const SettingsFileState own = InspectSettingsFile(files.fallback);
        if (own.writable()) {
            if (own.content != SettingsFileState::Content::Missing)
                return {files.fallback, files.fallback, files.fallback}; // said when it was made
            if (notice)
                *notice = why + QLatin1Char('\n') + QStringLiteral("設定は %1 に保存します．").arg(files.fallback);
            // A link's target that reads as text still gives this start its values.
            const bool readThrough = target.symbolicLink && target.content == SettingsFileState::Content::Text;
            // This start reads through the link but writes to the fallback; later starts find the
            // fallback present and take the return above.
            return {readThrough ? files.write : files.fallback, files.fallback, files.fallback};
        }
    }
    if (notice)
        *notice = why + QLatin1Char('\n') + QStringLiteral("設定は保存しません．");
    // A link to readable text still supplies values; for other content the read path is empty as
    // well.
    return {target.content == SettingsFileState::Content::Text ? files.write : QString(), QString(), files.fallback};
}

SettingsFiles ChooseSettingsFiles(const QString &programPath, const QString &configFolder)
{
    const QFileInfo fi(programPath);
    // Only the last suffix goes: "tool.v2.exe" gives "tool.v2.ini". A name such as ".tool" has an
    // empty base name, so the whole name is used.
    const QString name = fi.completeBaseName().isEmpty() ? fi.fileName() : fi.completeBaseName();
    const QString beside = fi.absoluteDir().filePath(name + QStringLiteral(".ini"));
    const QFileInfo dir(fi.absolutePath());
    const QFileInfo existing(beside);
    const QString own = QDir(configFolder).filePath(name + QStringLiteral(".ini"));
    // The file beside the program is chosen if it can be written, or if it is absent and its
    // folder allows creating it. The user's own path then remains as the fallback.
    if ((existing.exists() && existing.isWritable()) || (!existing.exists() && dir.isWritable()))
        return {beside, beside, own};
    // A file beside the program that we may not write still holds settings
    // (an administrator's [Lookup], a position) until the user has a file.
    if (!QFileInfo::exists(own) && existing.isFile() && existing.isReadable())
        return {beside, own, own};
    return {own, own, own};
}

// Makes the write path ready before the first save: creates its folder and, when reading and
// writing use different files, copies the settings over once. A write file that already exists is
// not overwritten.
bool PrepareSettingsWrite(const SettingsFiles &files, QString *error)
{
    const QFileInfo target(files.write);
    QDir folder = target.absoluteDir();
    if (!folder.exists()) {
        // Each missing level private to the user, as a configuration folder should be.
        QStringList missing;
        // Climbs until a folder exists and puts each parent in front, so they are created from the
        // outside in. With /a present and /a/b/c wanted, the list becomes /a/b, /a/b/c. The root
        // check ends the loop where even the root is missing.
        for (QDir d = folder; !d.exists(); d.setPath(QFileInfo(d.absolutePath()).absolutePath())) {
            missing.prepend(d.absolutePath());
            if (d.isRoot())
                break;
        }
        for (const QString &path : missing) {
            // A failed mkdir is no error if the folder is there by now, as when another process
            // has just made it.
            if (!QDir().mkdir(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner)
                && !QFileInfo(path).isDir()) {
                if (error)
                    *error = QStringLiteral("フォルダ %1 を作れませんでした．").arg(path);
                return false;
            }
        }
    }
    if (files.read != files.write && !target.exists() && !target.isSymLink()) {
        // Only a file that is ours is carried over, never what a link shows.
        const SettingsFileState from = InspectSettingsFile(files.read);
        if (from.content == SettingsFileState::Content::Text && !from.symbolicLink)
            return ReplaceFileContent(files.write, encode(from.text), error);
    }
    // Having nothing to carry over is also success.
    return true;
}

// Brings a saved frame onto one of the given screen areas. The inputs are 64-bit and are bounded
// before they are narrowed to int, so absurd numbers from a file cannot overflow; without areas,
// the bounded frame is returned as it is.
QRect FitFrame(qint64 left, qint64 top, qint64 width, qint64 height, const QList<QRect> &areas, int minHeight)
{
    constexpr qint64 kLimit = 32767; // the largest window X11 knows
    width = qBound<qint64>(1, width, kLimit);
    height = qBound<qint64>(minHeight, height, kLimit);
    left = qBound<qint64>(-kLimit, left, kLimit);
    top = qBound<qint64>(-kLimit, top, kLimit);
    if (areas.isEmpty())
        return QRect(int(left), int(top), int(width), int(height));
    // The area the frame overlaps most; when it overlaps none, the nearest.
    const QRect frame{int(left), int(top), int(width), int(height)};
    // Squared distance between the rectangles, with zero on an axis where they overlap. A frame
    // whose right edge is 99 and an area starting at 150 are 51 apart horizontally.
    auto distance = [&frame](const QRect &a) {
        const qint64 dx = qMax<qint64>(0, qMax(a.left() - frame.right(), frame.left() - a.right()));
        const qint64 dy = qMax<qint64>(0, qMax(a.top() - frame.bottom(), frame.top() - a.bottom()));
        return dx * dx + dy * dy;
    };
    auto overlap = [&frame](const QRect &a) {
        const QRect i = a.intersected(frame);
        return qint64(i.width()) * i.height();
    };
    // The comparisons below are strict, so on a tie the area listed first stays.
    QRect area = areas.front();
    for (const QRect &a : areas)
        if (overlap(a) > overlap(area) || (overlap(area) == 0 && overlap(a) == 0 && distance(a) < distance(area)))
            area = a;
    // The minimum gives way to a small screen: with a minimum of 500 and an area 400 high, both
    // bounds are 400.
    height = qBound<qint64>(qMin<qint64>(minHeight, area.height()), height, area.height());
    // right() is the last pixel inside, hence the + 1. In an area from 0 to 1919, a frame 800 wide
    // at 1500 moves to 1120. The outer qMax lets the left edge win when the frame is wider than
    // the area, as the width is not reduced.
    left = qMax<qint64>(area.left(), qMin<qint64>(left, qint64(area.right()) + 1 - width));
    top = qMax<qint64>(area.top(), qMin<qint64>(top, qint64(area.bottom()) + 1 - height));
    return QRect(int(left), int(top), int(width), int(height));
}

// Takes the wanted outer frame and returns the client rectangle inside it. The margins count
// towards the minimum: with 30 above, 5 below and a client minimum of 400, the frame is at least
// 435 high.
QRect FitFramedClient(const QRect &wanted, const QMargins &margins, const QRect &area, int minClientHeight)
{
    const int around = margins.top() + margins.bottom();
    QRect frame(wanted.topLeft(), QSize(wanted.width(), std::max(wanted.height(), minClientHeight + around)));
    if (!area.isEmpty()) {
        // Shrinking must come before moving: std::clamp needs its lower bound not to exceed the
        // upper, which holds only once the frame fits the area.
        frame.setSize(frame.size().boundedTo(area.size()));
        frame.moveLeft(std::clamp(frame.left(), area.left(), area.right() + 1 - frame.width()));
        frame.moveTop(std::clamp(frame.top(), area.top(), area.bottom() + 1 - frame.height()));
    }
    QRect client = frame.marginsRemoved(margins);
    if (client.height() < minClientHeight)
        client.setHeight(minClientHeight); // a screen too small: the top stays on it
    return client;
}

QString UserSettingsFolder(const QString &xdgConfigHome, const QString &home)
{
    // An empty or relative value is not absolute and is ignored, so with the home folder /home/u
    // the result is /home/u/.config/glyvant.
    const QString base = QDir::isAbsolutePath(xdgConfigHome) ? xdgConfigHome : QDir(home).filePath(QStringLiteral(".config"));
    return QDir::cleanPath(base + QStringLiteral("/glyvant"));
}

#pragma once
// The settings file: a UTF-16LE profile file with BOM, where it is and what
// it holds.
#include "composesettings.h"
#include "copytext.h"
#include "viewsettings.h"

#include <QList>
#include <QMargins>
#include <QRect>
#include <QString>

struct WindowSettings {
    int Left = 0;
    int Top = 0;
    int Height = 554;
    QString Text = QStringLiteral("9089");
    // Left was read from the file: a position to restore, 0 like any other.
    bool SavedPosition = false;
};

// Everything the program keeps in the file, read from it at once.
struct StoredSettings {
    WindowSettings window;              // [MainForm]
    LookupBases lookup;                 // [Lookup]: an administrator's, never written
    PanelSettings panel;                // [InfoPanel]
    ZoomSettings zoom;                  // [Zoom]
    CellCode cellCode = CellCode::None; // [View]
    QString restoreToken;               // [RemoteDesktop]: written when the desktop gives one
    ComposeSettings compose;            // [ComposeLine], [History]
};
// Reads the file once. Creates a file holding only the byte-order mark when
// there is none (a failure to create it is not an error: the defaults are
// used). Missing keys and values that are not numbers give the defaults;
// defaultTop is the window's top at that moment.
StoredSettings LoadStoredSettings(const QString &path, int defaultTop = 0);
// Writes every section the program keeps at close in one write, keeping
// whatever else the file holds (the restore token among it). Returns false
// with a message when the file cannot be written.
bool SaveStoredSettings(const QString &path, const StoredSettings &s, QString *error = nullptr);
// [MainForm] alone: LoadStoredSettings(path, defaultTop).window, and the
// section written by itself.
WindowSettings LoadWindowSettings(const QString &path, int defaultTop = 0);
bool SaveWindowSettings(const QString &path, const WindowSettings &s, QString *error = nullptr);
// The file's whole text ("" when it cannot be read or is not ours), and the
// file written whole with a text, for the sections kept beside MainForm.
QString ReadSettingsText(const QString &path);
bool WriteSettingsText(const QString &path, const QString &text, QString *error = nullptr);

// A settings file as the program finds it. It reads UTF-16 with a byte-order
// mark and UTF-8 (with or without one); it rewrites only such a file, whole,
// and never through a symbolic link.
constexpr qint64 kMaxSettingsBytes = qint64(4) << 20;
struct SettingsFileState {
    enum class Content { Missing, Text, Undecodable, TooLarge, Unreadable };
    Content content = Content::Missing;
    bool symbolicLink = false; // the name is a link; its target was read
    qint64 size = 0;
    QString text; // the whole text, for Content::Text only
    // Whether the program may replace the file with its own.
    bool writable() const { return !symbolicLink && (content == Content::Missing || content == Content::Text); }
    // Why it may not, in the program's words; empty when it may.
    QString whyKept(const QString &path) const;
};
SettingsFileState InspectSettingsFile(const QString &path);
// Writes the bytes as the file's new content: a new file beside it renamed
// over its name, so the old content stays whole when writing fails and a
// symbolic link of that name is replaced, never followed. An existing file's
// permissions are kept; a new file is the user's only.
bool ReplaceFileContent(const QString &path, const QByteArray &bytes, QString *error = nullptr);

// The web lookup base addresses of section Lookup (keys UnihanBaseURL,
// WiktionaryBaseURL, ChiseBaseURL, MJSearchBaseURL): a missing key, or a
// value that is not an http or https address or is longer than
// kMaxLookupBaseLength, keeps the default.
constexpr int kMaxLookupBaseLength = 512;

// Which settings file is read and which is written. The program file's path
// with ".ini" in place of its extension when that file can be written (or
// created); otherwise the same file name in the user's configuration folder,
// read from beside the program until the user's own file exists.
struct SettingsFiles {
    QString read;
    QString write; // empty: the settings are not saved
    // The user's own file, written when the one to write is not ours.
    QString fallback;
};
SettingsFiles ChooseSettingsFiles(const QString &programPath, const QString &configFolder);
// The user's configuration folder of the program: $XDG_CONFIG_HOME/glyvant, or
// ~/.config/glyvant when the variable is unset or not an absolute path.
QString UserSettingsFolder(const QString &xdgConfigHome, const QString &home);
// The files to use when the file to be written is not ours (a symbolic link,
// a file in an encoding the program cannot read, one over the size limit, or
// one it cannot read): that file is left as it is, and the user's own file
// (fallback) is read and written instead; without one, nothing is written.
// notice says so, once: not again once the user's own file exists.
SettingsFiles AvoidForeignSettingsFile(const SettingsFiles &files, QString *notice);
// Makes the file to be written ready: its folder is created when missing
// (private to the user), and a new file starts as a copy of the file read
// when that is ours (not a link), so that sections the program does not
// write are kept. Returns false with
// a message when that fails.
bool PrepareSettingsWrite(const SettingsFiles &files, QString *error = nullptr);

// Where a saved frame (left, top, width, height) is shown: on the screen area
// it overlaps most (else the nearest), its height within minHeight and that
// area's height, moved wholly inside the area, so that its title bar and
// search box can be reached. Any values, however far out of range.
QRect FitFrame(qint64 left, qint64 top, qint64 width, qint64 height, const QList<QRect> &areas, int minHeight);
// The client's rectangle of a window whose frame is wanted at wanted (its
// corner, width and outer height), with these margins (title bar and
// borders): moved and shortened so that the whole frame, margins included,
// lies in the area; the client never shorter than minClientHeight. The
// margins are the window manager's, never a difference of heights taken at
// different moments (the client's may not be applied yet).
QRect FitFramedClient(const QRect &wanted, const QMargins &margins, const QRect &area, int minClientHeight);

// Profile-file text handling, exposed for tests. Lines end in CR LF or LF
// when read, in CR LF when written. The reader drops blanks around a value
// and one pair of quotes; the writer quotes a value that would lose either,
// so a value reads back as written (line breaks in it become blanks).
QString ReadProfileString(const QString &content, const QString &section, const QString &key, bool *found);
QString WriteProfileString(const QString &content, const QString &section, const QString &key, const QString &value);

#pragma once
// The main window's four saved values in a UTF-16LE profile file with BOM.
#include <QString>

struct WindowSettings {
    int Left = 0;
    int Top = 0;
    int Height = 554;
    QString Text = QStringLiteral("9089");
};

// Creates a file holding only the byte-order mark when there is none (a
// failure to create it is not an error: the defaults are used). Missing keys
// and values that are not numbers give the defaults; defaultTop is the
// window's top at that moment.
WindowSettings LoadWindowSettings(const QString &path, int defaultTop = 0);
// Updates section MainForm, keeping whatever else the file holds. Returns
// false with a message when the file cannot be written.
bool SaveWindowSettings(const QString &path, const WindowSettings &s, QString *error = nullptr);
// The file's whole text ("" when it cannot be read), and the file written
// whole with a text, for the sections kept beside MainForm.
QString ReadSettingsText(const QString &path);
bool WriteSettingsText(const QString &path, const QString &text, QString *error = nullptr);

// Web lookup base addresses from section "Lookup" (keys UnihanBaseURL,
// WiktionaryBaseURL, ChiseBaseURL, MJSearchBaseURL); a missing key, or a
// value that is not an http or https address, keeps the default.
struct LookupBases;
void LoadLookupBases(const QString &path, LookupBases &bases);

// The program file's path with ".ini" in place of its extension; when that
// folder cannot be written, the same file name in the user's configuration folder.
QString SettingsFilePath(const QString &programPath, const QString &configFolder);
// The user's configuration folder of the program: $XDG_CONFIG_HOME/glyvant, or
// ~/.config/glyvant when the variable is unset or not an absolute path.
QString UserSettingsFolder(const QString &xdgConfigHome, const QString &home);

// Profile-file text handling, exposed for tests.
QString ReadProfileString(const QString &content, const QString &section, const QString &key, bool *found);
QString WriteProfileString(const QString &content, const QString &section, const QString &key, const QString &value);

#include "settings.h"

#include "codepoint.h"
#include "copytext.h"

#include <QUrl>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringList>

namespace {
const QString kSection = QStringLiteral("MainForm");

QString decode(const QByteArray &bytes)
{
    if (bytes.startsWith("\xFF\xFE"))
        return QStringDecoder(QStringDecoder::Utf16LE)(bytes.mid(2));
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.mid(3));
    return QString::fromUtf8(bytes); // a hand-written file
}

QByteArray encode(const QString &text)
{
    QByteArray out("\xFF\xFE", 2);
    out += QByteArray(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
    return out;
}

bool sectionLine(const QString &line, QString *name)
{
    const QString t = line.trimmed();
    if (t.size() < 2 || !t.startsWith(QLatin1Char('[')) || !t.endsWith(QLatin1Char(']')))
        return false;
    *name = t.mid(1, t.size() - 2).trimmed();
    return true;
}

int readInt(const QString &content, const QString &key, int fallback)
{
    bool found = false;
    const QString v = ReadProfileString(content, kSection, key, &found);
    if (!found)
        return fallback;
    const auto n = ParseInteger(v.trimmed());
    if (!n || *n < INT_MIN || *n > INT_MAX)
        return fallback;
    return int(*n);
}
}

QString ReadProfileString(const QString &content, const QString &section, const QString &key, bool *found)
{
    *found = false;
    bool inSection = false;
    const QStringList lines = content.split(QLatin1Char('\n'));
    for (QString line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        QString name;
        if (sectionLine(line, &name)) {
            inSection = name.compare(section, Qt::CaseInsensitive) == 0;
            continue;
        }
        if (!inSection)
            continue;
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq <= 0)
            continue;
        if (line.left(eq).trimmed().compare(key, Qt::CaseInsensitive) == 0) {
            *found = true;
            QString v = line.mid(eq + 1).trimmed();
            if (v.size() >= 2 && ((v.startsWith(QLatin1Char('"')) && v.endsWith(QLatin1Char('"')))
                                  || (v.startsWith(QLatin1Char('\'')) && v.endsWith(QLatin1Char('\'')))))
                v = v.mid(1, v.size() - 2);
            return v;
        }
    }
    return {};
}

QString WriteProfileString(const QString &content, const QString &section, const QString &key, const QString &value)
{
    QStringList lines = content.isEmpty() ? QStringList() : content.split(QStringLiteral("\r\n"));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    // Values are one line; anything else would break the file's structure.
    QString v = value;
    v.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    const QString entry = key + QLatin1Char('=') + v;
    int sectionAt = -1, insertAt = -1;
    for (int i = 0; i < lines.size(); ++i) {
        QString name;
        if (sectionLine(lines[i], &name)) {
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

WindowSettings LoadWindowSettings(const QString &path, int defaultTop)
{
    WindowSettings s;
    s.Top = defaultTop;
    QFile f(path);
    if (!QFileInfo::exists(path)) {
        if (f.open(QIODevice::WriteOnly))
            f.write("\xFF\xFE", 2);
        return s;
    }
    if (!f.open(QIODevice::ReadOnly))
        return s;
    const QString content = decode(f.read(1 << 20));
    s.Left = readInt(content, QStringLiteral("Left"), 0);
    s.Top = readInt(content, QStringLiteral("Top"), defaultTop);
    s.Height = readInt(content, QStringLiteral("Height"), 554);
    bool found = false;
    const QString text = ReadProfileString(content, kSection, QStringLiteral("Text"), &found);
    if (found)
        s.Text = text;
    return s;
}

QString ReadSettingsText(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? decode(f.read(1 << 20)) : QString();
}

bool WriteSettingsText(const QString &path, const QString &text, QString *error)
{
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(encode(text)) < 0 || !out.commit()) {
        if (error)
            *error = out.errorString();
        return false;
    }
    return true;
}

bool SaveWindowSettings(const QString &path, const WindowSettings &s, QString *error)
{
    QString content;
    QFile in(path);
    if (in.open(QIODevice::ReadOnly))
        content = decode(in.readAll());
    in.close();
    content = WriteProfileString(content, kSection, QStringLiteral("Left"), QString::number(s.Left));
    content = WriteProfileString(content, kSection, QStringLiteral("Top"), QString::number(s.Top));
    content = WriteProfileString(content, kSection, QStringLiteral("Height"), QString::number(s.Height));
    content = WriteProfileString(content, kSection, QStringLiteral("Text"), s.Text);
    // Written whole or not at all: a failed write keeps the old file.
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(encode(content)) < 0 || !out.commit()) {
        if (error)
            *error = out.errorString();
        return false;
    }
    return true;
}

QString SettingsFilePath(const QString &programPath, const QString &configFolder)
{
    const QFileInfo fi(programPath);
    const QString name = fi.completeBaseName().isEmpty() ? fi.fileName() : fi.completeBaseName();
    const QString beside = fi.absoluteDir().filePath(name + QStringLiteral(".ini"));
    const QFileInfo dir(fi.absolutePath());
    const QFileInfo existing(beside);
    if ((existing.exists() && existing.isWritable()) || (!existing.exists() && dir.isWritable()))
        return beside;
    return QDir(configFolder).filePath(name + QStringLiteral(".ini"));
}

QString UserSettingsFolder(const QString &xdgConfigHome, const QString &home)
{
    const QString base = QDir::isAbsolutePath(xdgConfigHome) ? xdgConfigHome : QDir(home).filePath(QStringLiteral(".config"));
    return QDir::cleanPath(base + QStringLiteral("/glyvant"));
}

void LoadLookupBases(const QString &path, LookupBases &bases)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return;
    const QString content = decode(f.read(1 << 20));
    const std::pair<const char *, QString *> keys[] = {{"UnihanBaseURL", &bases.UnihanBaseURL},
                                                      {"WiktionaryBaseURL", &bases.WiktionaryBaseURL},
                                                      {"ChiseBaseURL", &bases.ChiseBaseURL},
                                                      {"MJSearchBaseURL", &bases.MJSearchBaseURL}};
    for (const auto &[key, value] : keys) {
        bool found = false;
        QString v = ReadProfileString(content, QStringLiteral("Lookup"), QLatin1String(key), &found).trimmed();
        while (v.endsWith(QLatin1Char('/')))
            v.chop(1);
        const QUrl url(v, QUrl::StrictMode);
        // only web addresses: the text is opened by the desktop's default handler
        if (found && url.isValid() && (url.scheme() == QLatin1String("https") || url.scheme() == QLatin1String("http"))
            && !url.host().isEmpty())
            *value = v;
    }
}

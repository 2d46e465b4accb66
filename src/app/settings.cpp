#include "settings.h"

#include "codepoint.h"
#include "copytext.h"

#include <QUrl>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringList>
#include <QtEndian>
#include <optional>

namespace {
const QString kSection = QStringLiteral("MainForm");

QString decode(const QByteArray &bytes)
{
    if (bytes.startsWith("\xFF\xFE")) {
        // unit by unit: what was written comes back, lone surrogates too
        QString text;
        text.reserve((bytes.size() - 2) / 2);
        for (qsizetype i = 2; i + 1 < bytes.size(); i += 2)
            text.append(QChar(qFromLittleEndian<char16_t>(bytes.constData() + i)));
        return text;
    }
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.mid(3));
    return QString::fromUtf8(bytes); // a hand-written file
}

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
    QStringList lines = content.split(QLatin1Char('\n'));
    for (QString &line : lines)
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    return lines;
}

bool quotedValue(const QString &v)
{
    return v.size() >= 2
           && ((v.startsWith(QLatin1Char('"')) && v.endsWith(QLatin1Char('"')))
               || (v.startsWith(QLatin1Char('\'')) && v.endsWith(QLatin1Char('\''))));
}

bool sectionLine(const QString &line, QString *name)
{
    const QString t = line.trimmed();
    if (t.size() < 2 || !t.startsWith(QLatin1Char('[')) || !t.endsWith(QLatin1Char(']')))
        return false;
    *name = t.mid(1, t.size() - 2).trimmed();
    return true;
}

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
        if (eq <= 0)
            continue;
        if (line.left(eq).trimmed().compare(key, Qt::CaseInsensitive) == 0) {
            *found = true;
            QString v = line.mid(eq + 1).trimmed();
            if (quotedValue(v))
                v = v.mid(1, v.size() - 2);
            return v;
        }
    }
    return {};
}

QString WriteProfileString(const QString &content, const QString &section, const QString &key, const QString &value)
{
    QStringList lines = content.isEmpty() ? QStringList() : profileLines(content);
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    // Values are one line; anything else would break the file's structure.
    QString v = value;
    v.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    if (v.trimmed() != v || quotedValue(v))
        v = QLatin1Char('"') + v + QLatin1Char('"');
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
    const std::optional<int> left = readInt(content, QStringLiteral("Left"));
    s.SavedPosition = left.has_value();
    s.Left = left.value_or(0);
    s.Top = readInt(content, QStringLiteral("Top")).value_or(defaultTop);
    s.Height = readInt(content, QStringLiteral("Height")).value_or(554);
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

SettingsFiles ChooseSettingsFiles(const QString &programPath, const QString &configFolder)
{
    const QFileInfo fi(programPath);
    const QString name = fi.completeBaseName().isEmpty() ? fi.fileName() : fi.completeBaseName();
    const QString beside = fi.absoluteDir().filePath(name + QStringLiteral(".ini"));
    const QFileInfo dir(fi.absolutePath());
    const QFileInfo existing(beside);
    if ((existing.exists() && existing.isWritable()) || (!existing.exists() && dir.isWritable()))
        return {beside, beside};
    const QString own = QDir(configFolder).filePath(name + QStringLiteral(".ini"));
    // A file beside the program that we may not write still holds settings
    // (an administrator's [Lookup], a position) until the user has a file.
    if (!QFileInfo::exists(own) && existing.isFile() && existing.isReadable())
        return {beside, own};
    return {own, own};
}

QString SettingsFilePath(const QString &programPath, const QString &configFolder)
{
    return ChooseSettingsFiles(programPath, configFolder).write;
}

bool PrepareSettingsWrite(const SettingsFiles &files, QString *error)
{
    const QFileInfo target(files.write);
    QDir folder = target.absoluteDir();
    if (!folder.exists()) {
        // Each missing level private to the user, as a configuration folder should be.
        QStringList missing;
        for (QDir d = folder; !d.exists(); d.setPath(QFileInfo(d.absolutePath()).absolutePath())) {
            missing.prepend(d.absolutePath());
            if (d.isRoot())
                break;
        }
        for (const QString &path : missing) {
            if (!QDir().mkdir(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner)
                && !QFileInfo(path).isDir()) {
                if (error)
                    *error = QStringLiteral("フォルダ %1 を作れませんでした．").arg(path);
                return false;
            }
        }
    }
    if (files.read != files.write && !target.exists() && QFileInfo::exists(files.read)) {
        QFile in(files.read);
        QSaveFile out(files.write);
        if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly) || out.write(in.read(1 << 20)) < 0
            || !out.commit()) {
            if (error)
                *error = out.errorString();
            return false;
        }
    }
    return true;
}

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
    auto distance = [&frame](const QRect &a) {
        const qint64 dx = qMax<qint64>(0, qMax(a.left() - frame.right(), frame.left() - a.right()));
        const qint64 dy = qMax<qint64>(0, qMax(a.top() - frame.bottom(), frame.top() - a.bottom()));
        return dx * dx + dy * dy;
    };
    auto overlap = [&frame](const QRect &a) {
        const QRect i = a.intersected(frame);
        return qint64(i.width()) * i.height();
    };
    QRect area = areas.front();
    for (const QRect &a : areas)
        if (overlap(a) > overlap(area) || (overlap(area) == 0 && overlap(a) == 0 && distance(a) < distance(area)))
            area = a;
    height = qBound<qint64>(qMin<qint64>(minHeight, area.height()), height, area.height());
    left = qMax<qint64>(area.left(), qMin<qint64>(left, qint64(area.right()) + 1 - width));
    top = qMax<qint64>(area.top(), qMin<qint64>(top, qint64(area.bottom()) + 1 - height));
    return QRect(int(left), int(top), int(width), int(height));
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
        // A sane length too: the whole address is handed to the browser.
        if (found && v.size() <= kMaxLookupBaseLength && url.isValid()
            && (url.scheme() == QLatin1String("https") || url.scheme() == QLatin1String("http")) && !url.host().isEmpty())
            *value = v;
    }
}

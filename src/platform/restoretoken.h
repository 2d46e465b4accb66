#pragma once
// The desktop's consent of an earlier run (a RemoteDesktop portal restore
// token): a short word of printable ASCII. Whatever else arrives as one is
// never kept, sent back or saved: a huge one would outgrow the settings
// file, a control character would break its lines.
#include <QString>
#include <QVariant>
#include <algorithm>

constexpr qsizetype kRestoreTokenMaxLength = 256;

inline bool IsRestoreToken(const QString &token)
{
    return !token.isEmpty() && token.size() <= kRestoreTokenMaxLength
           && std::all_of(token.begin(), token.end(), [](QChar c) { return c.unicode() > 0x20 && c.unicode() < 0x7f; });
}

// The token of a portal's answer: a string that is a token, else none (an
// empty string). Bytes (`ay`) are no string, whatever they hold.
inline QString RestoreTokenReceived(const QVariant &value)
{
    if (value.metaType().id() != QMetaType::QString)
        return {};
    const QString token = value.toString();
    return IsRestoreToken(token) ? token : QString();
}

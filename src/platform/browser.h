#pragma once
// The desktop's default program for web pages, and its icon.
#include <QIcon>
#include <QString>

// The executable associated with a file extension (".html"), or empty text.
QString GetAssociatedExe(const QString &extension);
// The icon of that program from the icon theme; null when there is none.
QIcon AssociatedIcon(const QString &extension);

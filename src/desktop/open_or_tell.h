#pragma once
// Handing a file or an address to the desktop's program. When no program takes it the user
// is told, with the file or address named, so that they can open it themselves.
#include <QString>
#include <QUrl>

// A file by its path, a mail address without "mailto:", any other address as written, each
// marked as a name to keep whole on one line (shown_name.h).
QString placeShown(const QUrl& url);

// Shows `notice` and below it the file or address, as a warning titled `title` (the
// program's title when empty).
void tellNotOpened(const QUrl& url, const QString& notice, const QString& title = QString());

// Opens `url` through the dialog service; when that fails, tells as tellNotOpened. True
// when a program took it.
bool openOrTell(const QUrl& url, const QString& notice, const QString& title = QString());

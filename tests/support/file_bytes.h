#pragma once
// The bytes a test finds in a file.
#include <QByteArray>
#include <QString>

// The whole of the file at `path`; one that cannot be read (missing, a folder, no permission)
// gives "(unreadable)", which no file of the tests holds, so that a missing file never passes
// for an empty one.
QByteArray fileBytes(const QString& path);

#pragma once
// The program folder's own id, kept in a file in it (kFolderIdFileName): every copy that reaches
// the folder, through whatever path, mount or share, reads the same id there, where the folder's
// device and inode differ by mount. The first start that finds no such file makes it, in one
// exclusive creation, so of two starts at one moment both read the id of the one that made it.
#include <QByteArray>
#include <QString>
#include <optional>

// The folder's id (32 hexadecimal digits), made first where the folder has none. Nothing where
// the file cannot be read or made (a folder this user may not write), or holds no id (a start
// killed between making it and writing it): the folder is then known by its device and inode.
std::optional<QByteArray> folderIdMadeIfMissing(const QString& programDir);

#pragma once
// Plain files: what stands at a name, whether it is a file of its own, and its bytes.
#include <sys/stat.h>

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <optional>

// What stands at the path as lstat sees it (a link as a link); nothing when nothing does (errno
// then says why).
std::optional<struct stat> entryAt(const QString& path);
// Whether two looks saw one file: the same device and inode.
bool sameInode(const struct stat& a, const struct stat& b);
// Where the path's symbolic links lead, followed to their end as the kernel follows them: each
// link's own target, a relative one taken from the real path of the folder the link stands in
// (which may itself be reached through a link, as "ln -sr" makes them), and the folders of each
// step resolved for real. What leads nowhere ends at the path as spelled from the last folder
// that exists. The path itself where it is no link; links that go round end at a link. Every
// caller that follows the history text or a saved file follows it by this.
QString whereLinksLead(const QString& path);
// Whether two paths name one file, links followed; where either names nothing, whether they are
// the same path.
bool sameFile(const QString& a, const QString& b);

// All bytes from the handle's start, up to `most` of them (one more where there are more);
// nothing where a read failed.
std::optional<QByteArray> bytesFrom(int fd, qint64 most);
// The same, as the file's server holds them now: a network or user-space file system may answer
// from the size this computer learnt of the file a moment ago (a FUSE mount for a second) and
// read nothing past it, so the size is asked afresh first. For small files other computers may
// write (the lock's record, the folder's id).
std::optional<QByteArray> freshBytesFrom(int fd, qint64 most);

// Whether a path names a file of its own: a symbolic link, even to a file, is none. Only such a
// file is read as a copy of the user's draws or put in place.
bool isPlainFile(const QString& path);

// The names of the plain files in a folder (no links, no folders), in no order: read from the
// folder itself, with a look at a file only where the folder does not say what it is. Nothing
// where the folder cannot be read.
QStringList plainFileNames(const QString& folder);

// The bytes of a plain file no larger than maxBytes; nothing for a link, a folder, a missing,
// unreadable or larger file.
std::optional<QByteArray> plainFileBytes(const QString& path, qint64 maxBytes);
// Whether the path names a plain file that holds exactly these bytes: a look at its size, and one
// read where that agrees.
bool fileHolds(const QString& path, const QByteArray& bytes);

#pragma once
// What the file system of a folder grants the file layer: the rename's RENAME_NOREPLACE flag,
// hard links, write leases. Learnt from the first refusal of each in a folder while the program
// runs, and remembered: from then on the file layer takes the one way that folder's file system
// allows, instead of trying each again at every call. The file system's kind is told once per
// folder too.
#include <QString>

enum class Grant { NoReplaceFlag, Links, Leases };

// Whether the file system of the folder that holds `path` is not known to refuse the grant.
bool granted(const QString& path, Grant grant);
// Remembers that the file system of the folder that holds `path` refused the grant.
void learnRefused(const QString& path, Grant grant);

// Whether the folder that holds `path` is on a network or user-space file system (NFS, SMB/CIFS,
// 9p, FUSE, Ceph and their like), as its kind (statfs's f_type) tells, asked once per folder. Such
// a file system refuses a write lease whenever its server has not handed the file to this client
// alone (NFSv4 without a write delegation, SMB without a write oplock), with EAGAIN as for a file
// held: there a refused lease says only that none is granted, never that the file is held.
bool onSharedFileSystem(const QString& path);

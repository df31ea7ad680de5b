#pragma once
// A folder's file system: its kind and what it grants the file layer. Its kind (statfs's f_type)
// says whether it is a network or user-space one, where a refused write lease only says that none
// is granted; what it grants (the rename's RENAME_NOREPLACE flag, hard links, write leases) is
// learnt from the first refusal of each in the folder, so that from then on the file layer takes
// the one way that folder's file system allows instead of trying each again at every call. Both
// are remembered while the program runs, for the file system mounted there then: one mounted at
// the same place since is a stranger and is learnt anew.
#include <QString>

enum class Grant { NoReplaceFlag, Links, Leases };

// Whether the file system of the folder that holds `path` is not known to refuse the grant.
bool granted(const QString& path, Grant grant);
// Remembers that the file system of the folder that holds `path` refused the grant.
void learnRefused(const QString& path, Grant grant);

// Whether the folder that holds `path` is on a network or user-space file system (NFS, SMB/CIFS,
// 9p, FUSE, Ceph and their like), as its kind tells, asked once per folder. Such a file system
// refuses a write lease whenever its server has not handed the file to this client alone (NFSv4
// without a write delegation, SMB without a write oplock), with EAGAIN as for a file held: there
// a refused lease says only that none is granted, never that the file is held.
bool onSharedFileSystem(const QString& path);

#pragma once
// The folders' file system as a network or user-space one shows itself to this machine, for the
// scope of a test: a write lease refused with the error such a file system gives (EINVAL where it
// grants none at all: NFSv3, 9p, many FUSE ones; EAGAIN where its server has not handed the file
// to this client alone: NFSv4, SMB), and, where a kind is given, that kind (statfs's f_type)
// reported for every folder, or for one folder and those under it only (the folder a text is
// linked into, beside a local program folder). Such a file system may also refuse the rename's
// RENAME_NOREPLACE flag
// (EINVAL), and hard links too (EPERM), as many network, user-space and FAT-like ones do. The test
// programs answer the file layer's own calls to fcntl, statfs, renameat2, link and flock so; every
// other call passes to the system as it is.
#include <sys/vfs.h>

#include <QString>

inline constexpr unsigned long kNfsKind = 0x6969;
inline constexpr unsigned long kSmb2Kind = 0xFE534D42;
inline constexpr unsigned long kCifsKind = 0xFF534D42;  // what SMB1 mounts report
inline constexpr unsigned long k9pKind = 0x01021997;
inline constexpr unsigned long kFuseKind = 0x65735546;

// What the folders' file system refuses of placing a file where none stands.
enum class RefusedPlacing { None, NoReplaceFlag, NoReplaceFlagAndLinks };

class NetworkFolder {
  public:
    // `leaseError` 0: leases granted as the real file system grants them; `kind` 0: the real kind
    // of every folder stays as it is; `kindFolder` empty: the kind is every folder's, else only
    // that folder's (a real path) and its subfolders'.
    explicit NetworkFolder(int leaseError, unsigned long kind = 0,
                           RefusedPlacing refused = RefusedPlacing::None,
                           const QString& kindFolder = QString());
    // A file system that grants leases but refuses placing so.
    explicit NetworkFolder(RefusedPlacing refused) : NetworkFolder(0, 0, refused) {}
    ~NetworkFolder();
    NetworkFolder(const NetworkFolder&) = delete;
    NetworkFolder& operator=(const NetworkFolder&) = delete;
};

// A file system that gives no whole-file lock at all, for the scope of a test: `flock` refused
// with the error such a one gives (ENOLCK: NFS without its lock service; EINVAL or EOPNOTSUPP:
// some user-space and older network ones).
class WithoutFileLocks {
  public:
    explicit WithoutFileLocks(int error);
    ~WithoutFileLocks();
    WithoutFileLocks(const WithoutFileLocks&) = delete;
    WithoutFileLocks& operator=(const WithoutFileLocks&) = delete;
};

#pragma once
// The folders' file system as a network or user-space one shows itself to this machine, for the
// scope of a test: a write lease refused with the error such a file system gives (EINVAL where it
// grants none at all: NFSv3, 9p, many FUSE ones; EAGAIN where its server has not handed the file
// to this client alone: NFSv4, SMB), and, where a kind is given, that kind (statfs's f_type)
// reported for every folder. The test programs answer the file layer's own calls to fcntl and
// statfs so; every other call passes to the system as it is.
#include <sys/vfs.h>

inline constexpr unsigned long kNfsKind = 0x6969;
inline constexpr unsigned long kSmb2Kind = 0xFE534D42;

class NetworkFolder {
  public:
    // `kind` 0: the real kind of every folder stays as it is.
    explicit NetworkFolder(int leaseError, unsigned long kind = 0);
    ~NetworkFolder();
    NetworkFolder(const NetworkFolder&) = delete;
    NetworkFolder& operator=(const NetworkFolder&) = delete;
};

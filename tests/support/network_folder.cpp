// Compiled apart from the other sources (no unity batch): the system's names below are defined
// as they are, not under the large-file names the headers may give them.
#undef _FILE_OFFSET_BITS
#include "support/network_folder.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/statfs.h>
#include <unistd.h>

#include <QFile>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {
std::atomic<int> refusal{0};
std::atomic<unsigned long> reportedKind{0};
std::atomic<RefusedPlacing> refusedPlacing{RefusedPlacing::None};
std::atomic<int> lockRefusal{0};
// The folder whose kind is reported, with its subfolders; empty: every folder. Set while no
// other thread asks.
char kindFolder[PATH_MAX] = "";

bool refused(int cmd, long arg) {
    if (cmd != F_SETLEASE || arg != F_WRLCK || refusal == 0) return false;
    errno = refusal;
    return true;
}

template <typename Real>
Real next(const char* name) {
    return reinterpret_cast<Real>(::dlsym(RTLD_NEXT, name));
}

bool inKindFolder(const char* path) {
    const size_t length = std::strlen(kindFolder);
    return length == 0 || (std::strncmp(path, kindFolder, length) == 0 &&
                           (path[length] == '\0' || path[length] == '/'));
}

void retype(const char* path, struct statfs* system) {
    if (reportedKind != 0 && inKindFolder(path))
        system->f_type = static_cast<__fsword_t>(reportedKind.load());
}
}  // namespace

NetworkFolder::NetworkFolder(int leaseError, unsigned long kind, RefusedPlacing refused,
                             const QString& folder) {
    std::snprintf(kindFolder, sizeof kindFolder, "%s", QFile::encodeName(folder).constData());
    refusal = leaseError;
    reportedKind = kind;
    refusedPlacing = refused;
}

NetworkFolder::~NetworkFolder() {
    refusal = 0;
    reportedKind = 0;
    refusedPlacing = RefusedPlacing::None;
    kindFolder[0] = '\0';
}

WithoutFileLocks::WithoutFileLocks(int error) { lockRefusal = error; }

WithoutFileLocks::~WithoutFileLocks() { lockRefusal = 0; }

// The system's calls, answered as the network folder would. Every argument fcntl takes fits in a
// pointer, as the system passes it on; the large-file name is the same call.
extern "C" {
int fcntl(int fd, int cmd, ...) {
    using Fcntl = int (*)(int, int, ...);
    static const Fcntl real = next<Fcntl>("fcntl");
    va_list args;
    va_start(args, cmd);
    void* arg = va_arg(args, void*);
    va_end(args);
    if (refused(cmd, reinterpret_cast<long>(arg))) return -1;
    return real(fd, cmd, arg);
}

int fcntl64(int fd, int cmd, ...) __attribute__((alias("fcntl")));

int statfs(const char* path, struct statfs* system) noexcept {
    using Statfs = int (*)(const char*, struct statfs*);
    static const Statfs real = next<Statfs>("statfs");
    const int result = real(path, system);
    if (result == 0) retype(path, system);
    return result;
}

int statfs64(const char* path, struct statfs64* system) noexcept {
    // One layout on 64-bit Linux.
    return statfs(path, reinterpret_cast<struct statfs*>(system));
}

int renameat2(int fromFolder, const char* from, int toFolder, const char* to,
              unsigned flags) noexcept {
    using Renameat2 = int (*)(int, const char*, int, const char*, unsigned);
    static const Renameat2 real = next<Renameat2>("renameat2");
    if ((flags & RENAME_NOREPLACE) != 0 && refusedPlacing != RefusedPlacing::None) {
        errno = EINVAL;
        return -1;
    }
    return real(fromFolder, from, toFolder, to, flags);
}

int link(const char* from, const char* to) noexcept {
    using Link = int (*)(const char*, const char*);
    static const Link real = next<Link>("link");
    if (refusedPlacing == RefusedPlacing::NoReplaceFlagAndLinks) {
        errno = EPERM;
        return -1;
    }
    return real(from, to);
}

int flock(int fd, int operation) noexcept {
    using Flock = int (*)(int, int);
    static const Flock real = next<Flock>("flock");
    if (lockRefusal != 0) {
        errno = lockRefusal;
        return -1;
    }
    return real(fd, operation);
}
}

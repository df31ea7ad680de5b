#include "storage/open_elsewhere.h"

#include <dirent.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <QByteArray>
#include <QFile>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "storage/plain_files.h"

namespace {

// The names of a folder's entries that are all digits (a process's id, a handle's number).
// False where the folder cannot be read.
template <typename Each>
bool eachNumberedEntry(const QByteArray& folder, Each each) {
    DIR* dir = ::opendir(folder.constData());
    if (!dir) return false;
    while (const dirent* entry = ::readdir(dir)) {
        const char* name = entry->d_name;
        if (*name != '\0' && std::strspn(name, "0123456789") == std::strlen(name) && each(name))
            break;
    }
    ::closedir(dir);
    return true;
}

bool handleOn(const QByteArray& process, const struct stat& file, int ownHandle) {
    const bool self = process == QByteArray::number(::getpid());
    bool found = false;
    eachNumberedEntry("/proc/" + process + "/fd", [&](const char* handle) {
        if (self && std::atoi(handle) == ownHandle) return false;
        struct stat target {};
        const QByteArray path = "/proc/" + process + "/fd/" + handle;
        found = ::stat(path.constData(), &target) == 0 && sameInode(target, file);
        return found;
    });
    return found;
}

// A mapping's line: "start-end perms offset major:minor inode path", the numbers of the device in
// hexadecimal.
bool mappingOn(const QByteArray& process, const struct stat& file) {
    std::FILE* maps = std::fopen(("/proc/" + process + "/maps").constData(), "re");
    if (!maps) return false;
    bool found = false;
    char line[4096];
    // The rest of a line longer than the buffer (a long path) is no line of its own.
    for (bool lineStart = true; !found && std::fgets(line, sizeof line, maps);) {
        unsigned major = 0, minor = 0;
        unsigned long long inode = 0;
        found = lineStart &&
                std::sscanf(line, "%*s %*s %*s %x:%x %llu", &major, &minor, &inode) == 3 &&
                inode == file.st_ino && ::makedev(major, minor) == file.st_dev;
        lineStart = std::strchr(line, '\n') != nullptr;
    }
    std::fclose(maps);
    return found;
}

// The inode of the machine's first PID namespace, the same on every Linux.
constexpr ino_t kFirstPidNamespace = 0xEFFFFFFCU;

// Whether the "NSpid:" line of this process's status holds one number: one per namespace the
// process stands in below that of the /proc asked.
bool oneNamespaceDeep() {
    std::FILE* status = std::fopen("/proc/self/status", "re");
    if (!status) return false;
    bool one = false;
    char line[256];
    while (std::fgets(line, sizeof line, status)) {
        if (std::strncmp(line, "NSpid:", 6) != 0) continue;
        unsigned long pid = 0;
        int read = 0;
        one = std::sscanf(line + 6, "%lu %n", &pid, &read) == 1 && line[6 + read] == '\0';
        break;
    }
    std::fclose(status);
    return one;
}

// Whether /proc shows every process of this machine: this process stands in the machine's first
// PID namespace, the only one whose /proc lists them all, and so does the /proc mounted. A
// sandbox's own namespace (its /proc shows only its own processes), or no /proc at all, hides
// processes that may hold a file.
bool seesEveryProcess() {
    struct stat space {};
    return ::stat("/proc/self/ns/pid", &space) == 0 && space.st_ino == kFirstPidNamespace &&
           oneNamespaceDeep();
}

}  // namespace

std::optional<bool> openElsewhere(const struct stat& file, int ownHandle) {
    // Asked once by each process: a process stays in the namespace it started in, and a child
    // forked into a namespace of its own asks anew.
    static pid_t askedBy = 0;
    static bool seen = false;
    if (askedBy != ::getpid()) {
        askedBy = ::getpid();
        seen = seesEveryProcess();
    }
    if (!seen) return std::nullopt;
    bool found = false;
    const bool read = eachNumberedEntry("/proc", [&](const char* process) {
        found = handleOn(process, file, ownHandle) || mappingOn(process, file);
        return found;
    });
    if (!read) return std::nullopt;
    return found;
}

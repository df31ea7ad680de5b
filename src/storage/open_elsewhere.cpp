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

}  // namespace

std::optional<bool> openElsewhere(const struct stat& file, int ownHandle) {
    bool found = false;
    const bool read = eachNumberedEntry("/proc", [&](const char* process) {
        found = handleOn(process, file, ownHandle) || mappingOn(process, file);
        return found;
    });
    if (!read) return std::nullopt;
    return found;
}

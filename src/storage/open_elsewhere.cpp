#include "storage/open_elsewhere.h"

#include <dirent.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <QByteArray>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

namespace {

// A file as a handle or a mapping names it.
using FileId = std::pair<dev_t, ino_t>;

// The names of a folder's entries that are all digits (a process's id, a handle's number).
// False where the folder cannot be read.
template <typename Each>
bool eachNumberedEntry(const QByteArray& folder, Each each) {
    DIR* dir = ::opendir(folder.constData());
    if (!dir) return false;
    while (const dirent* entry = ::readdir(dir)) {
        const char* name = entry->d_name;
        if (*name != '\0' && std::strspn(name, "0123456789") == std::strlen(name)) each(name);
    }
    ::closedir(dir);
    return true;
}

// The files the process's handles are on, but the handle `skipped`.
void addHandles(const QByteArray& process, int skipped, std::vector<FileId>& files) {
    eachNumberedEntry("/proc/" + process + "/fd", [&](const char* handle) {
        if (std::atoi(handle) == skipped) return;
        struct stat target {};
        const QByteArray path = "/proc/" + process + "/fd/" + handle;
        if (::stat(path.constData(), &target) == 0)
            files.emplace_back(target.st_dev, target.st_ino);
    });
}

// The file a mapping's line names: "start-end perms offset major:minor inode path", the numbers
// of the device in hexadecimal. None for memory of no file (inode 0) or a line of another form.
// Read by hand: a walk reads some hundred lines of every process, where sscanf costs a sixth of
// the walk.
std::optional<FileId> mappedFile(const char* line) {
    for (int field = 0; field < 3; ++field) {
        line = std::strchr(line, ' ');
        if (!line) return std::nullopt;
        ++line;
    }
    char* end = nullptr;
    const unsigned long major = std::strtoul(line, &end, 16);
    if (end == line || *end != ':') return std::nullopt;
    const char* minorAt = end + 1;
    const unsigned long minor = std::strtoul(minorAt, &end, 16);
    if (end == minorAt || *end != ' ') return std::nullopt;
    const unsigned long long inode = std::strtoull(end + 1, &end, 10);
    if (inode == 0) return std::nullopt;
    return FileId{::makedev(major, minor), inode};
}

// The files the process has mapped. A file mapped in several parts stands on lines that follow
// each other, kept once.
void addMappings(const QByteArray& process, std::vector<FileId>& files) {
    std::FILE* maps = std::fopen(("/proc/" + process + "/maps").constData(), "re");
    if (!maps) return;
    char line[4096];
    std::optional<FileId> last;
    // The rest of a line longer than the buffer (a long path) is no line of its own.
    for (bool lineStart = true; std::fgets(line, sizeof line, maps);) {
        if (const std::optional<FileId> file = lineStart ? mappedFile(line) : std::nullopt;
            file && file != last) {
            files.push_back(*file);
            last = file;
        }
        lineStart = std::strchr(line, '\n') != nullptr;
    }
    std::fclose(maps);
}

// Every file a process of this machine has open or mapped, sorted, as /proc shows them: all of
// them, so that one walk answers for every file. This process's handle `ownHandle` is left out.
// Nothing where /proc cannot be read.
std::optional<std::vector<FileId>> filesOpenNow(int ownHandle) {
    const QByteArray self = QByteArray::number(::getpid());
    std::vector<FileId> files;
    const bool read = eachNumberedEntry("/proc", [&](const char* process) {
        addHandles(process, process == self ? ownHandle : -1, files);
        addMappings(process, files);
    });
    if (!read) return std::nullopt;
    std::ranges::sort(files);
    files.erase(std::unique(files.begin(), files.end()), files.end());
    return files;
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

// Whether /proc shows every process of this machine to this process. Asked once by each process: a
// process stays in the namespace it started in, and a child forked into a namespace of its own
// asks anew.
bool seenByThisProcess() {
    static pid_t askedBy = 0;
    static bool seen = false;
    if (askedBy != ::getpid()) {
        askedBy = ::getpid();
        seen = seesEveryProcess();
    }
    return seen;
}

// This process's most recent walk of /proc, and when it ended.
struct LastWalk {
    std::vector<FileId> files;
    std::chrono::steady_clock::time_point ended;
    pid_t by = 0;
};

// How long a walk answers as a recent one (Walk::Recent), counted from its end: so that a walk
// slower than that, on a machine of many processes under load, still answers the asks after it.
constexpr std::chrono::milliseconds kRecentWalk{500};

// Whether the walk answers as one asked for: a recent one, made by this process (not the one it
// was forked from) within the bound.
bool answers(const LastWalk& last, Walk walk) {
    return walk == Walk::Recent && last.by == ::getpid() &&
           std::chrono::steady_clock::now() - last.ended < kRecentWalk;
}

}  // namespace

std::optional<bool> openElsewhere(const struct stat& file, int ownHandle, Walk walk) {
    static LastWalk last;
    if (!seenByThisProcess()) return std::nullopt;
    if (!answers(last, walk)) {
        std::optional<std::vector<FileId>> files = filesOpenNow(ownHandle);
        if (!files) {
            last = {};
            return std::nullopt;
        }
        last = {std::move(*files), std::chrono::steady_clock::now(), ::getpid()};
    }
    return std::ranges::binary_search(last.files, FileId{file.st_dev, file.st_ino});
}

#include "storage/long_path_vfs.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <list>
#include <map>
#include <mutex>
#include <string>

namespace {

constexpr const char* kLayerName = "lotto3d-long-paths";
// Room for the longest name SQLite adds to a database's own ("-journal").
constexpr size_t kSuffixRoom = 8;
// What the kernel takes as a path.
constexpr int kLongestPath = 4096;

sqlite3_vfs* inner = nullptr;  // SQLite's default layer when ours was registered

struct ShortNames {
    std::mutex mutex;
    std::map<std::string, int> folders;  // long folder -> descriptor of it (O_PATH)
    // SQLite keeps the name an open file was opened under, so names handed out stay alive
    // (and their folders' descriptors open) for the rest of the run; there are a few.
    std::list<std::string> made;
    std::map<std::string, std::pair<int, const char*>> byLongName;  // with its folder's descriptor
};

ShortNames& shortNames() {
    static ShortNames names;
    return names;
}

bool fitsInner(const char* name) {
    return !name || std::strlen(name) + kSuffixRoom < size_t(inner->mxPathname);
}

bool opensFolder(int descriptor, const std::string& folder) {
    struct stat held {};
    struct stat named {};
    return fstat(descriptor, &held) == 0 && stat(folder.c_str(), &named) == 0 &&
           held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

// The short name of a long one; nothing when its folder cannot be opened or the file's own
// name is longer than a file system takes. A long name never reaches the inner layer.
const char* shortName(const char* name) {
    if (fitsInner(name)) return name;
    const std::string whole(name);
    const size_t slash = whole.rfind('/');
    if (slash == std::string::npos || whole.size() - slash > 256) return nullptr;
    const std::string folder = whole.substr(0, slash);
    ShortNames& names = shortNames();
    std::lock_guard lock(names.mutex);
    auto held = names.folders.find(folder);
    // A folder removed and made again is another folder: its old descriptor stays open for
    // the files opened in it.
    if (held == names.folders.end() || !opensFolder(held->second, folder)) {
        const int descriptor = open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        if (descriptor < 0) return nullptr;
        names.folders[folder] = descriptor;
        held = names.folders.find(folder);
    }
    const auto made = names.byLongName.find(whole);
    if (made != names.byLongName.end() && made->second.first == held->second)
        return made->second.second;
    // SQLite reads parameters after a file name's end: two more zero bytes say there are none.
    std::string shortened = "/proc/self/fd/" + std::to_string(held->second) + whole.substr(slash);
    shortened.append(2, '\0');
    names.made.push_back(std::move(shortened));
    names.byLongName[whole] = {held->second, names.made.back().c_str()};
    return names.made.back().c_str();
}

int openFile(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
    const char* shortened = shortName(name);
    if (name && !shortened) {
        file->pMethods = nullptr;  // nothing to close
        return SQLITE_CANTOPEN;
    }
    return inner->xOpen(inner, shortened, file, flags, outFlags);
}
int deleteFile(sqlite3_vfs*, const char* name, int syncFolder) {
    const char* shortened = shortName(name);
    return shortened ? inner->xDelete(inner, shortened, syncFolder) : SQLITE_IOERR_DELETE;
}
int access(sqlite3_vfs*, const char* name, int flags, int* result) {
    const char* shortened = shortName(name);
    if (shortened) return inner->xAccess(inner, shortened, flags, result);
    *result = 0;  // a folder that cannot be opened holds no file that can be
    return SQLITE_OK;
}
// The absolute path as given: SQLite derives the journals' names from it.
int fullPathname(sqlite3_vfs*, const char* name, int size, char* out) {
    std::string path(name);
    if (path.empty() || path[0] != '/') {
        char folder[kLongestPath];
        if (!getcwd(folder, sizeof folder)) return SQLITE_CANTOPEN;
        path = std::string(folder) + '/' + path;
    }
    if (path.size() >= size_t(size)) return SQLITE_CANTOPEN;
    std::memcpy(out, path.c_str(), path.size() + 1);
    return SQLITE_OK;
}

const char* registeredLayer() {
    static const char* registered = [] {
        inner = sqlite3_vfs_find(nullptr);
        static sqlite3_vfs layer = *inner;
        layer.zName = kLayerName;
        layer.pNext = nullptr;
        layer.mxPathname = kLongestPath;
        layer.xOpen = openFile;
        layer.xDelete = deleteFile;
        layer.xAccess = access;
        layer.xFullPathname = fullPathname;
        return sqlite3_vfs_register(&layer, 0) == SQLITE_OK ? kLayerName : nullptr;
    }();
    return registered;
}

}  // namespace

const char* fileLayerFor(const QByteArray& path) {
    const sqlite3_vfs* standard = sqlite3_vfs_find(nullptr);
    if (standard && size_t(path.size()) + kSuffixRoom < size_t(standard->mxPathname))
        return nullptr;
    return registeredLayer();
}

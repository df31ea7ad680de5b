#include "storage/scratch_folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <string>
#include <vector>

QString scratchTemplate(const QString& folder, const QString& name, const QString& mark) {
    return QDir(folder).filePath(QLatin1Char('.') + name + mark + QStringLiteral("XXXXXX"));
}

QRegularExpression scratchNames(const QString& name, const QString& mark) {
    const QString stem = name.isEmpty() ? QStringLiteral(".+") : QRegularExpression::escape(name);
    return QRegularExpression(QRegularExpression::anchoredPattern(
        QStringLiteral("\\.") + stem + QRegularExpression::escape(mark) + QStringLiteral(".{6}")));
}

namespace {
// The names in the folder open as `fd`, without "." and "..".
std::vector<std::string> namesIn(int fd) {
    std::vector<std::string> names;
    // fdopendir takes the descriptor it is given; a duplicate keeps `fd` open.
    const int own = ::dup(fd);
    DIR* dir = own < 0 ? nullptr : ::fdopendir(own);
    if (!dir) {
        if (own >= 0) ::close(own);
        return names;
    }
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..") names.push_back(name);
    }
    ::closedir(dir);
    return names;
}

bool isFolderAt(int parent, const char* name) {
    struct stat info {};
    return ::fstatat(parent, name, &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(info.st_mode);
}

// Removes `name` of the folder open as `parent`; lstat's view throughout, so a link is
// removed and what it points to never reached.
void removeScratchAt(int parent, const char* name) {
    if (!isFolderAt(parent, name)) {
        ::unlinkat(parent, name, 0);
        return;
    }
    const int fd = ::openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return;
    for (const std::string& entry : namesIn(fd))
        if (!isFolderAt(fd, entry.c_str())) ::unlinkat(fd, entry.c_str(), 0);
    ::close(fd);
    ::unlinkat(parent, name, AT_REMOVEDIR);
}
}  // namespace

void removeLeftScratch(const QString& folder, const QRegularExpression& names) {
    const int fd =
        ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    for (const std::string& name : namesIn(fd))
        if (names.match(QFile::decodeName(name.c_str())).hasMatch())
            removeScratchAt(fd, name.c_str());
    ::close(fd);
}

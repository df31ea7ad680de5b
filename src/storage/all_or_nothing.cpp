#include "storage/all_or_nothing.h"

#include <fcntl.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>

#include "storage/failure_reasons.h"
#include "storage/file_hooks.h"
#include "storage/plain_files.h"
#include "storage/save_temporaries.h"

bool syncedToDisk(int fd) { return fd >= 0 && ::fsync(fd) == 0; }

bool syncFile(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    const bool synced = syncedToDisk(fd);
    if (fd >= 0 && ::close(fd) != 0) return false;
    return synced;
}

void syncFolderOf(const QString& path) {
    const QString folder = QFileInfo(path).absolutePath();
    const int fd =
        ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    if (::fsync(fd) == 0) tellFileEvent(FileEvent::FolderSynced, folder);
    ::close(fd);
}

// Every write is checked as it happens, then the sync, and only then is the old file replaced:
// a full disk must not leave an empty file and report success.
QString saveFileFailure(const QString& path, const QByteArray& bytes) {
    // The system's error of the step that failed; a refused step reads as an I/O error.
    const auto failure = [] { return fileFailureReason(errno != 0 ? errno : EIO); };
    SaveTemporaryFile file(path);
    errno = 0;
    if (!file.open()) return failure();
    errno = 0;
    if (saveStepRefused(path, SaveStep::Write) || file.write(bytes) != bytes.size() ||
        !syncedToDisk(file.handle())) {
        const QString reason = failure();
        file.cancelWriting();
        return reason;
    }
    if (saveStepRefused(path, SaveStep::Rename)) {
        file.cancelWriting();
        return fileFailureReason(EIO);
    }
    errno = 0;
    if (!file.commit()) return failure();
    // Through a link, the rename was made where the link leads.
    tellFileEvent(FileEvent::Renamed, file.savedFile());
    syncFolderOf(file.savedFile());
    return QString();
}

bool saveFile(const QString& path, const QByteArray& bytes) {
    return saveFileFailure(path, bytes).isEmpty();
}

QString copyFileFailure(const QString& from, const QString& to) {
    QFile source(from);
    if (!source.open(QIODevice::ReadOnly)) return fileFailureReason(EIO);
    return saveFileFailure(to, source.readAll());
}

int renameError(const QString& from, const QString& to) {
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0)
        return errno;
    tellFileEvent(FileEvent::Renamed, to);
    syncFolderOf(to);
    return 0;
}

QString renameOverFailure(const QString& written, const QString& path) {
    if (!syncFile(written)) return fileFailureReason(EIO);
    return renameSavedFailure(written, path);
}

QString renameSavedFailure(const QString& saved, const QString& path) {
    if (saveStepRefused(path, SaveStep::Rename)) return fileFailureReason(EIO);
    const int error = renameError(saved, path);
    return error ? fileFailureReason(error) : QString();
}

bool renameOver(const QString& written, const QString& path) {
    return renameOverFailure(written, path).isEmpty();
}

namespace {
// The library's writing and the rename over `path` of the file it wrote: the reason it failed.
QString writeAndRenameOver(const QString& path, const QString& written,
                           const std::function<QString(const QString& written)>& write) {
    if (saveStepRefused(path, SaveStep::Write)) return QStringLiteral("写入失败");
    if (const QString reason = write(written); !reason.isEmpty()) return reason;
    errno = 0;
    if (!renameOver(written, path))
        return errno ? fileFailureReason(errno) : QStringLiteral("无法替换原文件。");
    return QString();
}
}  // namespace

QString saveWrittenFile(const QString& path,
                        const std::function<QString(const QString& written)>& write) {
    // Through a link as every save: the file it leads to is replaced, in its own folder, and the
    // link stays.
    const QString target = whereLinksLead(path);
    QString written;
    errno = 0;
    const int fd = createSaveTemporary(target, written);
    if (fd < 0) return fileFailureReason(errno);
    // The library opens it by name; the handle only holds the save's lock until the rename.
    const QString reason = writeAndRenameOver(target, written, write);
    if (!reason.isEmpty()) ::unlink(QFile::encodeName(written).constData());
    ::close(fd);
    return reason;
}

bool removeFile(const QString& path) {
    // A link is removed itself, even one that points nowhere.
    if (!QFile::exists(path) && !QFileInfo(path).isSymLink()) return true;
    return !saveStepRefused(path, SaveStep::Remove) && QFile::remove(path);
}

FileSnapshot::FileSnapshot(const QStringList& paths) {
    for (const QString& path : paths) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            kept_.push_back({path, file.readAll()});
        else
            kept_.push_back({path, std::nullopt});
    }
}

bool FileSnapshot::restore() const {
    bool restored = true;
    for (const Kept& file : kept_) {
        if (file.bytes)
            restored = saveFile(file.path, *file.bytes) && restored;
        else if (QFile::exists(file.path))
            restored = QFile::remove(file.path) && restored;
    }
    return restored;
}

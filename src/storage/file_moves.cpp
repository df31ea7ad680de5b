#include "storage/file_moves.h"

#include <QFile>
#include <cerrno>

#include "storage/all_or_nothing.h"
#include "storage/failure_reasons.h"
#include "storage/file_hooks.h"
#include "storage/unheld_removal.h"

namespace {

QString moveFailure(const QString& from, const QString& to, bool* across) {
    const int error = renameError(from, to);
    if (across) *across = error == EXDEV;
    if (error != EXDEV) return error ? fileFailureReason(error) : QString();
    // Another file system takes no rename: the file is copied there and synced, then removed
    // here only while no other process holds it and it holds the bytes copied; where it cannot
    // be removed the copy goes again, and the file stays where it was.
    QFile source(from);
    if (!source.open(QIODevice::ReadOnly)) return fileFailureReason(EIO);
    const QByteArray bytes = source.readAll();
    source.close();
    if (const QString copied = saveFileFailure(to, bytes); !copied.isEmpty()) return copied;
    if (removeUnheldFile(from, bytes) == LetGo::Removed) {
        syncFolderOf(from);
        return QString();
    }
    QFile::remove(to);
    return fileFailureReason(EBUSY);
}

}  // namespace

QString moveFileFailure(const QString& from, const QString& to) {
    return moveFailure(from, to, nullptr);
}

QString moveStepFailure(const QString& from, const QString& to, bool* across) {
    if (across) *across = false;
    return saveStepRefused(to, SaveStep::Rename) ? fileFailureReason(EIO)
                                                 : moveFailure(from, to, across);
}

bool moveFile(const QString& from, const QString& to) {
    return moveFileFailure(from, to).isEmpty();
}

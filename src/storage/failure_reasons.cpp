/*
 * Turns error numbers from SQLite, the operating system and libxlsxwriter into Chinese sentences
 * for the user. Each source's codes are mapped onto one shared set of causes, so a full disk reads
 * the same whether a database or a workbook hit it. Codes outside that set get a sentence of their
 * own or a general one that carries the number. Nothing here reads errno: the caller passes in the
 * value it took at the failure.
 */
#include "storage/failure_reasons.h"

#include <sqlite3.h>
#include <xlsxwriter.h>

#include <cerrno>

namespace {

enum class Failure {
    Locked,
    DiskFull,
    ReadOnly,
    NoPermission,
    Damaged,
    CannotOpen,
    DiskError,
    OutOfMemory
};

QString reasonText(Failure failure) {
    switch (failure) {
        case Failure::Locked:
            return QStringLiteral("文件正被另一个程序使用，请关闭那个程序后再试。");
        case Failure::DiskFull:
            return QStringLiteral("磁盘已满，请腾出磁盘空间后再试。");
        case Failure::ReadOnly:
            return QStringLiteral("文件或它所在的文件夹是只读的，无法写入。");
        case Failure::NoPermission:
            return QStringLiteral("没有权限读写这个文件或它所在的文件夹。");
        case Failure::Damaged:
            return QStringLiteral("数据库文件已损坏。");
        case Failure::CannotOpen:
            return QStringLiteral("无法打开文件：文件不存在、所在的文件夹无法进入或路径太长。");
        case Failure::DiskError:
            return QStringLiteral("读写磁盘时出错。");
        case Failure::OutOfMemory:
            return QStringLiteral("内存不足。");
    }
    // Reached only by a value outside the enumerators; a new cause needs its own case above, or
    // its text comes out null.
    return QString();
}

}  // namespace

QString databaseFailureReason(int sqliteCode) {
    // Extended result codes keep the primary code in their low byte: SQLITE_IOERR_WRITE is 778,
    // and 778 & 0xff gives 10, SQLITE_IOERR. Without the mask, extended codes would miss these
    // cases.
    switch (sqliteCode & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
        case SQLITE_PROTOCOL:  // a lock taken away again and again by another connection
            return reasonText(Failure::Locked);
        case SQLITE_FULL:
            return reasonText(Failure::DiskFull);
        case SQLITE_READONLY:
            return reasonText(Failure::ReadOnly);
        case SQLITE_PERM:
            return reasonText(Failure::NoPermission);
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
            return reasonText(Failure::Damaged);
        case SQLITE_CANTOPEN:
            return reasonText(Failure::CannotOpen);
        case SQLITE_IOERR:
            return reasonText(Failure::DiskError);
        case SQLITE_NOMEM:
            return reasonText(Failure::OutOfMemory);
        default:
            // Also takes code 0, which DbError passes when a QSqlError has no native code, and
            // SQLITE_RANGE from Statement::bindAll.
            return QStringLiteral("数据库出现意外的错误（错误码 %1）。").arg(sqliteCode & 0xff);
    }
}

QString fileFailureReason(int systemError) {
    switch (systemError) {
        case ETXTBSY:
        case EBUSY:
            return reasonText(Failure::Locked);
        case ENOSPC:
        // A used-up disk quota, which also ends once space is freed.
        case EDQUOT:
            return reasonText(Failure::DiskFull);
        case EROFS:
            return reasonText(Failure::ReadOnly);
        case EACCES:
        case EPERM:
            return reasonText(Failure::NoPermission);
        case ENOENT:
        case ENOTDIR:
        case ENAMETOOLONG:
            return reasonText(Failure::CannotOpen);
        case EIO:
            return reasonText(Failure::DiskError);
        case ENOMEM:
            return reasonText(Failure::OutOfMemory);
        case EXDEV:
            return QStringLiteral("文件不能在两个磁盘（分区）之间直接移动。");
        case EISDIR:
            return QStringLiteral("一个同名的文件夹占用了这个文件名。");
        case EEXIST:
            return QStringLiteral("这个文件名已被另一个文件占用。");
        default:
            return QStringLiteral("文件未能写入（错误码 %1）。").arg(systemError);
    }
}

QString workbookFailureReason(int workbookError, int systemError) {
    switch (workbookError) {
        // Failed file operations: the system's error number says why.
        case LXW_ERROR_CREATING_XLSX_FILE:
        case LXW_ERROR_CREATING_TMPFILE:
        case LXW_ERROR_READING_TMPFILE:
        case LXW_ERROR_ZIP_FILE_OPERATION:
        case LXW_ERROR_ZIP_FILE_ADD:
        case LXW_ERROR_ZIP_CLOSE:
            // With 0 there is no system reason to name, so the workbook's own code is reported
            // below instead.
            if (systemError != 0) return fileFailureReason(systemError);
            break;
        case LXW_ERROR_MEMORY_MALLOC_FAILED:
            return reasonText(Failure::OutOfMemory);
        default:
            break;
    }
    return QStringLiteral("工作簿未能写入（错误码 %1）。").arg(workbookError);
}

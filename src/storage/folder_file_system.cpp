#include "storage/folder_grants.h"

#include <sys/stat.h>
#include <sys/statfs.h>

#include <QFile>
#include <QFileInfo>
#include <QHash>

namespace {

// What a folder's file system refused, and the device the folder was on then: a folder that
// stands on another file system now (a drive mounted there since) is learnt again.
struct Refusals {
    dev_t device = 0;
    bool noReplaceFlag = false, links = false, leases = false;
    std::optional<bool> shared;  // on a network or user-space file system, once told
};

QHash<QString, Refusals>& learnt() {
    static QHash<QString, Refusals> refusals;
    return refusals;
}

std::optional<dev_t> deviceOf(const QString& folder) {
    struct stat status {};
    if (::stat(QFile::encodeName(folder).constData(), &status) != 0) return std::nullopt;
    return status.st_dev;
}

bool& refusedIn(Refusals& refusals, Grant grant) {
    switch (grant) {
        case Grant::NoReplaceFlag:
            return refusals.noReplaceFlag;
        case Grant::Links:
            return refusals.links;
        case Grant::Leases:
            break;
    }
    return refusals.leases;
}

// The kinds (statfs's f_type) of the network and user-space file systems Linux mounts: their
// servers, not the kernel here, decide who may write a file.
bool sharedKind(__fsword_t kind) {
    switch (static_cast<unsigned long>(kind)) {
        case 0x6969:      // NFS
        case 0x517B:      // SMB
        case 0xFE534D42:  // SMB2
        case 0xFF534D42:  // CIFS
        case 0x01021997:  // 9p (v9fs)
        case 0x65735546:  // FUSE (sshfs, rclone, virtiofs, ...)
        case 0x00C36400:  // Ceph
        case 0x5346414F:  // AFS
        case 0x6B414653:  // kAFS
        case 0x73757245:  // Coda
        case 0x564C:      // NCP
        case 0x0BD00BD0:  // Lustre
        case 0x01161970:  // GFS2
        case 0x7461636F:  // OCFS2
        case 0x20030528:  // OrangeFS
        case 0x47504653:  // GPFS
            return true;
        default:
            return false;
    }
}

// What is learnt of the folder that holds `path`, for the device it stands on now; nothing where
// the folder cannot be looked at.
Refusals* learntFor(const QString& path) {
    const QString folder = QFileInfo(path).absolutePath();
    const std::optional<dev_t> device = deviceOf(folder);
    if (!device) return nullptr;
    Refusals& refusals = learnt()[folder];
    if (refusals.device != *device) {
        refusals = Refusals();
        refusals.device = *device;
    }
    return &refusals;
}

}  // namespace

bool granted(const QString& path, Grant grant) {
    Refusals* known = learntFor(path);
    return !known || !refusedIn(*known, grant);
}

void learnRefused(const QString& path, Grant grant) {
    if (Refusals* refusals = learntFor(path)) refusedIn(*refusals, grant) = true;
}

bool onSharedFileSystem(const QString& path) {
    Refusals* known = learntFor(path);
    if (!known) return false;
    if (!known->shared) {
        struct statfs system {};
        const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
        known->shared = ::statfs(folder.constData(), &system) == 0 && sharedKind(system.f_type);
    }
    return *known->shared;
}

#include "storage/folder_file_system.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/sysmacros.h>

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <optional>
#include <utility>

namespace {

// The kinds (statfs's f_type) of the network and user-space file systems Linux mounts: their
// servers, not the kernel here, decide who may write a file.
bool sharedKind(unsigned long kind) {
    switch (kind) {
        case 0x6969:      // NFS
        case 0x517B:      // SMB
        case 0xFE534D42:  // SMB2
        case 0xFF534D42:  // CIFS
        case 0x01021997:  // 9p (v9fs)
        case 0x65735546:  // FUSE (sshfs, rclone, virtiofs, ...)
        case 0x786F4256:  // vboxsf (a VirtualBox guest's share)
        case 0x7C7C6673:  // prl_fs (a Parallels guest's share)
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

// The mount's id that the kernel never gives again (Linux 6.8 on); glibc 2.36 does not name it.
#ifndef STATX_MNT_ID_UNIQUE
constexpr unsigned kUniqueMountId = 0x4000U;
#else
constexpr unsigned kUniqueMountId = STATX_MNT_ID_UNIQUE;
#endif

// Which file system a folder stands on. The device number alone does not tell it from one mounted
// at the same place later: a file system mounted there anew (a tmpfs, a stick in the same port, a
// share mounted again) takes the number the last one gave back. The mount's id does, where the
// kernel gives the one it never gives again (Linux 6.8 on). The older id it gives again once the
// old mount is gone, and a file system mounted anew may then look like the last one in every
// respect (a tmpfs does, its root folder's inode and birth time too): what is learnt under that id
// holds only while nothing was mounted or unmounted since.
struct MountedFileSystem {
    dev_t device = 0;
    quint64 mount = 0;
    unsigned mountKind = 0;  // which of the mount's ids `mount` is
    bool unique() const { return (mountKind & kUniqueMountId) != 0; }
    bool operator==(const MountedFileSystem&) const = default;
};

// The file system of the folder, in one system call; nothing where it cannot be looked at.
std::optional<MountedFileSystem> mountedAt(const QString& folder) {
    struct statx status {};
    if (::statx(AT_FDCWD, QFile::encodeName(folder).constData(), 0, STATX_MNT_ID | kUniqueMountId,
                &status) != 0)
        return std::nullopt;
    MountedFileSystem mounted;
    mounted.device = makedev(status.stx_dev_major, status.stx_dev_minor);
    mounted.mountKind = status.stx_mask & (STATX_MNT_ID | kUniqueMountId);
    if (mounted.mountKind != 0) mounted.mount = status.stx_mnt_id;
    return mounted;
}

// Whether anything may have been mounted or unmounted among this program's mounts since the last
// ask: a poll of /proc/self/mountinfo that waits for nothing reports (POLLPRI) any change since the
// last poll. The first ask, and every ask where that file cannot be opened, says yes.
bool mountsMayHaveChanged() {
    static const int mounts = ::open("/proc/self/mountinfo", O_RDONLY | O_CLOEXEC);
    static bool watched = false;
    if (mounts < 0 || !std::exchange(watched, true)) return true;
    pollfd change = {mounts, POLLPRI, 0};
    return ::poll(&change, 1, 0) != 0;
}

// What is known of a folder's file system: what it refused, and its kind once told.
struct Learnt {
    MountedFileSystem fileSystem;
    bool noReplaceFlag = false, links = false, leases = false;
    std::optional<bool> shared;  // on a network or user-space file system, once told
};

QHash<QString, Learnt>& learnt() {
    static QHash<QString, Learnt> folders;
    return folders;
}

bool& refusedIn(Learnt& known, Grant grant) {
    switch (grant) {
        case Grant::NoReplaceFlag:
            return known.noReplaceFlag;
        case Grant::Links:
            return known.links;
        case Grant::Leases:
            break;
    }
    return known.leases;
}

// What is learnt of the folder that holds `path`, for the file system it stands on now; nothing
// where the folder cannot be looked at.
Learnt* learntFor(const QString& path) {
    const QString folder = QFileInfo(path).absolutePath();
    const std::optional<MountedFileSystem> mounted = mountedAt(folder);
    if (!mounted) return nullptr;
    // Without the id that is never given again, a change of the mounts drops what was learnt:
    // each refused way is learnt again at the cost of one refusal.
    if (!mounted->unique() && mountsMayHaveChanged()) learnt().clear();
    Learnt& known = learnt()[folder];
    if (known.fileSystem != *mounted) {
        known = Learnt();
        known.fileSystem = *mounted;
    }
    return &known;
}

}  // namespace

bool granted(const QString& path, Grant grant) {
    Learnt* known = learntFor(path);
    return !known || !refusedIn(*known, grant);
}

void learnRefused(const QString& path, Grant grant) {
    if (Learnt* known = learntFor(path)) refusedIn(*known, grant) = true;
}

bool onSharedFileSystem(const QString& path) {
    Learnt* known = learntFor(path);
    if (!known) return false;
    if (!known->shared) {
        struct statfs system {};
        const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
        known->shared = ::statfs(folder.constData(), &system) == 0 &&
                        sharedKind(static_cast<unsigned long>(system.f_type));
    }
    return *known->shared;
}

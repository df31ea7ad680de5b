#include "app/file_lock_reach.h"

#include <QFile>
#include <QFileInfo>
#include <QList>

namespace {
// A mount point as mountinfo writes it: space, tab, line break and backslash as octal escapes.
QByteArray unescaped(const QByteArray& field) {
    QByteArray out;
    out.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size()) {
            bool ok = false;
            const int code = field.mid(i + 1, 3).toInt(&ok, 8);
            if (ok) {
                out += char(code);
                i += 3;
                continue;
            }
        }
        out += field[i];
    }
    return out;
}

bool holds(const QByteArray& mountPoint, const QByteArray& path) {
    if (mountPoint == "/") return path.startsWith('/');
    return path == mountPoint || path.startsWith(mountPoint + '/');
}

bool hasOption(const QList<QByteArray>& options, const QByteArray& option) {
    return options.contains(option);
}

// Whether a mount is of a shared kind whose flock stays on this computer. Only the kinds known
// to hand it to their server do not; a local disk is no shared kind.
bool flockStaysHere(const QByteArray& type, const QList<QByteArray>& options) {
    if (type == "nfs" || type == "nfs4")
        return hasOption(options, "nolock") || hasOption(options, "local_lock=flock") ||
               hasOption(options, "local_lock=all");
    if (type == "cifs" || type == "smb3") return hasOption(options, "nobrl");
    if (type == "lustre") return !hasOption(options, "flock");
    // fuseblk is a disk of this computer's read through FUSE (ntfs-3g): no other computer's.
    if (type == "fuse" || type.startsWith("fuse.")) return true;
    static const QList<QByteArray> sharedKinds{
        "9p",  "virtiofs", "vboxsf",   "vmhgfs", "prl_fs", "afs",       "coda",  "ncpfs",
        "ncp", "smbfs",    "orangefs", "pvfs2",  "gpfs",   "glusterfs", "beegfs"};
    return sharedKinds.contains(type);
}
}  // namespace

bool flockIsThisComputersAlone(const QByteArray& mountInfo, const QByteArray& realFolder) {
    // Fields: id, parent, device, root, mount point, options, optional fields, "-", type,
    // source, the file system's options. The folder stands on the mount with the longest mount
    // point above it; of mounts on one point, the last listed covers the others.
    qsizetype deepest = -1;
    bool verdict = false;
    for (const QByteArray& line : mountInfo.split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        const qsizetype dash = fields.indexOf("-", 6);
        if (dash < 6 || dash + 3 >= fields.size()) continue;
        const QByteArray mountPoint = unescaped(fields[4]);
        if (!holds(mountPoint, realFolder) || mountPoint.size() < deepest) continue;
        deepest = mountPoint.size();
        const QList<QByteArray> options = fields[5].split(',') + fields[dash + 3].split(',');
        verdict = flockStaysHere(fields[dash + 1], options);
    }
    return verdict;
}

bool flockIsThisComputersAlone(const QString& folder) {
    const QString real = QFileInfo(folder).canonicalFilePath();
    if (real.isEmpty()) return false;
    QFile mounts(QStringLiteral("/proc/self/mountinfo"));
    if (!mounts.open(QIODevice::ReadOnly)) return false;
    return flockIsThisComputersAlone(mounts.readAll(), QFile::encodeName(real));
}

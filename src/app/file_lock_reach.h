#pragma once
// Whether the kernel's whole-file lock (flock) on a folder is seen by other computers that share
// the folder. Only a shared kind known to hand flock to its server, which every client asks,
// carries it: NFSv4, NFSv3 with its lock daemon, SMB with byte-range locks, Ceph, GFS2, OCFS2,
// Lustre mounted `flock`. Every other shared kind grants it on this computer alone, whatever
// another computer holds:
// - NFS mounted `nolock`, or with `local_lock=flock` or `local_lock=all`;
// - CIFS or SMB3 mounted `nobrl`;
// - FUSE folders (types `fuse` and `fuse.*`: sshfs, bindfs, a VMware share and most others),
//   whose locks the kernel keeps for the mount unless the file system takes them, which few do;
// - a virtual machine's share with its host (9p, virtiofs, vboxsf, prl_fs), whose servers keep
//   the guest's locks in the guest or grant every one, and the other network kinds.
// A local disk is no shared kind (nor a local disk read through FUSE, `fuseblk`). Told by the
// mount the folder stands on, as /proc/self/mountinfo lists it.
#include <QByteArray>
#include <QString>

// True where `folder` is shared with other computers and a flock granted on it holds on this
// computer alone. False on a local disk, on a network folder whose flock reaches its server, and
// where the mounts cannot be read.
bool flockIsThisComputersAlone(const QString& folder);

// The same judgement on `mountInfo` (the text of /proc/self/mountinfo) for a folder whose real
// path (links resolved) is `realFolder`.
bool flockIsThisComputersAlone(const QByteArray& mountInfo, const QByteArray& realFolder);

#pragma once
// Whether the kernel's whole-file lock (flock) on a folder is seen by other computers that share
// the folder. A network folder with a lock service hands the lock to its server, which every
// client asks (NFSv4, NFSv3 with its lock daemon, SMB with byte-range locks). Some grant it on
// this computer alone, whatever another computer holds, because no server ever sees it:
// - NFS mounted `nolock`, or with `local_lock=flock` or `local_lock=all`;
// - CIFS or SMB3 mounted `nobrl`;
// - FUSE folders (types `fuse` and `fuse.*`: sshfs, bindfs and most others), whose locks the
//   kernel keeps for the mount unless the file system takes them, which few do.
// Told by the mount the folder stands on, as /proc/self/mountinfo lists it.
#include <QByteArray>
#include <QString>

// True where a flock granted on `folder` holds on this computer alone. False on a local disk,
// on a network folder with a lock service, and where the mounts cannot be read.
bool flockIsThisComputersAlone(const QString& folder);

// The same judgement on `mountInfo` (the text of /proc/self/mountinfo) for a folder whose real
// path (links resolved) is `realFolder`.
bool flockIsThisComputersAlone(const QByteArray& mountInfo, const QByteArray& realFolder);

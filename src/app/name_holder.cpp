/*
 * Finds the process behind an abstract socket name and judges whether it runs this program.
 * holderOfAbstractName tries a connection first and falls back to searching /proc by the socket's
 * inode; the user name and the judgement on the program are added to whichever process that gives.
 * The holder may end between two steps, so a failed lookup leads to an empty result or empty
 * fields, not to an error.
 */
#include "app/name_holder.h"

#include <dirent.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <cstdlib>
#include <vector>

#include "app/abstract_address.h"

namespace {
QString userName(uid_t uid) {
    std::vector<char> buffer(4096);
    passwd entry{};
    passwd* found = nullptr;
    // An unknown user also returns 0, with found left null, so both are tested. An entry too large
    // for the buffer falls back to the number as well.
    if (::getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) == 0 && found)
        return QString::fromLocal8Bit(found->pw_name);
    return QString::number(uid);
}

// The credentials of the process that listens on the name.
std::optional<ucred> listenerOf(const AbstractAddress& address) {
    // Non-blocking, so a listener with a full queue makes connect fail at once instead of holding
    // up the caller.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return std::nullopt;
    std::optional<ucred> credentials;
    ucred peer{};
    socklen_t length = sizeof peer;
    // The kernel reports the credentials as they were when the peer called listen.
    if (::connect(fd, address.get(), address.length) == 0 &&
        ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &length) == 0)
        credentials = peer;
    ::close(fd);
    return credentials;
}

// The inode of the socket bound to the name, from /proc/net/unix ("@" and the name, last).
std::optional<ino_t> socketInode(const QString& name) {
    QFile sockets(QStringLiteral("/proc/net/unix"));
    if (!sockets.open(QIODevice::ReadOnly)) return std::nullopt;
    const QByteArray wanted = '@' + name.toUtf8();
    for (const QByteArray& line : sockets.readAll().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        // Field 6 is the inode and field 7 the name; unnamed sockets have only seven fields. A
        // name with a blank in it would be split and not match.
        if (fields.size() >= 8 && fields[7] == wanted) return ino_t(fields[6].toULongLong());
    }
    return std::nullopt;
}

// The first process whose handles /proc shows on the socket.
pid_t processHolding(ino_t socket) {
    // For inode 12345 the link of such a handle reads "socket:[12345]".
    const QByteArray target = "socket:[" + QByteArray::number(quint64(socket)) + ']';
    DIR* processes = ::opendir("/proc");
    if (!processes) return 0;
    pid_t found = 0;
    while (const dirent* process = ::readdir(processes)) {
        const pid_t pid = pid_t(std::atoi(process->d_name));
        // atoi gives 0 for entries that are no process, such as "self" or "net".
        if (pid <= 0) continue;
        const QByteArray handles = "/proc/" + QByteArray(process->d_name) + "/fd";
        DIR* fds = ::opendir(handles.constData());
        // The process has ended, or its handles are closed to this user.
        if (!fds) continue;
        while (const dirent* handle = ::readdir(fds)) {
            char link[64] = {};
            const QByteArray path = handles + '/' + handle->d_name;
            // readlink adds no terminator, so the returned size marks the end. A target cut at 63
            // bytes is longer than any socket link and cannot match.
            const ssize_t size = ::readlink(path.constData(), link, sizeof link - 1);
            if (size > 0 && target == QByteArray(link, size)) found = pid;
            // Leaves only the loop, so that the directory is still closed below.
            if (found) break;
        }
        ::closedir(fds);
        if (found) break;
    }
    ::closedir(processes);
    return found;
}

// The owner of a process's /proc folder is normally its effective user; empty once the process has
// ended.
std::optional<uid_t> ownerOf(pid_t pid) {
    struct stat process {};
    if (::stat(("/proc/" + QByteArray::number(pid)).constData(), &process) != 0)
        return std::nullopt;
    return process.st_uid;
}

// Whether two programs are byte for byte the same file's content: a copy of this program under
// another name or folder is this program.
bool sameContent(const QString& one, const QString& other) {
    QFile first(one), second(other);
    // Files of different size are told apart without reading them.
    if (!first.open(QIODevice::ReadOnly) || !second.open(QIODevice::ReadOnly) ||
        first.size() != second.size())
        return false;
    QCryptographicHash firstDigest(QCryptographicHash::Sha256);
    QCryptographicHash secondDigest(QCryptographicHash::Sha256);
    // addData fails on a read error, so a file that cannot be read through counts as different.
    return firstDigest.addData(&first) && secondDigest.addData(&second) &&
           firstDigest.result() == secondDigest.result();
}

// The holder's program beside this one's: the same file, a file of the same content, or a file
// of the same name (another build of this program).
void judgeProgram(NameHolder& holder) {
    // Without a pid the program stays empty, which isThisProgram counts as this program.
    if (holder.pid <= 0) return;
    const QString exe = QStringLiteral("/proc/%1/exe").arg(holder.pid);
    const QString ownExe = QStringLiteral("/proc/self/exe");
    const QString target = QFile::symLinkTarget(exe);
    if (target.isEmpty()) return;
    // Linux adds this mark to the link once the running file has been removed or replaced; without
    // it the names can still match.
    holder.program = QFileInfo(target).fileName().remove(QStringLiteral(" (deleted)"));
    struct stat theirs {
    }, ours{};
    // Inode numbers repeat between file systems, so the device must agree too.
    const bool sameFile = ::stat(QFile::encodeName(exe).constData(), &theirs) == 0 &&
                          ::stat("/proc/self/exe", &ours) == 0 && theirs.st_dev == ours.st_dev &&
                          theirs.st_ino == ours.st_ino;
    const QString own = QFileInfo(QFile::symLinkTarget(ownExe)).fileName();
    // The content comes last because it reads both files whole.
    holder.thisProgram = sameFile || holder.program == own || sameContent(exe, ownExe);
}
}  // namespace

std::optional<NameHolder> holderOfAbstractName(const QString& name) {
    NameHolder holder;
    if (const std::optional<ucred> listener = listenerOf(AbstractAddress(name))) {
        holder.pid = listener->pid;
        holder.uid = listener->uid;
    } else {
        // Also reached when a listener exists but the connection failed.
        const std::optional<ino_t> socket = socketInode(name);
        holder.pid = socket ? processHolding(*socket) : 0;
        const std::optional<uid_t> owner = holder.pid ? ownerOf(holder.pid) : std::nullopt;
        if (!owner) return std::nullopt;
        holder.uid = *owner;
    }
    holder.user = userName(holder.uid);
    judgeProgram(holder);
    return holder;
}

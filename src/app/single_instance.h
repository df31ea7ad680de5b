#pragma once
// One running copy per program folder, proven only by locks the kernel frees when the copy ends,
// however it ends:
// - a name bound in the abstract Unix socket namespace, keyed by the program folder's device and
//   inode, held by a socket of this copy's own for the session (never inherited by a program it
//   starts). Every copy on this machine sees it, in whatever PID or mount namespace and with
//   whatever /tmp it runs (a sandbox), and a second start asks the running copy through it to come
//   forward. Where it is held, the box names the holder if that is another user's process or not
//   this program (its credentials, as the kernel hands them to a connection). Where it cannot be
//   bound for another reason (a confining profile), the file lock alone guards, and a warning on
//   the standard error says so;
// - the kernel's whole-file lock (flock) on the lock file in the folder, held open for the
//   session, where the folder's file system grants one: it holds between computers that share a
//   network folder with a lock service.
// A start is refused while either is held. The running copy writes its record in the lock file
// (lock_record.h); the record decides nothing of a copy on this machine, so a file left empty or
// cut short by a killed start keeps no one out. Where the file system gives no flock, or grants it
// on this computer alone (file_lock_reach.h), a whole record of a copy on another computer keeps
// the start out, and the box names the file to delete if that copy no longer runs. On a folder
// other computers reach, a start then reads its record back a moment after writing it, and gives
// way where another computer's record has replaced it. No start removes or replaces the lock
// file, so nothing of the lock's own but the file itself ever stands in the folder.
// Copies over different folders (tests in parallel) never meet.
#include <QLocalServer>
#include <QObject>
#include <QString>
#include <optional>

#include "app/name_holder.h"

class QLocalSocket;

class SingleInstance : public QObject {
    Q_OBJECT
  public:
    explicit SingleInstance(const QString& programDir, QObject* parent = nullptr);
    ~SingleInstance() override;

    // False when another copy holds the lock. Otherwise true, and this process listens for raise
    // requests for as long as it lives.
    bool acquire();
    // Asks the running copy to bring its window forward; true when the request was delivered.
    bool requestRaise(int timeoutMs = 2000);
    // The machine-wide name (without the abstract namespace's leading zero byte).
    const QString& serverName() const { return name_; }
    // Where acquire() was refused on the record of a copy on another computer, the lock file a
    // player may remove when that copy no longer runs; empty otherwise.
    const QString& lockFileToRemove() const { return lockFileToRemove_; }
    // The host that record names, where there is such a file to remove.
    const QString& hostElsewhere() const { return hostElsewhere_; }
    // Where acquire() was refused on the machine-wide name, who holds it, where that is known.
    const std::optional<NameHolder>& holder() const { return holder_; }

  signals:
    void raiseRequested();

  private:
    bool takeMachineName();
    void releaseMachineName();
    bool takeFileLock();
    bool recordOfACopyElsewhere(int fd);
    bool recordStays();
    void clearOwnRecord();
    void readRequest(QLocalSocket* socket);

    QString name_;
    QString programDir_;
    QString lockPath_;
    int boundName_ = -1;  // the socket bound to the name, for the session
    int lockFile_ = -1;   // the lock file, open (and locked where flock is granted) for the session
    QByteArray record_;   // what this copy wrote in it
    bool held_ = false;
    QString lockFileToRemove_;
    QString hostElsewhere_;
    std::optional<NameHolder> holder_;
    QLocalServer server_;
};

// The machine-wide name of the copy over a program folder: from the folder's device and inode,
// which every mount namespace of the machine sees alike; from its path where it cannot be looked
// at.
QString instanceServerName(const QString& programDir);

// The start-up check: when another copy runs, shows the message, asks that copy to come
// forward and returns true (the caller then ends the process).
bool CheckExist(SingleInstance& instance);

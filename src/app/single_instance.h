#pragma once
// One running copy per program folder, known by the folder itself rather than the path it is
// reached through, and proven only by locks the kernel frees when the copy ends, however it
// ends:
// - a name bound in the abstract Unix socket namespace, keyed by the folder's own id
//   (folder_identity.h), held by a socket of this copy's own for the session (never inherited by
//   a program it starts). Every copy on this machine over the folder, through whatever path or
//   mount, in whatever PID or mount namespace and with whatever /tmp it runs (a sandbox) that
//   shares the machine's network, meets it, and a second start asks the running copy through it
//   to come forward. Whoever else holds it keeps the start out too, and the box says who
//   (lock_refusal.h). Where it cannot be bound for another reason (a confining profile), the file
//   lock alone guards, and a warning on the standard error says so;
// - the kernel's whole-file lock (flock) on the lock file in the folder, held open for the
//   session, where the folder's file system grants one: it holds for copies over one mount, and
//   between computers that share a network folder whose lock service carries flock.
// - the record each copy writes in the lock file (lock_record.h), read by every start on every
//   file system: a whole record of a copy on another computer keeps the start out, and the box
//   names the file to delete if that copy no longer runs. It is how a computer that serves the
//   folder from its own disk and its clients see each other, whose flocks never meet. A record
//   of this machine decides nothing, so a file left empty or cut short by a killed start keeps
//   no one out. Where flock is refused, or granted on this computer alone (file_lock_reach.h), a
//   start reads its record back a moment after writing it, and gives way where another
//   computer's record has replaced it.
// No start removes or replaces the lock file or the id, so nothing of the lock's own but those
// two files ever stands in the folder. Copies over different folders (tests in parallel) never
// meet.
#include <QLocalServer>
#include <QObject>
#include <QString>
#include <optional>

#include "app/lock_refusal.h"

class QLocalSocket;

// What acquire() found: the lock is this copy's, or the start is refused, by whom and why.
struct LockAnswer {
    std::optional<Refusal> refusal;
    bool held() const { return !refusal; }
    explicit operator bool() const { return held(); }
};

class SingleInstance : public QObject {
    Q_OBJECT
  public:
    explicit SingleInstance(const QString& programDir, QObject* parent = nullptr);
    ~SingleInstance() override;

    // Takes the lock, or says what keeps it from this start. Held, this process listens for
    // raise requests for as long as it lives.
    LockAnswer acquire();
    // Asks the running copy to bring its window forward; true when the request was delivered.
    bool requestRaise(int timeoutMs = 2000);
    // The machine-wide name (without the abstract namespace's leading zero byte).
    const QString& serverName() const { return name_; }

  signals:
    void raiseRequested();

  private:
    std::optional<Refusal> takeMachineName();
    void releaseMachineName();
    std::optional<Refusal> takeFileLock();
    std::optional<Refusal> copyElsewhereIn(const std::optional<QByteArray>& record) const;
    std::optional<Refusal> recordReplaced();
    void clearOwnRecord();
    void readRequest(QLocalSocket* socket);

    QString name_;
    QString programDir_;
    QString lockPath_;
    int boundName_ = -1;  // the socket bound to the name, for the session
    int lockFile_ = -1;   // the lock file, open (and locked where flock is granted) for the session
    QByteArray record_;   // what this copy wrote in it
    bool held_ = false;
    QLocalServer server_;
};

// The machine-wide name of the copy over a program folder: from the folder's own id (made there
// where missing); from its device and inode where it has none, from its path where it cannot be
// looked at.
QString instanceServerName(const QString& programDir);

// Every record is written at this length, padded with line breaks, so that of two written at
// one moment the file holds the later whole, never one cut to the other's length.
QByteArray paddedLockRecord(const QByteArray& record);

// The start-up check: when the lock is refused, shows why, asks a running copy of this user's to
// come forward and returns true (the caller then ends the process).
bool CheckExist(SingleInstance& instance);

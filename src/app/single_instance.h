#pragma once
// One running copy per program folder: a lock file in the folder, and a local server whose
// name comes from the folder's path, so a second start can ask the running copy to come
// forward. Copies over different folders (tests in parallel) never meet.
// The kernel's whole-file lock (flock) on the lock file, held open for the session, tells
// whether a copy runs: the kernel drops it when its holder ends, however it ends, and it holds
// across sandboxes, whose PID namespaces each give their first copy the same PID again. The
// running copy also writes its record in the file (lock_record.h), which is all a start has to go
// by where its file system refuses the kernel lock: such a start removes the file only where the
// record shows its holder ended, never one it cannot judge, so it never takes the file a live
// copy holds, by the kernel's lock or by record.
#include <QLocalServer>
#include <QObject>
#include <QString>
#include <optional>

class QLocalSocket;

class SingleInstance : public QObject {
    Q_OBJECT
  public:
    explicit SingleInstance(const QString& programDir, QObject* parent = nullptr);
    ~SingleInstance() override;

    // False when another copy holds the lock. Otherwise true, and once the lock is held this
    // process listens for raise requests.
    bool acquire();
    // Asks the running copy to bring its window forward; true when the request was delivered.
    bool requestRaise(int timeoutMs = 2000);
    const QString& serverName() const { return name_; }
    // Where acquire() was refused on the record alone (the kernel lock refused), the lock file a
    // player may remove when no copy runs; empty otherwise.
    const QString& lockFileToRemove() const { return lockFileToRemove_; }

  signals:
    void raiseRequested();

  private:
    enum class Lock { Taken, HeldElsewhere, CannotBeMade };
    Lock takeLock();
    std::optional<Lock> takeByRecord(int fd, bool made);
    bool runningCopyAnswers();
    void readRequest(QLocalSocket* socket);

    QString name_;
    QString lockPath_;
    int kernelLock_ = -1;        // the lock file, open and locked for the session
    bool heldByRecord_ = false;  // where the file system gives no kernel lock
    QString lockFileToRemove_;
    QLocalServer server_;
};

// Derived from the folder's canonical path: short enough for a socket name.
QString instanceServerName(const QString& programDir);

// The start-up check: when another copy runs, shows the message, asks that copy to come
// forward and returns true (the caller then ends the process).
bool CheckExist(SingleInstance& instance);

// Brings this program's visible windows forward and activates the topmost one.
void raiseProgramWindows();

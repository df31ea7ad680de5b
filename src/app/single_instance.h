#pragma once
// One running copy per program folder: a lock file in the folder, and a local server whose
// name comes from the folder's path, so a second start can ask the running copy to come
// forward. Copies over different folders (tests in parallel) never meet.
// The kernel's whole-file lock (flock) on the lock file, held open for the session, tells
// whether a copy runs: the kernel drops it when its holder ends, however it ends, and it holds
// across sandboxes, whose PID namespaces each give their first copy the same PID again. Only on
// a file system that gives no such lock does the file name its holder by PID and process name.
#include <QLocalServer>
#include <QLockFile>
#include <QObject>
#include <QString>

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

  signals:
    void raiseRequested();

  private:
    enum class Lock { Taken, HeldElsewhere, CannotBeMade };
    Lock takeLock();
    Lock takeNamedLock();
    void readRequest(QLocalSocket* socket);

    QString name_;
    int kernelLock_ = -1;  // the lock file, open and locked for the session
    QLockFile namedLock_;  // where the file system gives no kernel lock
    QLocalServer server_;
};

// Derived from the folder's canonical path: short enough for a socket name.
QString instanceServerName(const QString& programDir);

// The start-up check: when another copy runs, shows the message, asks that copy to come
// forward and returns true (the caller then ends the process).
bool CheckExist(SingleInstance& instance);

// Brings this program's visible windows forward and activates the topmost one.
void raiseProgramWindows();

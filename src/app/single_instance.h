#pragma once
// One running copy per program folder: a lock file in the folder, and a local server whose
// name comes from the folder's path, so a second start can ask the running copy to come
// forward. Copies over different folders (tests in parallel) never meet.
#include <QLocalServer>
#include <QLockFile>
#include <QObject>
#include <QString>

class QLocalSocket;

class SingleInstance : public QObject {
    Q_OBJECT
  public:
    explicit SingleInstance(const QString& programDir, QObject* parent = nullptr);

    // False when another copy holds the lock. Otherwise true, and once the lock is held this
    // process listens for raise requests.
    bool acquire();
    // Asks the running copy to bring its window forward; true when the request was delivered.
    bool requestRaise(int timeoutMs = 2000);
    const QString& serverName() const { return name_; }

  signals:
    void raiseRequested();

  private:
    void readRequest(QLocalSocket* socket);

    QString name_;
    QLockFile lock_;
    QLocalServer server_;
};

// Derived from the folder's canonical path: short enough for a socket name.
QString instanceServerName(const QString& programDir);

// The start-up check: when another copy runs, shows the message, asks that copy to come
// forward and returns true (the caller then ends the process).
bool CheckExist(SingleInstance& instance);

// Brings this program's visible windows forward and activates the topmost one.
void raiseProgramWindows();

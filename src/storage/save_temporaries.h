#pragma once
// The files a save writes its new bytes to before they take the saved file's place. Each lies
// beside the file it is for, under a name of the program's own that no player gives a file:
// hidden, the file's name, the mark ".lotto3d." and six characters
// (".张三 3D号码.TXT.lotto3d.AbCdEf"). So what a save ended half way leaves is known by its name
// alone, and nothing else is ever taken for it: a player's "张三 3D号码.TXT.backup" is the
// player's, whatever it holds.
#include <QString>

// The program's temporary file for `target` with `random` as its last six characters, beside it.
// Where the whole name would be too long for a file name, the target's name in it is cut to fit
// (a user's name of an older version's length): the file is made, and no sweep takes it.
QString saveTemporaryPath(const QString& target, const QString& random);
// The whole name of a temporary file for a file named `name`, as long as any: the name a user's
// name must leave room for, so that every temporary file of the user's files is swept.
QString longestSaveTemporaryName(const QString& name);
// The name of the file whose save a temporary file of this name was for, or an empty string
// where the name is not of the program's temporary files.
QString saveTemporaryTarget(const QString& name);

// Every save holds a lock (flock) on its temporary file from its making until its rename, which
// the kernel drops when the process ends: the sweep of what saves left (left_saves.h) takes a
// file no save holds, where nothing else can tell (a sandbox's own PID namespace, on a file
// system that grants no lease).

// Makes a new file beside `target` under the program's temporary names, for a writer that puts it
// in place by name, with the permissions a save gives: those of the file standing at `target`,
// else what the umask leaves of 0666, as the player's own programs give a new file. Its handle,
// open for reading and writing, or -1 with errno set; `made` is its path. The handle holds the
// save's lock: it stays open until the file is renamed.
int createSaveTemporary(const QString& target, QString& made);

// Saves a file as QSaveFile does, its new bytes going to an unnamed file where the file system
// makes one and /proc can name it, else to a temporary file of the program's own name, and the
// unnamed file takes such a name for the final rename (QSaveFile names its own "<file>.XXXXXX", as
// a player may name a copy). A link is saved through: the file it leads to gets the new bytes, the
// link stays. The file saved over keeps its permissions; a new one gets those the process's umask
// leaves. Until the commit the file stands as it was, and a save that is not committed leaves
// nothing.
class SaveTemporaryFile {
  public:
    explicit SaveTemporaryFile(const QString& path);
    ~SaveTemporaryFile();
    SaveTemporaryFile(const SaveTemporaryFile&) = delete;
    SaveTemporaryFile& operator=(const SaveTemporaryFile&) = delete;

    // Makes the temporary file; false with errno set where it cannot be made, or where the file
    // to be saved over may not be written to or is a folder.
    bool open();
    // Writes every byte of `bytes`: their count, or -1 with errno set.
    qint64 write(const QByteArray& bytes);
    // The temporary file's descriptor, -1 before open and after commit or cancel.
    int handle() const { return fd_; }
    // The file the bytes replace, once open: the path, or where its links lead.
    const QString& savedFile() const { return target_; }
    // Closes and removes the temporary file; the saved file stays as it was.
    void cancelWriting();
    // Closes the temporary file and renames it over the file; false with errno set where it
    // failed, and then the temporary file is gone.
    bool commit();

  private:
    void unlock();

    QString path_;       // as given
    QString target_;     // the file the bytes replace: the path, or where its links lead
    QString temporary_;  // while it exists
    int fd_ = -1;
    int lock_ = -1;  // a second handle on the file, holding the save's lock until the rename
};

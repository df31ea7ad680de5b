#pragma once
// Saving a file all or nothing: the new bytes go to a file beside it, every one checked as
// written and synced to the disk, which is then renamed over the old one in one step.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

// Replaces the file's content all or nothing: the bytes go to a new file beside it
// (save_temporaries.h), synced, then renamed over the old one. False when any step failed (a full
// disk, say); the old file is then intact.
bool saveFile(const QString& path, const QByteArray& bytes);
// The same save, giving the reason it failed as the user is told it (empty when saved).
QString saveFileFailure(const QString& path, const QByteArray& bytes);
// Saves a copy of the file at `from` as `to`, all or nothing; the reason it failed (empty when
// copied).
QString copyFileFailure(const QString& from, const QString& to);

// Puts a file that a library wrote beside `path` in its place, as a save's final rename, once
// its bytes are synced to the disk: the old file stays whole until then. False when either
// failed; `written` is then still there.
bool renameOver(const QString& written, const QString& path);
// The same, giving the reason it failed as the user is told it (empty when put in place).
QString renameOverFailure(const QString& written, const QString& path);
// The same for a file saveFile wrote, untouched since: its bytes are on the disk already.
QString renameSavedFailure(const QString& saved, const QString& path);
// The errno of renaming `from` over `to`, made durable; 0 where it was renamed.
int renameError(const QString& from, const QString& to);

// Saves a file that a library writes by name (a workbook), all or nothing: `write` writes the new
// file at the path it is given, beside `path` (createSaveTemporary, save_temporaries.h), and gives
// the reason it failed (empty when written); that file then replaces the old one through
// renameOver. A link is saved through as saveFile saves it: the new file is written beside the
// file the link leads to and replaces that one, and the link stays. The reason the save failed,
// empty when saved.
QString saveWrittenFile(const QString& path,
                        const std::function<QString(const QString& written)>& write);

// Whether the bytes written through the handle have reached the disk: a disk that accepted a
// write into its cache may still refuse to store it, and says so only here.
bool syncedToDisk(int fd);
// Whether the file's bytes have reached the disk (a file written before, about to be put in place).
bool syncFile(const QString& path);
// Makes the renames in the path's folder durable, as a file put in place or kept aside must
// be: until its folder is synced, a power cut may undo a rename that has long returned.
// Best effort: the rename itself has happened, whatever the sync says.
void syncFolderOf(const QString& path);

// Removes a file of the program's own (a report the user deletes). False when it is still
// there afterwards.
bool removeFile(const QString& path);

// The bytes some files hold now, so that an action that rewrites them and then fails can
// put them back: its files and its database change together or not at all.
class FileSnapshot {
  public:
    explicit FileSnapshot(const QStringList& paths);
    // Each file as it was (a file that did not exist is removed). False when one could not
    // be put back.
    bool restore() const;

  private:
    struct Kept {
        QString path;
        std::optional<QByteArray> bytes;
    };
    std::vector<Kept> kept_;
};

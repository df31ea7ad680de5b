#pragma once
// The program's own files: saving any file all or nothing, and the text files (history
// texts, print file, reports, tips), which are GBK with CR LF.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <functional>
#include <optional>
#include <vector>

// Replaces the file's content all or nothing: the bytes go to a new file beside it
// (save_temporaries.h), every one checked as written and synced to the disk, which is then
// renamed over the old one.
// False when any step failed (a full disk, say); the old file is then intact.
bool saveFile(const QString& path, const QByteArray& bytes);
// The same save, giving the reason it failed as the user is told it (empty when saved).
QString saveFileFailure(const QString& path, const QByteArray& bytes);

// Puts a file that a library wrote beside `path` in its place, as a save's final rename, once
// its bytes are synced to the disk: the old file stays whole until then. False when either
// failed; `written` is then still there.
bool renameOver(const QString& written, const QString& path);
// The same, giving the reason it failed as the user is told it (empty when put in place).
QString renameOverFailure(const QString& written, const QString& path);
// The same for a file saveFile wrote, untouched since: its bytes are on the disk already.
QString renameSavedFailure(const QString& saved, const QString& path);

// Renames a file over whatever file has its new name, in one step, and makes that durable; to
// another file system, where no rename reaches, the file is copied and synced, then removed. False
// when it could not be moved.
bool moveFile(const QString& from, const QString& to);
// The same rename, giving the reason it failed as the user is told it (empty when renamed).
QString moveFileFailure(const QString& from, const QString& to);
// The same, as a step of a change that a fault hook may refuse (SaveStep::Rename of `to`); a
// rename that puts back what a failed change moved is never refused.
QString moveStepFailure(const QString& from, const QString& to);

// Puts the file at `from` at `to` only where nothing stands at `to`, durable as moveFile, and
// never over a file another program saved there meanwhile, which stays as it is (`occupied`):
// - in one step, renameat2 with RENAME_NOREPLACE (local file systems);
// - where the file system refuses that flag (network and user-space ones): a hard link at `to`,
//   then the removal of `from` only while that name still names the linked file, looked at just
//   before; a file saved at `from` in between stays there, for the caller to take in turn;
// - where it refuses hard links too (FAT-like ones): by `what` is put where (Placing).
// As a step of a change a fault hook may refuse it (SaveStep::Rename of `to`); putting back what
// a failed change took never is. The folder is synced after, as moveFile does, but for a move
// aside to a name of the program's own and a putting back (FileEvent::MovedAside).
enum class Placing {
    // A file of the program's own (a staged text, a part file) put at a name the player's programs
    // may save under too: the target is created exclusively (O_CREAT|O_EXCL) and the bytes written
    // and synced there, then the source removed.
    OwnFile,
    // A file of the player's put at such a name (a text put back, a read's file): the same, and
    // the source is then removed only where no other process holds it (removeUnheldFile): else
    // both stand, the same bytes at each.
    PlayersFile,
    // A file of the player's moved aside to a name only this program makes ("<text>.taken"): a
    // look that finds the name free, then the rename, which moves whatever stands at `from`.
    ToOwnName,
};
struct PlacedWhereNoneStood {
    QString failure;  // why it was not placed, as the user is told it; empty when placed
    bool occupied = false;
};
PlacedWhereNoneStood placeWhereNoneStands(const QString& from, const QString& to, Placing what,
                                          bool puttingBack = false);
// The same for a copy of the file at `from`: written and synced beside `to`, then put there.
PlacedWhereNoneStood copyWhereNoneStands(const QString& from, const QString& to);
// For tests: what the file system at `to` is taken to refuse, as some network, user-space and
// FAT-like file systems do.
enum class RefusedPlacing { None, NoReplaceFlag, NoReplaceFlagAndLinks };
void setRefusedPlacing(std::function<RefusedPlacing(const QString& to)> refused);

// What became of a file of the player's that the program let go (removeUnheldFile).
enum class LetGo {
    Removed,  // it is gone, removed now or before
    Held,     // it stays: another process has it open, the file system grants no lease, or the
              // removal was refused
    Changed,  // it stays: it holds other bytes than those judged, or its name names another file
};
// Removes a file the program did not write (a taken text, a replaced copy), which another
// program may still be writing, only while no other process has it open: a write lease, taken on
// a read-only handle of its own, is granted only while no other handle is open, and makes any
// process that opens the file from then on wait until the file is gone. Where `judged` is given,
// the file is removed only while it holds exactly those bytes, read under the lease. A link is
// removed as a link.
LetGo removeUnheldFile(const QString& path, const std::optional<QByteArray>& judged = std::nullopt);

// Whether the file's bytes have reached the disk (a file written before, about to be put in place).
bool syncFile(const QString& path);

// Makes the renames in the path's folder durable, as a file put in place or kept aside must
// be: until its folder is synced, a power cut may undo a rename that has long returned.
// Best effort: the rename itself has happened, whatever the sync says.
void syncFolderOf(const QString& path);

// Saves a file that a library writes by name (a workbook), all or nothing: `write` writes
// the new file at the path it is given, beside `path`, and gives the reason it failed (empty
// when written); that file then replaces the old one through renameOver. The reason the save
// failed, empty when saved.
QString saveWrittenFile(const QString& path,
                        const std::function<QString(const QString& written)>& write);

// Removes a file of the program's own (a report the user deletes). False when it is still
// there afterwards.
bool removeFile(const QString& path);

// The steps of changing a file: a save's write and rename, a removal. A hook may refuse any,
// as a full or failing disk would; tests install one to check that a refused change loses
// nothing and is reported. The program never installs one.
enum class SaveStep { Write, Rename, Remove };
using SaveFaultHook = std::function<bool(const QString& path, SaveStep step)>;  // true: refuse
void setSaveFaultHook(SaveFaultHook hook);
// Whether the installed hook refuses this step (false without a hook). For writers whose
// saving is done by a library (the settings files, the workbooks), asked before they save.
bool saveStepRefused(const QString& path, SaveStep step);

// What the file layer did to make a change durable: a file renamed into place or aside (the
// path is its new name), and a folder synced after such a rename. Tests watch these to see
// that every rename is made durable; the program never installs a watcher.
// Placing where none stands reports too a file moved aside to a name only this program makes, or
// put back, which is not synced (MovedAside: a power cut that undoes it leaves a state the next
// opening settles), and the moment it holds the target's name and has not yet finished: a hard
// link made (Linked), a target created exclusively (Claimed), so that tests can save a file of
// the player's right then.
enum class FileEvent { Renamed, FolderSynced, MovedAside, Linked, Claimed };
using FileEventWatcher = std::function<void(FileEvent event, const QString& path)>;
void setFileEventWatcher(FileEventWatcher watcher);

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

// Whether a path names a file of its own: a symbolic link, even to a file, is none. Only such a
// file is read as a copy of the user's draws or put in place.
bool isPlainFile(const QString& path);

// The names of the plain files in a folder (no links, no folders), in no order: read from the
// folder itself, with a look at a file only where the folder does not say what it is. Nothing
// where the folder cannot be read.
QStringList plainFileNames(const QString& folder);

// The bytes of a plain file no larger than maxBytes; nothing for a link, a folder, a missing,
// unreadable or larger file.
std::optional<QByteArray> plainFileBytes(const QString& path, qint64 maxBytes);
// Whether the path names a plain file that holds exactly these bytes: a look at its size, and one
// read where that agrees.
bool fileHolds(const QString& path, const QByteArray& bytes);

// All lines of a GBK text (CR LF, LF or CR line ends). A text that begins with UTF-8's
// byte-order mark is read as UTF-8, without the mark.
QStringList gbkTextLines(const QByteArray& bytes);
// The same of a file, or nothing when it cannot be read.
std::optional<QStringList> readGbkLines(const QString& path);
// The lines as a GBK text, each ended by CR LF.
QByteArray gbkTextBytes(const QStringList& lines);
// Writes the lines so, all or nothing. False when it could not be written.
bool writeGbkLines(const QString& path, const QStringList& lines);
// Saves a copy of the file at `from` as `to`, all or nothing; the reason it failed (empty when
// copied).
QString copyFileFailure(const QString& from, const QString& to);
// Whether the file at path can be read and every line of it that holds anything is one of
// `among`.
bool fileLinesAmong(const QString& path, const QStringList& among);
// GBK encoding and decoding of one text.
QByteArray toGbk(const QString& text);
QString fromGbk(const QByteArray& bytes);

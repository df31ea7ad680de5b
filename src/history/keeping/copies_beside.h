#pragma once
// The program's copies beside a history text. A text the program moves into the net as it is (a
// text another program held, or one nothing could tell was free) that cannot cross to the file
// system of "数字历史号码/已替换" waits beside itself instead, under the net's name. The folder
// it waits in is the player's (the synced folder a link leads into, the history text's own),
// where a file of that name may as well be the player's own copy: there the net counts only the
// files the program placed, each known by a record in the user's settings of where it stands
// and of what no other file can share with it: its inode and size, its change time to the
// nanosecond and its birth time where the file system gives one (a file saved at its name, even
// where the freed inode is handed back, is born anew; a rewrite in place changes the change
// time), and a digest of the bytes it held when placed. Not its device number, which the same
// disk plugged in again does not keep. The times are the cheap look; where they cannot tell
// (whole-second times, a rewrite within the second) the bytes are the last word: a copy is let go
// only while it holds the bytes placed.
//
// A file is recorded once placed: one placed but not recorded (the program ended between the two)
// is a file of the player's from then on, and stays where it stands. So is one whose record
// predates the times and the digest. A record whose file is gone, or another file, or changed
// since, is dropped; so is the record of a copy the tidy removes. But while the folder the copy
// was placed in is away (its disk unplugged: no folder at its path, or the empty one the disk is
// mounted over), its record waits for it, until a copy is placed in another folder at that path.
#include <QByteArray>
#include <QString>
#include <vector>

// Records the file at path, as it stands now, as a copy the program placed there. Where the
// record cannot be saved (the settings folder is full, say), or the file changed while it was
// read, the copy is the player's.
void recordCopyBeside(const QString& user, const QString& path);

// A recorded copy as it stands: at its path, or at "<path>.taken" where a tidy took it aside to
// judge it and the program ended before it was put back.
struct CopyBeside {
    QString path;
    bool taken = false;
    QByteArray digest;  // of the bytes it held when placed
};
// The user's recorded copies that stand as the program placed them; the records of others are
// dropped. A copy whose change time moved (the program's own take and put-back, a player's look
// that changed nothing) is read, and stays the program's only while it holds the bytes placed.
std::vector<CopyBeside> copiesBeside(const QString& user);

// The program moved a recorded copy from `from` to `to` (back from its taken name, where `to` is
// `from`, or to a new number): its record follows it, as the file at `to` stands now, with the
// digest of the bytes placed. Nothing where `from` has no record.
void copyBesideMoved(const QString& user, const QString& from, const QString& to);
// Drops the record of the copy at path, which the tidy removed or found the player's.
void forgetCopyBeside(const QString& user, const QString& path);

// Whether `bytes` are those whose digest a record holds.
bool holdsBytesPlaced(const QByteArray& digest, const QByteArray& bytes);
// Whether the plain file at path holds the bytes whose digest a record holds, read whole.
bool fileHoldsBytesPlaced(const QByteArray& digest, const QString& path);

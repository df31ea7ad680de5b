#pragma once
// The program's copies beside a history text. A text the program moves into the net as it is (a
// text another program held, or one nothing could tell was free) that cannot cross to the file
// system of "数字历史号码/已替换" waits beside itself instead, under the net's name. The folder
// it waits in is the player's (the synced folder a link leads into, the history text's own),
// where a file of that name may as well be the player's own copy: there the net counts only the
// files the program placed, each known by a record in the user's settings of where it stands,
// its device, inode and size. A file is recorded once placed: one placed but not recorded (the
// program ended between the two) is a file of the player's from then on, and stays where it
// stands. A record whose file is gone, or another file or of another size now, is dropped.
#include <QString>
#include <vector>

// Records the file at path, as it stands now, as a copy the program placed there. Where the
// record cannot be saved (the settings folder is full, say), the copy is the player's.
void recordCopyBeside(const QString& user, const QString& path);

// A recorded copy as it stands: at its path, or at "<path>.taken" where a tidy took it aside to
// judge it and the program ended before it was put back.
struct CopyBeside {
    QString path;
    bool taken = false;
};
// The user's recorded copies that stand as the program placed them; the records of others are
// dropped.
std::vector<CopyBeside> copiesBeside(const QString& user);

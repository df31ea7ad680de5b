#pragma once
// Where the files of the net of replaced copies stand, and in what order (replaced_copies.h says
// what the net is for). A file is named "<user> 替换 yyyyMMdd-HHmmss 第N份.TXT"; N counts the
// user's files in the order the program put them there, wherever they stand: "older" and "newer"
// follow it, never a clock. (Names without N, from before, count as older than any with one.)
// The net is the folder "数字历史号码/已替换", the program's own, where a file of the user's of
// that name form is the net's whoever put it there; and the copies the program placed beside a
// text that could not cross to that folder's file system, known by its record of each
// (copies_beside.h). Anywhere else, a file of that name form is a player's, never the net's.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

inline constexpr int kReplacedCopiesKept = 30;
inline constexpr int kReplacedCopiesDays = 90;

QString replacedCopiesFolder();
// Whether a file's name is of the form the program gives the files of the net, any user's:
// "<user> 替换 yyyyMMdd-HHmmss 第N份.TXT" (or a form from before the numbers).
bool isReplacedCopyName(const QString& name);

// The folder the user's history text stands in: where the link at its name leads, else
// "数字历史号码" itself.
QString historyTextFolder(const QString& user);

// A file of the net, where it stands in the program's order.
struct ReplacedFile {
    QString path;
    qint64 number = 0;  // N of "第N份"; 0 for a name from before the numbers
    // The time in its name, "yyyyMMdd-HHmmss", the clock's wall time when it was put there: its
    // age, never its place in the order (but among names from before the numbers). Compared as
    // text, which orders such times as the clock does; read as a time only for its age.
    QString stamp;
    int sameSecond = 1;
    // A copy beside a text: the digest of the bytes it held when the program placed it there,
    // which it must hold still to be let go. Empty for a file of "已替换" itself.
    QByteArray placedDigest;
};

// What a listing does with a file of the net that a tidy took aside and left so ("<file>.taken":
// the process ended during the tidy).
enum class TakenFiles {
    PutBack,      // put back first, and listed where it stands then
    LeftWaiting,  // left where it waits, and not listed: a put-back's own count of the numbers
};
// The user's files of the net, oldest first.
std::vector<ReplacedFile> netFiles(const QString& user, TakenFiles taken);

// A free path in `folder` for a new file of the net: numbered after the user's files (`files`,
// oldest first), stamped with the clock's time now.
QString newReplacedPath(const QString& user, const std::vector<ReplacedFile>& files,
                        const QString& folder);

// A file of the net a tidy took aside goes back under its name, or, where a file stands there
// now, under a new number in its own folder. A copy beside a text takes its record along.
void putBackReplaced(const QString& path, const QString& user);

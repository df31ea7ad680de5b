#pragma once
// The folder of replaced copies, "数字历史号码/已替换". The program lets a copy of the user's
// draws go without a word when the history holds every line of it, or when a sign says the copy
// is an earlier state of the history: its change number, a draw the user removed since, another
// file that holds its draws. A sign can be fooled (a text written back by hand, a folder or a
// settings file put back from an older backup), so a copy let go on a sign is not removed but
// put here first, also without a word: a mistaken sign then costs a look into this folder, never
// a draw.
//
// Each file is a history text named "<user> 替换 yyyyMMdd-HHmmss 第N份.TXT", in the folder or,
// where a text another program held could not cross to the folder's file system, beside the
// history text on its own (moveAmongReplaced); the two count as one net. N counts the user's
// files in the order the program put them there: "older" and "newer" follow it, never a clock,
// which may have been set back since. (Names without N, from before, count as older than any
// with one.) A file leaves the folder only where every draw of it is held elsewhere: by the
// history, by a kept file of the user's ("<user> 保留 …") or by a newer file here; or where it
// is older than kReplacedCopiesDays days and kReplacedCopiesKept newer files of the user's stand
// beside it. Files that only repeat the history thus go at the next change, and a draw that
// only this folder holds stays for months, whatever number of changes follow.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

#include "history/history_lines.h"
#include "history/keeping/copy_verdict.h"

inline constexpr int kReplacedCopiesKept = 30;
inline constexpr int kReplacedCopiesDays = 90;

QString replacedCopiesFolder();
// Whether a file's name is of the form the program gives the files of the net, any user's:
// "<user> 替换 yyyyMMdd-HHmmss 第N份.TXT" (or a form from before the numbers). Such a file
// may also stand beside the history text, where it could not cross to the net's file system.
bool isReplacedCopyName(const QString& name);

// The user's files in the folder, oldest first.
QStringList replacedCopies(const QString& user);

// Puts a copy among the replaced copies, whatever its verdict, unless one of the user's newest
// kReplacedCopiesKept files there holds every draw of it already: a text is moved there, a
// database copy's draws are written there as a history text. A whole read's file, which the
// program never moves, stays where it is. Where `history` is given (the history's draws as
// they stand once the change is made), the folder is then tidied. Returns the file of the folder
// that holds the copy's draws (empty for a whole read's file). Throws DbError, saying why in
// words, where it could not be put there; the copy is then as it was.
QString putAmongReplaced(const DrawsCopy& copy, const QString& user,
                         const DrawKeys* history = nullptr);

// The same for draws the program holds in memory (the history's as they stood before a whole
// read replaced them): written there as a history text.
QString putDrawsAmongReplaced(const std::vector<NewDraw>& draws, const QString& user,
                              const DrawKeys& history);

// Moves a file the program lets go but cannot remove (another program still has it open) among
// the replaced copies as it is, under a new number, whatever files there hold: a tidy judges it
// by what it holds then. Throws DbError where it could not be moved; it then stays where it is.
// `heldWith`: the bytes it was judged by, where it was moved because another program held it. The
// session then plans on its draws and, while it looks as it did, asks at every tidy only whether
// it is still held, so that it leaves at the first change after its holder has gone.
void moveAmongReplaced(const QString& path, const QString& user,
                       const std::optional<QByteArray>& heldWith = std::nullopt);

// A copy about to be overwritten or removed that judgeCopy found absorbed: unless the history
// holds every line of it, it goes among the replaced copies (putAmongReplaced).
void setAsideReplaced(const DrawsCopy& copy, const CopyVerdict& verdict, const QString& user);

// Lets go the user's files the rules above let go, the history holding `history`. Files the
// program has not read in this session are read by the session's first tidy, and after it only
// where `readAll`: without it (after an entry) a tidy costs a look at the folders' names and no
// more. A file another program held when a tidy would have let it go stays, and is not taken
// aside and read again while its size, times and inode stay as they were then and it is still
// held; whether it is held is asked again at every tidy that would let it go.
void tidyReplacedCopies(const QString& user, const DrawKeys& history, bool readAll = true);
// How many tidies this session ran, any caller's: a change whose keeping put a copy here tidied
// the folder with the history the change made, and need not tidy it again.
quint64 replacedCopiesTidies();

// While one stands, the file a read takes stays among the replaced copies whatever the history
// then holds: no read removes the file it reads. The next change's tidy lets it go, where the
// history holds it whole.
class ReplacedCopyInUse {
  public:
    explicit ReplacedCopyInUse(const QString& path);
    ~ReplacedCopyInUse();
    ReplacedCopyInUse(const ReplacedCopyInUse&) = delete;
    ReplacedCopyInUse& operator=(const ReplacedCopyInUse&) = delete;

  private:
    QString path_;
};

// The newest of the user's files here that holds every one of these draws, else a kept file of
// the user's ("<user> 保留 …") that does; empty where none does.
QString replacedOrKeptFileHolding(const QString& user, const DrawKeys& draws);

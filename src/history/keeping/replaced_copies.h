#pragma once
// The net of replaced copies, "数字历史号码/已替换". The program lets a copy of the user's
// draws go without a word when the history holds every line of it, or when a sign says the copy
// is an earlier state of the history: its change number, a draw the user removed since, another
// file that holds its draws. A sign can be fooled (a text written back by hand, a folder or a
// settings file put back from an older backup), so a copy let go on a sign is not removed but
// put here first, also without a word: a mistaken sign then costs a look into this folder, never
// a draw.
//
// Each file is a history text named "<user> 替换 yyyyMMdd-HHmmss 第N份.TXT" (replaced_files.h),
// in the folder or, where a text another program held could not cross to the folder's file
// system, beside the history text on its own (moveAmongReplaced); the two count as one net. The
// tidy (replaced_tidy.h) says when a file leaves it.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

#include "history/history_lines.h"
#include "history/keeping/copy_verdict.h"
#include "history/keeping/replaced_files.h"
// Every placing tidies the net: its callers tidy it too.
#include "history/keeping/replaced_tidy.h"

// The paths of the user's files of the net, oldest first (netFiles).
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

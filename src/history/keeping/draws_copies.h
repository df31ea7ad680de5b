#pragma once
// The files that hold copies of the user's draws besides the history database: the filter
// database's copy, the history text, a staged text a change left beside it, and the file the
// last whole read took the draws from. Each is read as a whole read reads a text, with the change
// number the settings or the copy itself carries for it.
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "history/history_lines.h"

class Database;

struct DrawsCopy {
    // ReadBackup: the backup "<file> By <user>.TXT" a read made of the file it chose, met by
    // the next read of that file, which then puts its own text in the same folder.
    enum class Kind { StagedText, ReadFile, FilterCopy, HistoryText, ReadBackup };
    Kind kind = Kind::HistoryText;
    QString path;  // the file that holds it
    // A text taken aside before it was judged (history/keeping/taken_text.h): where it stood, as
    // the user knows it and its notice names it; `path` is where it waits. Empty for the rest.
    QString takenFrom;
    // A taken text found waiting at `path`, taken by an earlier change or opening: its notice
    // names it where it was found, not where it stood before that.
    bool foundTaken = false;
    qint64 change = 0;      // the change number of its draws; 0 when none is known
    bool numbered = false;  // whether its lines are the ones its number was recorded for
    // A text whose lines changed after the program wrote them (by hand, say): `change` is the
    // number it was written under, and the edit is newer than anything of that number. Never
    // numbered: its lines are not the ones recorded.
    bool edited = false;
    // A whole read whose commit is not known to have happened: the process may have ended
    // before it.
    bool pending = false;
    // A file far larger than any history text: named, never read (its draws are left empty).
    bool oversized = false;
    std::vector<NewDraw> draws;
    int unreadable = 0;           // lines or rows that hold no draw
    QStringList skipped;          // a text's lines among them
    int beyondLimit = 0;          // draws past the history's limit, left out
    std::vector<NewDraw> beyond;  // those draws, in file order
    // A user's text: the bytes it was judged by, as read (none where unread, or for a database).
    std::optional<QByteArray> bytes;
};

// The draws of a database's table fig (the filter database's copy, or the history's own), in
// draw order, with the change number the database carries; nothing without such a table.
std::optional<DrawsCopy> databaseDraws(Database& db);

// The draws of a database's table fig alone; none without such a table.
std::vector<NewDraw> databaseDrawsOnly(Database& db);

// A text of the user's (the history text or the staged text), with the change number recorded
// for its lines; nothing when there is no plain file at the path. Only the state the program
// last put in place (history/history_text_record.h) vouches for the history text in place
// (history: the user's history database, null where it is lost): lines equal to an older
// recorded state were written back since, by hand or from a copy, and rank as an edit.
std::optional<DrawsCopy> userTextCopy(DrawsCopy::Kind kind, const QString& path,
                                      const QString& user, Database* history = nullptr);

// The same for a text taken aside from `from` (history/keeping/taken_text.h), read from the bytes
// it held when taken, `bytes`, or, where it was too large to read, from its size; `path` is where
// it waits. It is read as the text at `from` would be.
std::optional<DrawsCopy> takenTextCopy(const QString& from, const QString& path,
                                       const std::optional<QByteArray>& bytes, const QString& user,
                                       Database* history);

// The history text a change just put in place at `path`, holding `bytes`: its draws and the
// digest of its lines. While the file holds those very bytes, userTextCopy takes it from here
// rather than parse and digest it again at the next change. Draws a text cannot give back as they
// are (an issue outside 1..9999999, a digit outside 0..9) are not remembered.
void rememberTextInPlace(const QString& path, const QByteArray& bytes,
                         const std::vector<NewDraw>& draws, const QString& digest);

// The file the last whole read took the draws from, while it holds the lines the read took, at
// the read's number; numbered only where the read took every line of it.
// filnum (may be null): the filter database found sound, which may show the read committed.
std::optional<DrawsCopy> readFileCopy(const QString& user, Database* filnum);

// "筛选数据库 … 中的历史号码副本", "历史号码文本 … " and so on, as a notice names the copy.
QString describeCopy(const DrawsCopy& copy);

// Every draw of the copy, those past the limit too, in file order.
std::vector<NewDraw> everyDraw(const DrawsCopy& copy);

// Whether the copy holds draws and nothing else: only then can another text stand for it.
bool holdsOnlyDraws(const DrawsCopy& copy);

// "<stem>yyyyMMdd-HHmmss.TXT" in the folder, now, with "-2", "-3", … added where a file or link
// has that name (or it is `besides`, a name about to be made).
QString freeStampedPath(const QString& folder, const QString& stem, const QString& besides = {});
// Whether a file name is one freeStampedPath gives for the stem, compared as it is, so that a
// name holding "[", "*" or "?" takes no other user's.
bool isStampedName(const QString& name, const QString& stem);

// "<user> 保留 ": the name of a file kept of the user's draws begins so (history/kept_draws.h).
QString keptDrawsStem(const QString& user);
// The user's kept files in the folder.
QStringList keptDrawsFiles(const QString& folder, const QString& user);

#include "history/keeping/replaced_tidy.h"

#include <sys/stat.h>

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <memory>
#include <optional>

#include "common/state.h"
#include "history/keeping/copies_beside.h"
#include "history/keeping/draws_copies.h"
#include "history/keeping/taken_aside.h"
#include "storage/gbk_text.h"
#include "storage/program_folder.h"
#include "storage/unheld_removal.h"

namespace {

using KnownDraws = NetSession::KnownDraws;

// The draws of a file of draws, those past the limit too, where it holds nothing else or
// `onlyDraws` is false.
KnownDraws drawsOfBytes(const QByteArray& bytes, bool onlyDraws) {
    const ParsedHistory parsed = parseWholeHistory(gbkTextLines(bytes));
    if (onlyDraws && parsed.unreadable != 0) return nullptr;
    return std::make_shared<const DrawKeys>(drawKeysOf(everyDraw(parsed)));
}

// Whether the path is a file of the net, which holds draws alone, rather than a kept file.
bool inNet(const QString& path) { return isReplacedCopyName(QFileInfo(path).fileName()); }

// The functions below are given what this session knows of the net (NetSession): a tidy plans on
// what the session last read of each file (lastRead), and reads only a file it is about to let go
// and the files whose draws let it go (drawsHeld): no file is judged by what it held before.

// The draws of these bytes, which the file at path holds (read from it, or from the name it was
// taken to): parsed unless the session knows them, and known from then on as what it holds. Null
// where a file of the folder holds anything but draws; a kept file's draws count all the same.
KnownDraws drawsHeld(NetSession& net, const QString& path, const QByteArray& bytes) {
    if (const KnownDraws* draws = net.files.recallFor(path, bytes)) return *draws;
    KnownDraws draws = drawsOfBytes(bytes, inNet(path));
    net.files.remember(path, bytes, draws);
    return draws;
}

// The draws of the file as it stands now; null where it cannot be read.
KnownDraws readDraws(NetSession& net, const QString& path) {
    const std::optional<QByteArray> bytes = historyTextFileBytes(path);
    return bytes ? drawsHeld(net, path, *bytes) : nullptr;
}

// What the file held when the session last read it: a hint to plan by, never a judgement.
KnownDraws lastRead(NetSession& net, const QString& path) {
    const KnownDraws* draws = net.files.hint(path);
    return draws ? *draws : nullptr;
}

// The same, reading the file once where the session has not read it.
KnownDraws lastReadOrRead(NetSession& net, const QString& path) {
    const KnownDraws* draws = net.files.hint(path);
    return draws ? *draws : readDraws(net, path);
}

// The file's look now; none where nothing stands at path.
std::optional<FileLook> lookAt(const QString& path) {
    struct stat status {};
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0) return std::nullopt;
    return FileLook{qint64(status.st_size), status.st_mtim, status.st_ctim, quint64(status.st_ino),
                    quint64(status.st_dev)};
}

// Whether the file is one a tidy could not let go, looking as it did then, held now: nothing where
// it is none such or changed since (it is judged again); else whether another program holds it,
// asked now (its lease, or the witness). While it is held it is not taken aside and read again;
// a file whose reader has gone leaves at the next change.
std::optional<Holding> holdingAsItWas(NetSession& net, const QString& path) {
    const auto at = net.notLetGo.find(path);
    if (at == net.notLetGo.end() || lookAt(path) != at->second) return std::nullopt;
    return holdingNow(path);
}

// The file at path a tidy could not let go, as `judged` looked when it tried: remembered where
// it still stands there.
void rememberNotLetGo(NetSession& net, const QString& path, const std::optional<FileLook>& judged) {
    const std::optional<FileLook> look = lookAt(path);
    if (look && judged && look->inode == judged->inode && look->device == judged->device)
        net.notLetGo.insert_or_assign(path, *look);
}

// A file a tidy let go: the session knows nothing of it any more, and a copy beside a text takes
// its record along, so that no file saved at its name later is taken for it.
void forgetRemoved(NetSession& net, const ReplacedFile& file, const QString& user) {
    net.files.forget(file.path);
    net.notLetGo.erase(file.path);
    if (!file.placedDigest.isEmpty()) forgetCopyBeside(user, file.path);
}

// Whether a tidy may let the file go: not `kept`, nor the file a read is taking.
bool mayGo(NetSession& net, const QString& path, const QString& kept) {
    return path != kept && !(QFileInfo(path) == QFileInfo(net.inUse));
}

// A file whose draws may let another go, with what the session knew it held when the plan
// counted on it.
struct Holder {
    QString path;
    KnownDraws draws;
};

bool heldByHolder(qint64 key, const std::vector<Holder>& holders) {
    return std::ranges::any_of(holders, [key](const Holder& holder) {
        return std::ranges::binary_search(*holder.draws, key);
    });
}

// Whether every one of `draws` is the history's or, by what the session knows, a holder's. A file
// of the folder stays for a draw of its own, mostly among its newest (the text before a delete:
// the history's draws and, last, the draw deleted), so the draws are looked at newest first, each
// in what is left of the history below the one before: the look ends at the first draw nothing
// holds, however many of the history's draws come before it.
bool heldByPlan(const DrawKeys& draws, const DrawKeys& history,
                const std::vector<Holder>& holders) {
    // A copy of the history with a draw changed (a grid edit's text) parts from it at that draw:
    // the first key where the two part is looked at first, at the cost of a compare of memory.
    const auto parted = std::ranges::mismatch(draws, history).in1;
    if (parted != draws.end() && !std::ranges::binary_search(history, *parted) &&
        !heldByHolder(*parted, holders))
        return false;
    auto below = history.end();  // the history's draws up to the one looked at
    for (auto key = draws.rbegin(); key != draws.rend(); ++key) {
        below = std::upper_bound(history.begin(), below, *key);
        if ((below == history.begin() || *std::prev(below) != *key) && !heldByHolder(*key, holders))
            return false;
    }
    return true;
}

// Draws of `draws` that `held` lacks.
DrawKeys keysNotAmong(const DrawKeys& draws, const DrawKeys& held) {
    DrawKeys lacking;
    std::ranges::set_difference(draws, held, std::back_inserter(lacking));
    return lacking;
}

bool sharesAny(const DrawKeys& a, const DrawKeys& b) {
    auto x = a.begin();
    auto y = b.begin();
    while (x != a.end() && y != b.end()) {
        if (*x == *y) return true;
        *x < *y ? ++x : ++y;
    }
    return false;
}

// Where the program keeps the user's kept files: in the history text's folder, beside the file a
// link there leads to, and in the user's own.
QStringList keptFolders(const QString& user) {
    QStringList folders{programPath(kDigitHistoryFolder), programPath(user)};
    if (const QString linked = historyTextFolder(user);
        linked != QFileInfo(folders[0]).absoluteFilePath())
        folders << linked;
    return folders;
}

// The user's kept files. A kept file may hold lines that are no draws; its draws count all the
// same.
QStringList keptFiles(const QString& user) {
    QStringList files;
    for (const QString& folder : keptFolders(user)) files << keptDrawsFiles(folder, user);
    return files;
}

// Now as a wall time without a zone, as the stamps are held.
QDateTime wallClockNow() {
    const QDateTime now = QDateTime::currentDateTime();
    return QDateTime(now.date(), now.time(), Qt::UTC);
}

// Held as a wall time without a zone (UTC), so that comparing two costs no look at the system's
// time zone.
bool olderThanKept(const ReplacedFile& file, const QDateTime& now) {
    const QDateTime stamp(QDate::fromString(file.stamp.left(8), QStringLiteral("yyyyMMdd")),
                          QTime::fromString(file.stamp.mid(9), QStringLiteral("HHmmss")), Qt::UTC);
    return stamp.isValid() && stamp.addDays(kReplacedCopiesDays) < now;
}

// The first of the files that holds every one of `keys` as it stands now: found by what the
// session knows of each (a file it has not read is read once), then read again to be sure.
QString firstHolding(NetSession& net, const QStringList& paths, const DrawKeys& keys) {
    for (const QString& path : paths) {
        const KnownDraws hinted = lastReadOrRead(net, path);
        if (!hinted || !keysAmong(keys, *hinted)) continue;
        if (const KnownDraws held = readDraws(net, path); held && keysAmong(keys, *held))
            return path;
    }
    return QString();
}

// Whether a file of the net is still the one the program put there: a file of "已替换" whatever
// it holds, a copy beside a text only while it holds the bytes placed (where the bytes were too
// many to read for draws, read for the digest alone). One that does not is the player's: saved
// over within a second its times keep, or with the inode handed back on a disk that keeps no
// birth time.
bool stillPlaced(const ReplacedFile& file, const QString& path,
                 const std::optional<QByteArray>& bytes) {
    if (file.placedDigest.isEmpty()) return true;
    return bytes ? holdsBytesPlaced(file.placedDigest, *bytes)
                 : fileHoldsBytesPlaced(file.placedDigest, path);
}

// Lets a file of the folder go that the plan found held elsewhere: taken aside first (where that
// fails, it simply stays), it is judged by the bytes taken against the history and what the files
// that may hold the rest of it (the user's kept files, the newer files that stay) hold now, each
// read only where it holds a draw the history lacks. A holder read so is planned on from then on
// by what it holds now; one that holds anything but draws holds nothing for the plan. Where they
// do not hold it whole, it goes back. True where it went.
bool letReplacedGo(NetSession& net, const ReplacedFile& file, const DrawKeys& history,
                   std::vector<Holder>& holders, const QString& user) {
    if (!moveToTakenName(file.path).failure.isEmpty()) return false;
    const QString taken = takenPathOf(file.path);
    const std::optional<QByteArray> bytes = historyTextFileBytes(taken);
    if (bytes && !stillPlaced(file, taken, bytes)) {
        // The player's file now: the program forgets it, and it goes back as it is.
        forgetCopyBeside(user, file.path);
        putBackReplaced(file.path, user);
        return false;
    }
    const KnownDraws draws = bytes ? drawsHeld(net, file.path, *bytes) : nullptr;
    DrawKeys lacking = draws ? keysNotAmong(*draws, history) : DrawKeys{};
    for (Holder& holder : holders) {
        if (lacking.empty()) break;
        if (!sharesAny(lacking, *holder.draws)) continue;
        if (const KnownDraws held = readDraws(net, holder.path))
            lacking = keysNotAmong(lacking, *held);
        holder.draws = lastRead(net, holder.path);
    }
    std::erase_if(holders, [](const Holder& holder) { return !holder.draws; });
    // Removed only while it holds what was judged and no other process has it open: a file let go
    // while a tool still wrote it came here as it was, and stays until the tool is done.
    if (!draws || !lacking.empty()) {
        putBackReplaced(file.path, user);
        return false;
    }
    if (removeUnheldFile(taken, *bytes) == LetGo::Removed) {
        forgetRemoved(net, file, user);
        return true;
    }
    // Looked at once put back, which changes its times.
    const std::optional<FileLook> judged = lookAt(taken);
    putBackReplaced(file.path, user);
    rememberNotLetGo(net, file.path, judged);
    return false;
}

// What one tidy plans on.
struct TidyPlan {
    const QString& user;
    const DrawKeys& history;  // the history's draws as the change leaves them
    bool readAll;             // a file the session has not read is read once
    QString kept;             // the file just put there, which stays
};

// What the session knows a file holds, reading it once where the plan reads all.
KnownDraws planned(NetSession& net, const TidyPlan& plan, const QString& path) {
    return plan.readAll ? lastReadOrRead(net, path) : lastRead(net, path);
}

// Whether a file goes, every draw of it held by the history, a kept file or a newer file that
// stays. The questions come cheapest first, each asked only where those before it let the file go,
// so that a tidy beside many files that stay costs next to nothing: what the session knows the
// file holds and whether the plan holds that whole (memory alone); whether it is a file another
// program held, looking as it did and still held (a look at it, then its lease or the witness,
// which walks /proc once a change at most); and last the take, the read and the removal. A file
// no one can be seen to hold or not (a sandbox, on a file system without leases) is not taken
// aside only to be put back: the take would make its change time now, and the age rule would
// never find it old.
bool goesHeldElsewhere(NetSession& net, const TidyPlan& plan, const ReplacedFile& file,
                       std::vector<Holder>& holders) {
    const KnownDraws draws = planned(net, plan, file.path);
    if (!draws || !mayGo(net, file.path, plan.kept) || !heldByPlan(*draws, plan.history, holders))
        return false;
    const std::optional<Holding> asItWas = holdingAsItWas(net, file.path);
    if (asItWas.value_or(Holding::Free) != Holding::Free ||
        (!asItWas && holdingNow(file.path) == Holding::Unwitnessed))
        return false;
    return letReplacedGo(net, file, plan.history, holders, plan.user);
}

// Whether the file has stood unchanged for kReplacedCopiesDays days: its modification and change
// times both that old. A writer that added to it, a file saved at its name, a time set back by
// hand: each leaves a change time of now.
bool unchangedForDays(const FileLook& look) {
    const qint64 bound = QDateTime::currentSecsSinceEpoch() - qint64(kReplacedCopiesDays) * 86400;
    return look.modified.tv_sec < bound && look.changed.tv_sec < bound;
}

// Lets go by age, among the files that stay (newest first), one whose time is more than
// kReplacedCopiesDays days past with kReplacedCopiesKept newer ones beside it, and which no one
// changed in those days either: the time in its name, its modification and its change times all
// that old. A file another program is seen to hold stays. Where nothing can witness whether one
// does (a sandbox's own PID namespace or no /proc, on a file system without leases), a copy the
// program itself let go so long ago, untouched since, goes all the same: else the net would only
// grow there. It is removed only while it holds the bytes read once its times were looked at.
void letOldGo(NetSession& net, const TidyPlan& plan, const std::vector<ReplacedFile>& staying) {
    const QDateTime now = wallClockNow();
    for (size_t newer = kReplacedCopiesKept; newer < staying.size(); ++newer) {
        const QString& path = staying[newer].path;
        if (!olderThanKept(staying[newer], now) || !mayGo(net, path, plan.kept) ||
            holdingAsItWas(net, path) == Holding::Held)
            continue;
        const std::optional<FileLook> looked = lookAt(path);
        if (!looked || !unchangedForDays(*looked)) continue;
        // Read, then looked at again: a write before the read shows in its times, one after it in
        // the bytes the removal compares.
        const std::optional<QByteArray> bytes = historyTextFileBytes(path);
        const std::optional<FileLook> judged = lookAt(path);
        if (judged != looked) continue;
        if (!stillPlaced(staying[newer], path, bytes)) {
            forgetCopyBeside(plan.user, path);  // the player's now, and it stays as it is
            continue;
        }
        if (removeUnheldFile(path, bytes, IfUnwitnessed::Goes) == LetGo::Removed)
            forgetRemoved(net, staying[newer], plan.user);
        else
            rememberNotLetGo(net, path, judged);
    }
}

// The files a tidy lets go, planned on what the session knows of each file: the newest first, a
// file goes where the history, a kept file or a newer file that stays holds it whole; then the
// oldest, past their days and with enough newer ones beside them. Never `kept`, the file just put
// there.
void tidy(NetSession& net, const QString& user, const DrawKeys& history, bool readAll,
          const QString& kept) {
    ++net.tidies;
    // The session's first tidy reads every file it does not know, once.
    const TidyPlan plan{user, history, readAll || !net.readWhole, kept};
    net.readWhole = true;
    const std::vector<ReplacedFile> files = netFiles(user, TakenFiles::PutBack);
    if (files.empty()) return;
    std::vector<Holder> holders;  // the plan's own: what it counted on stays while it counts on it
    for (const QString& path : keptFiles(user))
        if (KnownDraws draws = planned(net, plan, path))
            holders.push_back({path, std::move(draws)});
    std::vector<ReplacedFile> staying;
    for (auto file = files.rbegin(); file != files.rend(); ++file) {
        if (goesHeldElsewhere(net, plan, *file, holders)) continue;
        // A file put back holds what it was read to hold now.
        if (KnownDraws draws = lastRead(net, file->path))
            holders.push_back({file->path, std::move(draws)});
        staying.push_back(*file);
    }
    letOldGo(net, plan, staying);
}

}  // namespace

void tidyReplacedCopies(const QString& user, const DrawKeys& history, bool readAll) {
    tidy(g.ReplacedNet, user, history, readAll, QString());
}

quint64 replacedCopiesTidies() { return g.ReplacedNet.tidies; }

QString replacedOrKeptFileHolding(const QString& user, const DrawKeys& draws) {
    QStringList newestFirst;
    for (const ReplacedFile& file : netFiles(user, TakenFiles::PutBack))
        newestFirst.prepend(file.path);
    const QString holding = firstHolding(g.ReplacedNet, newestFirst, draws);
    return holding.isEmpty() ? firstHolding(g.ReplacedNet, keptFiles(user), draws) : holding;
}

QString newestHolding(const std::vector<ReplacedFile>& files, const DrawKeys& keys) {
    QStringList newest;
    for (size_t n = 0; n < files.size() && n < size_t(kReplacedCopiesKept); ++n)
        newest << files[files.size() - 1 - n].path;
    return firstHolding(g.ReplacedNet, newest, keys);
}

void rememberPlaced(const QString& path, const QByteArray& bytes, const DrawKeys* keys,
                    bool onlyDraws) {
    g.ReplacedNet.files.remember(
        path, bytes,
        keys ? std::make_shared<const DrawKeys>(*keys) : drawsOfBytes(bytes, onlyDraws));
}

void rememberHeld(const QString& path, const QByteArray& bytes) {
    NetSession& net = g.ReplacedNet;
    net.files.remember(path, bytes, drawsOfBytes(bytes, true));
    rememberNotLetGo(net, path, lookAt(path));
}

void tidyAfterPlacing(const QString& user, const DrawKeys& history, const QString& kept) {
    tidy(g.ReplacedNet, user, history, true, kept);
}

#include "history/keeping/replaced_copies.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <functional>
#include <utility>

#include "common/state.h"
#include "history/keeping/copies_beside.h"
#include "history/keeping/draws_copies.h"
#include "storage/all_or_nothing.h"
#include "storage/database.h"
#include "storage/file_moves.h"
#include "storage/plain_files.h"
#include "storage/shown_name.h"
#include "storage/where_none_stands.h"

namespace {

// Why `what` (a description that ends with its own space where it ends with a path) could not be
// put into the folder of the net.
QString refusedIntoNet(const QString& what, const QString& folder, const QString& failure) {
    return QStringLiteral("%1未能放入 %2：%3").arg(what, shownPath(folder), failure);
}

void makeFolder(const QString& folder) {
    if (QFileInfo(folder).isDir()) return;
    if (!QDir().mkpath(folder))
        throw DbError(QStringLiteral("未能建立文件夹 %1").arg(shownPath(folder)));
    syncFolderOf(folder);
}

// Moves a file of the player's among the user's files of the net as it is, under a new number: a
// rename, which keeps it the same file for a program that still writes it. Into the net's folder
// where a rename reaches it; where none does (EXDEV: another file system, whatever the device
// numbers say, as a bind mount shows one), beside itself, on its own file system, recorded as the
// program's copy there (a text kept on another disk and linked in, a net put on a disk of its
// own). The path it stands at now; throws DbError where it could not be moved, and it stays.
QString moveIntoNet(const QString& path, const QString& user,
                    const std::vector<ReplacedFile>& files) {
    QString folder = replacedCopiesFolder();
    makeFolder(folder);
    QString to = newReplacedPath(user, files, folder);
    PlacedWhereNoneStood moved = placeWhereNoneStands(path, to, Placing::PlayersFileToPlayersName);
    const bool beside = moved.error == EXDEV;
    if (beside) {
        folder = QFileInfo(path).absolutePath();
        to = newReplacedPath(user, files, folder);
        moved = placeWhereNoneStands(path, to, Placing::PlayersFileToPlayersName);
    }
    if (!moved.failure.isEmpty())
        throw DbError(refusedIntoNet(shownPath(path) + QLatin1Char(' '), folder, moved.failure));
    // Beside it, in a folder of the player's, only the record makes it the net's.
    if (beside) recordCopyBeside(user, to);
    return to;
}

// What `make` made of a file of the net: why it was not made (empty where it was), and whether
// the text it moves could not cross to the net's file system.
struct Made {
    QString failure;
    bool across = false;
};

// Puts draws among the replaced copies, unless a file that holds them already stays for a while:
// `make` makes the new file at the path given. The draws are only draws where `onlyDraws`;
// otherwise they go along with what else there is. `text`: the player's text `make` moves there,
// which, where it could not cross to the net's file system (copied there, it could not be removed
// here: another program holds it, or nothing can tell; the net's disk is full), goes beside itself
// instead.
QString placeAmongReplaced(const QString& user, const std::vector<NewDraw>& draws, bool onlyDraws,
                           const DrawKeys* history,
                           const std::function<Made(const QString& path)>& make,
                           const QString& what, const std::optional<QByteArray>& bytes = {},
                           const QString& text = QString()) {
    const DrawKeys keys = drawKeysOf(draws);
    const std::vector<ReplacedFile> files = netFiles(user, TakenFiles::PutBack);
    // The text and the filter copy of one state come in turn: the second adds nothing.
    if (onlyDraws)
        if (const QString holding = newestHolding(files, keys); !holding.isEmpty()) {
            if (history) tidyAfterPlacing(user, *history, holding);
            return holding;
        }
    const QString folder = replacedCopiesFolder();
    makeFolder(folder);
    QString path = newReplacedPath(user, files, folder);
    if (const Made made = make(path); !made.failure.isEmpty()) {
        if (text.isEmpty() || !made.across || !isPlainFile(text))
            throw DbError(refusedIntoNet(what, folder, made.failure));
        path = moveIntoNet(text, user, files);
    }
    // The file just made: known by the bytes its draws were judged by, where the caller has them,
    // else read as it stands.
    if (const std::optional<QByteArray> made = bytes ? bytes : historyTextFileBytes(path))
        rememberPlaced(path, *made, onlyDraws && bytes ? &keys : nullptr, onlyDraws);
    if (history) tidyAfterPlacing(user, *history, path);
    return path;
}

}  // namespace

ReplacedCopyInUse::ReplacedCopyInUse(const QString& path)
    : path_(std::exchange(g.ReplacedNet.inUse, path)) {}

ReplacedCopyInUse::~ReplacedCopyInUse() { g.ReplacedNet.inUse = path_; }

QStringList replacedCopies(const QString& user) {
    QStringList paths;
    for (const ReplacedFile& file : netFiles(user, TakenFiles::PutBack)) paths << file.path;
    return paths;
}

QString putAmongReplaced(const DrawsCopy& copy, const QString& user, const DrawKeys* history) {
    // A whole read's file is never moved nor overwritten: it stays, and its draws with it.
    if (copy.kind == DrawsCopy::Kind::ReadFile) return QString();
    const std::vector<NewDraw> draws = everyDraw(copy);  // a database copy's, past the limit too
    const bool written = copy.kind == DrawsCopy::Kind::FilterCopy;
    return placeAmongReplaced(
        user, draws, copy.unreadable == 0 && !copy.oversized, history,
        [&](const QString& path) {
            Made made;
            made.failure = written ? saveFileFailure(path, historyTextBytes(draws))
                                   : moveStepFailure(copy.path, path, &made.across);
            return made;
        },
        describeCopy(copy), copy.bytes, written ? QString() : copy.path);
}

QString putDrawsAmongReplaced(const std::vector<NewDraw>& draws, const QString& user,
                              const DrawKeys& history) {
    return placeAmongReplaced(
        user, draws, true, &history,
        [&](const QString& path) { return Made{saveFileFailure(path, historyTextBytes(draws))}; },
        QStringLiteral("原来的历史号码"));
}

void moveAmongReplaced(const QString& path, const QString& user,
                       const std::optional<QByteArray>& heldWith) {
    const QString to = moveIntoNet(path, user, netFiles(user, TakenFiles::PutBack));
    if (heldWith) rememberHeld(to, *heldWith);
}

void setAsideReplaced(const DrawsCopy& copy, const CopyVerdict& verdict, const QString& user) {
    if (verdict.absorbed && !verdict.heldWhole) putAmongReplaced(copy, user, verdict.history.get());
}

#include "history/keeping/replaced_files.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <optional>
#include <tuple>

#include "history/history_lines.h"
#include "history/keeping/copies_beside.h"
#include "history/keeping/taken_aside.h"
#include "storage/file_moves.h"
#include "storage/plain_files.h"
#include "storage/program_folder.h"

namespace {

QString replacedStem(const QString& user) { return user + QStringLiteral(" 替换 "); }

// The form of a file of the net's name after "<user> 替换 ": its time, a second's count where
// several came within one second (names from before the numbers), its number.
const QRegularExpression& replacedNameForm() {
    static const QRegularExpression form(QStringLiteral(
        "^([0-9]{8}-[0-9]{6})(?:-([1-9][0-9]*))?(?: 第([1-9][0-9]{0,17})份)?\\.TXT$"));
    return form;
}

std::optional<ReplacedFile> replacedFile(const QString& folder, const QString& name,
                                         const QString& user) {
    if (!name.startsWith(replacedStem(user))) return std::nullopt;
    const QRegularExpressionMatch match =
        replacedNameForm().match(name.mid(replacedStem(user).size()));
    if (!match.hasMatch()) return std::nullopt;
    ReplacedFile file;
    file.path = folder + QLatin1Char('/') + name;
    file.stamp = match.captured(1);
    if (match.hasCaptured(2)) file.sameSecond = match.captured(2).toInt();
    if (match.hasCaptured(3)) file.number = match.captured(3).toLongLong();
    return file;
}

// Oldest first: those from before the numbers by the time in their names, then the numbered ones
// by number, wherever they stand.
void sortOldestFirst(std::vector<ReplacedFile>& files) {
    std::ranges::sort(files, [](const ReplacedFile& a, const ReplacedFile& b) {
        return std::tie(a.number, a.stamp, a.sameSecond) <
               std::tie(b.number, b.stamp, b.sameSecond);
    });
}

// The user's files in the net's folder, known by their names: those a tidy left taken aside put
// back first where `taken` says so.
void addFilesByName(std::vector<ReplacedFile>& files, const QString& folder, const QString& user,
                    TakenFiles taken) {
    QStringList names = plainFileNames(folder);
    if (taken == TakenFiles::PutBack) {
        QStringList takenFrom;
        for (const QString& name : names)
            if (const QString from = pathTakenFrom(name); replacedFile(folder, from, user))
                takenFrom << QDir(folder).filePath(from);
        for (const QString& path : takenFrom) putBackReplaced(path, user);
        if (!takenFrom.isEmpty()) names = plainFileNames(folder);
    }
    for (const QString& name : names)
        if (std::optional<ReplacedFile> file = replacedFile(folder, name, user))
            files.push_back(std::move(*file));
}

// The user's files beside a text, known by the program's record of each, never by their names:
// those a tidy left taken aside put back first where `taken` says so.
void addFilesByRecord(std::vector<ReplacedFile>& files, const QString& user, TakenFiles taken) {
    std::vector<CopyBeside> copies = copiesBeside(user);
    if (taken == TakenFiles::PutBack &&
        std::ranges::any_of(copies, [](const CopyBeside& copy) { return copy.taken; })) {
        for (const CopyBeside& copy : copies)
            if (copy.taken) putBackReplaced(copy.path, user);
        copies = copiesBeside(user);
    }
    for (const CopyBeside& copy : copies) {
        if (copy.taken) continue;
        const QFileInfo placed(copy.path);
        if (std::optional<ReplacedFile> file =
                replacedFile(placed.absolutePath(), placed.fileName(), user)) {
            file->placedDigest = copy.digest;
            files.push_back(std::move(*file));
        }
    }
}

bool inNetsFolder(const QString& path) {
    return QFileInfo(path).absolutePath() == QFileInfo(replacedCopiesFolder()).absoluteFilePath();
}

}  // namespace

QString replacedCopiesFolder() {
    return QDir(programPath(kDigitHistoryFolder)).filePath(QStringLiteral("已替换"));
}

bool isReplacedCopyName(const QString& name) {
    const qsizetype at = name.lastIndexOf(QStringLiteral(" 替换 "));
    return at > 0 && replacedNameForm().match(name.mid(at + 4)).hasMatch();
}

QString historyTextFolder(const QString& user) {
    return QFileInfo(userHistoryTextFile(user)).absolutePath();
}

std::vector<ReplacedFile> netFiles(const QString& user, TakenFiles taken) {
    std::vector<ReplacedFile> files;
    addFilesByName(files, replacedCopiesFolder(), user, taken);
    addFilesByRecord(files, user, taken);
    sortOldestFirst(files);
    return files;
}

QString newReplacedPath(const QString& user, const std::vector<ReplacedFile>& files,
                        const QString& folder) {
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    qint64 number = files.empty() ? 1 : std::max<qint64>(files.back().number + 1, 1);
    for (;; ++number) {
        const QString path = QDir(folder).filePath(replacedStem(user) + stamp +
                                                   QStringLiteral(" 第%1份.TXT").arg(number));
        if (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink()) return path;
    }
}

void putBackReplaced(const QString& path, const QString& user) {
    // The put-back is a rename, which moves the change time the record holds.
    const PutBack back = putBackTaken(path);
    if (back == PutBack::Back && !inNetsFolder(path)) copyBesideMoved(user, path, path);
    if (back != PutBack::Occupied) return;
    const QString to = newReplacedPath(user, netFiles(user, TakenFiles::LeftWaiting),
                                       QFileInfo(path).absolutePath());
    if (moveFile(takenPathOf(path), to) && !inNetsFolder(path)) copyBesideMoved(user, path, to);
}

#include "history/keeping/draws_copies.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <limits>

#include "common/numbers.h"
#include "history/draws_change.h"
#include "history/history_lines.h"
#include "history/history_text_record.h"
#include "storage/database.h"
#include "storage/file_memo.h"
#include "storage/gbk_text.h"
#include "storage/plain_files.h"
#include "storage/shown_name.h"

namespace {

// A text as a whole read takes it from its bytes, with the change number `numberOf` knows for its
// lines; `path` is where it is. A file far larger than any history text (no bytes) is named but
// not read.
template <typename NumberOf>
DrawsCopy textCopyOf(DrawsCopy::Kind kind, const QString& path,
                     const std::optional<QByteArray>& bytes, NumberOf numberOf) {
    DrawsCopy copy;
    copy.kind = kind;
    copy.path = path;
    if (!bytes) {
        copy.oversized = true;
        return copy;
    }
    const QStringList lines = gbkTextLines(*bytes);
    ParsedHistory parsed = parseWholeHistory(lines);
    const std::optional<qint64> change = numberOf(lines);
    copy.change = change.value_or(0);
    copy.numbered = change.has_value();
    copy.draws = std::move(parsed.draws);
    copy.unreadable = parsed.unreadable;
    copy.skipped = std::move(parsed.skipped);
    copy.beyondLimit = parsed.beyondLimit;
    copy.beyond = std::move(parsed.beyond);
    return copy;
}

// The bytes of the plain file at path, for textCopyOf: none for a file too large to read;
// nothing where there is no plain file, or it cannot be read.
std::optional<std::optional<QByteArray>> textFileBytes(const QString& path) {
    if (!isPlainFile(path)) return std::nullopt;
    if (QFileInfo(path).size() > kMaxHistoryTextBytes) return std::optional<QByteArray>();
    std::optional<QByteArray> bytes = historyTextFileBytes(path);
    if (!bytes) return std::nullopt;
    return bytes;
}

template <typename NumberOf>
std::optional<DrawsCopy> textCopy(DrawsCopy::Kind kind, const QString& path, NumberOf numberOf) {
    const std::optional<std::optional<QByteArray>> bytes = textFileBytes(path);
    if (!bytes) return std::nullopt;
    return textCopyOf(kind, path, *bytes, numberOf);
}

// The history text the last change put in place: its draws and the digest of its lines, while
// the file holds the bytes the change wrote.
struct TextInPlace {
    std::vector<NewDraw> draws;
    QString digest;
};

FileMemo<TextInPlace>& textInPlace() {
    static FileMemo<TextInPlace> text;
    return text;
}

// Whether a text of these draws reads back as the same draws: each line then carries its issue
// in seven places and three digits.
bool readsBackAsWritten(const std::vector<NewDraw>& draws) {
    return int(draws.size()) <= kMaxDraws && std::ranges::all_of(draws, [](const NewDraw& draw) {
               return draw.issue >= 1 && draw.issue <= 9999999 &&
                      std::ranges::all_of(draw.digits, [](int d) { return isDrawDigit(d); });
           });
}

}  // namespace

void rememberTextInPlace(const QString& path, const QByteArray& bytes,
                         const std::vector<NewDraw>& draws, const QString& digest) {
    textInPlace().clear();
    if (!digest.isEmpty() && readsBackAsWritten(draws))
        textInPlace().remember(path, bytes, TextInPlace{draws, digest});
}

std::optional<DrawsCopy> databaseDraws(Database& db) {
    const QString fig = QStringLiteral("fig");
    if (!db.hasTable(fig)) return std::nullopt;
    QStringList present;
    for (const QString& column : db.columns(fig)) present << column.toLower();
    for (const char* digit : {"fig1", "fig2", "fig3"})
        if (!present.contains(QLatin1String(digit))) return std::nullopt;
    const bool hasIdx = present.contains(QStringLiteral("idx"));
    const bool hasIssue = present.contains(QStringLiteral("fig0"));
    Statement rows =
        db.prepare(QStringLiteral("SELECT %1, [fig1], [fig2], [fig3] FROM [fig] ORDER BY %2")
                       .arg(hasIssue ? QStringLiteral("[fig0]") : QStringLiteral("NULL"),
                            hasIdx ? QStringLiteral("[idx]") : QStringLiteral("rowid")));
    DrawsCopy copy;
    copy.kind = DrawsCopy::Kind::FilterCopy;
    copy.path = db.path();
    copy.change = drawsChangeNumber(db);
    copy.numbered = true;
    while (rows.next()) {
        const qint64 digits[3] = {rows.integer(1), rows.integer(2), rows.integer(3)};
        if (rows.isNull(1) || rows.isNull(2) || rows.isNull(3) || !isDrawDigit(digits[0]) ||
            !isDrawDigit(digits[1]) || !isDrawDigit(digits[2])) {
            ++copy.unreadable;
            continue;
        }
        // The issue as stored, as the history and its text hold it (a draw without one has
        // its index there); one out of range stores the index again.
        const qint64 stored = rows.isNull(0) ? 0 : rows.integer(0);
        const int32_t issue =
            stored > 0 && stored <= std::numeric_limits<int32_t>::max() ? int32_t(stored) : 0;
        const NewDraw draw{issue, {int(digits[0]), int(digits[1]), int(digits[2])}};
        if (int(copy.draws.size()) >= kMaxDraws) {
            ++copy.beyondLimit;
            copy.beyond.push_back(draw);
            continue;
        }
        copy.draws.push_back(draw);
    }
    return copy;
}

std::vector<NewDraw> databaseDrawsOnly(Database& db) {
    std::optional<DrawsCopy> copy = databaseDraws(db);
    return copy ? std::move(copy->draws) : std::vector<NewDraw>{};
}

namespace {

// A text of the user's as it stood at `named` (where the user knows it), its bytes read from
// `path` (where it is now).
DrawsCopy userText(DrawsCopy::Kind kind, const QString& named, const QString& path,
                   const std::optional<QByteArray>& bytes, const QString& user, Database* history) {
    const bool historyText = kind == DrawsCopy::Kind::HistoryText;
    const bool inPlace = historyText && QFileInfo(named).absoluteFilePath() ==
                                            QFileInfo(userHistoryTextFile(user)).absoluteFilePath();
    const std::optional<PlacedText> placed =
        historyText ? textInPlaceRecord(user, history) : std::nullopt;
    DrawsCopy copy;
    if (const TextInPlace* known =
            inPlace && bytes ? textInPlace().recallFor(named, *bytes) : nullptr) {
        copy.kind = kind;
        copy.path = path;
        copy.draws = known->draws;
        copy.numbered = placed && placed->digest == known->digest;
        if (copy.numbered) copy.change = placed->change;
    } else {
        copy =
            textCopyOf(kind, path, bytes, [&](const QStringList& lines) -> std::optional<qint64> {
                if (!inPlace) return writtenTextChange(user, lines);
                if (placed && sameLines(placed->digest, lines)) return placed->change;
                return std::nullopt;
            });
    }
    if (named != path) copy.takenFrom = named;
    copy.bytes = bytes;
    // The text in place changed after the program wrote it: the edit is newer than the number
    // it was written under.
    if (!copy.numbered && !copy.oversized && placed) {
        copy.change = placed->change;
        copy.edited = true;
    }
    return copy;
}

}  // namespace

std::optional<DrawsCopy> userTextCopy(DrawsCopy::Kind kind, const QString& path,
                                      const QString& user, Database* history) {
    const std::optional<std::optional<QByteArray>> bytes = textFileBytes(path);
    if (!bytes) return std::nullopt;
    return userText(kind, path, path, *bytes, user, history);
}

std::optional<DrawsCopy> takenTextCopy(const QString& from, const QString& path,
                                       const std::optional<QByteArray>& bytes, const QString& user,
                                       Database* history) {
    if (!isPlainFile(path)) return std::nullopt;
    return userText(DrawsCopy::Kind::HistoryText, from, path, bytes, user, history);
}

std::optional<DrawsCopy> readFileCopy(const QString& user, Database* filnum) {
    const std::optional<ReadRecord> read = recordedWholeRead(user, filnum);
    if (!read) return std::nullopt;
    std::optional<DrawsCopy> copy =
        textCopy(DrawsCopy::Kind::ReadFile, read->path,
                 [&read](const QStringList& lines) -> std::optional<qint64> {
                     if (!sameLines(read->digest, lines)) return std::nullopt;
                     return read->change;
                 });
    if (!copy || !copy->numbered) return std::nullopt;
    // Lines the read left out are not the history's: its number ranks the file, and vouches
    // for it only where it took every line.
    copy->numbered = read->tookEveryLine;
    copy->pending = !read->committed;
    return copy;
}

QString describeCopy(const DrawsCopy& copy) {
    const QString path =
        shownPath(copy.takenFrom.isEmpty() || copy.foundTaken ? copy.path : copy.takenFrom);
    switch (copy.kind) {
        case DrawsCopy::Kind::FilterCopy:
            return QStringLiteral("筛选数据库 %1 中的历史号码副本").arg(path);
        case DrawsCopy::Kind::StagedText:
            return QStringLiteral("上次保存时未及放置的历史号码文本 %1 ").arg(path);
        case DrawsCopy::Kind::ReadFile:
            return QStringLiteral("读取历史时读入的文本 %1 ").arg(path);
        case DrawsCopy::Kind::ReadBackup:
            return QStringLiteral("读取历史时所选文本的备份 %1 ").arg(path);
        case DrawsCopy::Kind::HistoryText:
            break;
    }
    return QStringLiteral("历史号码文本 %1 ").arg(path);
}

std::vector<NewDraw> everyDraw(const DrawsCopy& copy) {
    std::vector<NewDraw> all = copy.draws;
    all.insert(all.end(), copy.beyond.begin(), copy.beyond.end());
    return all;
}

bool holdsOnlyDraws(const DrawsCopy& copy) {
    return copy.unreadable == 0 && copy.beyondLimit == 0 && !copy.oversized;
}

QString freeStampedPath(const QString& folder, const QString& stem, const QString& besides) {
    const QString stamped = QDir(folder).filePath(
        stem + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss")));
    QString candidate = stamped + QStringLiteral(".TXT");
    for (int n = 2;
         candidate == besides || QFileInfo::exists(candidate) || QFileInfo(candidate).isSymLink();
         ++n)
        candidate = stamped + QStringLiteral("-%1.TXT").arg(n);
    return candidate;
}

bool isStampedName(const QString& name, const QString& stem) {
    static const QRegularExpression stamp(
        QStringLiteral("^[0-9]{8}-[0-9]{6}(-[1-9][0-9]*)?\\.TXT$"));
    return name.startsWith(stem) && stamp.match(name.mid(stem.size())).hasMatch();
}

QString keptDrawsStem(const QString& user) { return user + QStringLiteral(" 保留 "); }

QStringList keptDrawsFiles(const QString& folder, const QString& user) {
    QStringList names = plainFileNames(folder);
    names.sort();
    QStringList files;
    for (const QString& name : names)
        if (isStampedName(name, keptDrawsStem(user))) files << folder + QLatin1Char('/') + name;
    return files;
}

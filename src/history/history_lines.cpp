/*
 * Turns history text into draws and back, and builds the paths of the files that hold it. Both
 * reads run through one loop that filters each line, parses it and hands its issue on to the next,
 * so a line without an issue depends on the draws before it. All writing goes through a single
 * line builder, which keeps the line and byte forms alike. Nothing is remembered between calls.
 */
#include "history/history_lines.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <limits>

#include "common/numbers.h"
#include "common/state.h"
#include "storage/gbk_text.h"
#include "storage/plain_files.h"
#include "storage/program_folder.h"

namespace {

// Compares against '0' to '9' rather than using QChar::isDigit, which also accepts digits of other
// scripts. Empty text fails.
bool allAsciiDigits(QStringView text) {
    for (QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    return !text.isEmpty();
}

std::optional<DrawTriple> digitPart(const QString& text) {
    const QString part = text.trimmed();
    if (part.size() != 3 || !allAsciiDigits(part)) return std::nullopt;
    return DrawTriple{part[0].digitValue(), part[1].digitValue(), part[2].digitValue()};
}

}  // namespace

// Holds at the 32-bit maximum, since adding one there would be signed overflow.
int32_t nextIssue(int32_t issue) {
    return issue < std::numeric_limits<int32_t>::max() ? issue + 1 : issue;
}

std::optional<NewDraw> parseHistoryLine(const QString& line, int32_t previousIssue) {
    const bool issueLine = line.size() >= 11 && allAsciiDigits(QStringView(line).left(7));
    // "2004001 444" has 11 characters: the first seven give the issue, index 7 is stepped over,
    // and "444" starts at index 8. The nine-character window leaves room for blanks around the
    // digits, which digitPart trims; "4 4 4" is still five characters and fails.
    const auto digits = digitPart(issueLine ? line.mid(8, 9) : line);
    if (!digits) return std::nullopt;
    const int32_t issue = issueLine ? line.left(7).toInt() : nextIssue(previousIssue);
    return NewDraw{issue, *digits};
}

bool isAboveIssue(const QString& line, int32_t lastIssue) {
    return leadingNumber(line.left(7)) > lastIssue;
}

namespace {

// Takes the draw lines that pass `wanted` until `room` draws are held; the later ones are
// only counted.
template <typename Wanted>
ParsedHistory parseDraws(const QStringList& lines, int32_t previous, int room, Wanted wanted) {
    ParsedHistory parsed;
    for (const QString& line : lines) {
        // Filtered lines leave no trace: they are not counted as unreadable and do not move the
        // issue numbering on.
        if (!wanted(line)) continue;
        const auto draw = parseHistoryLine(line, previous);
        if (!draw) {
            if (!line.trimmed().isEmpty()) {
                ++parsed.unreadable;
                parsed.skipped << line;
            }
            continue;
        }
        // Advanced before the room check so that numbering continues past the limit: with room for
        // one draw, "2004001 444" is kept and a following "127" goes to beyond as 2004002.
        previous = draw->issue;
        if (static_cast<int>(parsed.draws.size()) >= room) {
            ++parsed.beyondLimit;
            parsed.beyond.push_back(*draw);
            continue;
        }
        parsed.draws.push_back(*draw);
    }
    return parsed;
}

}  // namespace

// Once the room is used up every later draw goes to beyond, so joining the two lists restores file
// order.
std::vector<NewDraw> everyDraw(const ParsedHistory& parsed) {
    std::vector<NewDraw> all = parsed.draws;
    all.insert(all.end(), parsed.beyond.begin(), parsed.beyond.end());
    return all;
}

qsizetype linesThroughDrawLine(const QStringList& lines, qsizetype count) {
    // Only feeds the parser; whether a line counts as a draw depends on its digits, never on this
    // issue.
    int32_t previous = 0;
    qsizetype seen = 0;
    for (qsizetype n = 0; n < lines.size() && seen < count; ++n) {
        const std::optional<NewDraw> draw = parseHistoryLine(lines[n], previous);
        if (!draw) continue;
        previous = draw->issue;
        if (++seen == count) return n + 1;
    }
    return lines.size();
}

// Numbering starts from 0, so a text without issues gets 1, 2, 3 and so on.
ParsedHistory parseWholeHistory(const QStringList& lines) {
    return parseDraws(lines, 0, kMaxDraws, [](const QString&) { return true; });
}

// The filter compares with the fixed lastIssue, not with the draw taken before. After issue
// 2004001 a bare "456" is therefore dropped, because 456 is not above it. With no free slots every
// draw that passes lands in beyond.
ParsedHistory parseAppendedHistory(const QStringList& lines, int32_t lastIssue, int freeSlots) {
    return parseDraws(lines, lastIssue, std::max(freeSlots, 0),
                      [lastIssue](const QString& line) { return isAboveIssue(line, lastIssue); });
}

QString historyTextLine(int32_t issue, const DrawTriple& digits) {
    // Written for every draw of every change's text: built by hand, as arg() costs many times
    // more. The issue takes seven places at least, zeros in front.
    QString line;
    line.reserve(12);
    if (issue > 0) {
        const QString number = QString::number(issue);
        // Issue 37 gets five zeros and becomes "0000037", the seven digits parseHistoryLine needs
        // to recognise an issue line.
        for (qsizetype pad = number.size(); pad < 7; ++pad) line += QLatin1Char('0');
        line += number;
        line += QLatin1Char(' ');
    }
    for (int d : digits) {
        // A value outside 0..9 is written out in full, and the resulting line no longer parses as
        // a draw: 1, 12, 3 gives "1123", four characters.
        if (d >= 0 && d <= 9)
            line += QChar(u'0' + d);
        else
            line += QString::number(d);
    }
    return line;
}

QStringList historyTextLinesOf(const std::vector<NewDraw>& draws) {
    QStringList lines;
    lines.reserve(qsizetype(draws.size()));
    for (const NewDraw& draw : draws) lines << historyTextLine(draw.issue, draw.digits);
    return lines;
}

// Every line ends in CR LF, the last one included.
QByteArray historyTextBytes(const std::vector<NewDraw>& draws) {
    QString text;
    for (const NewDraw& draw : draws)
        text += historyTextLine(draw.issue, draw.digits) + QStringLiteral("\r\n");
    return toGbk(text);
}

std::optional<QByteArray> historyTextFileBytes(const QString& path) {
    return plainFileBytes(path, kMaxHistoryTextBytes);
}

// A refused file yields no value, which callers can tell apart from a text that was read but holds
// no draws.
std::optional<QStringList> historyTextFileLines(const QString& path) {
    const std::optional<QByteArray> bytes = historyTextFileBytes(path);
    if (!bytes) return std::nullopt;
    return gbkTextLines(*bytes);
}

QString historyTextName(const QString& user) { return user + QStringLiteral(" 3D号码.TXT"); }

QString userHistoryTextPath(const QString& user) {
    return QDir(programPath(kDigitHistoryFolder)).filePath(historyTextName(user));
}

QString userHistoryTextFile(const QString& user) {
    return whereLinksLead(userHistoryTextPath(user));
}

QString stagedTextPathOf(const QString& text) { return text + QStringLiteral(".new"); }

// The suffix goes on the resolved file, not on the link: a text linked to other/x.txt is staged as
// other/x.txt.new.
QString stagedHistoryTextPath(const QString& user) {
    return stagedTextPathOf(userHistoryTextFile(user));
}

// The chosen name keeps its own extension, so list.txt read by user A becomes "list.txt By A.TXT",
// and two users reading the same file get separate backups.
QString backupCopyPath(const QString& chosen, const QString& user) {
    return chosen + QStringLiteral(" By ") + user + QStringLiteral(".TXT");
}

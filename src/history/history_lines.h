#pragma once
// The history text: one draw per line, an optional seven-digit issue and a blank, then the
// three digits; GBK with CR LF. The line rules of both reads and the user's own copy.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

#include "history/draw_record.h"

// A draw read from a text or typed, before it is derived and stored.
struct NewDraw {
    int32_t issue = 0;  // 0 when the draw has no issue number
    DrawTriple digits{};
    bool operator==(const NewDraw&) const = default;
};

// The issue after the given one (no rollover at a year's end; never past the 32-bit range).
int32_t nextIssue(int32_t issue);

// One line by the read rules. An issue line has at least 11 characters of which the first
// seven are ASCII digits; its digit part is the (at most nine) characters from the ninth.
// Any other line is all digit part and takes previousIssue + 1. The digit part, trimmed,
// must be exactly three ASCII digits ("012" passes; "7", "+12", "1e2", "1000" do not).
std::optional<NewDraw> parseHistoryLine(const QString& line, int32_t previousIssue);

// The append read's pre-filter: the number formed by the first (up to) seven characters
// must lie above the last issue held. Lines without an issue ("456") compare as they are.
bool isAboveIssue(const QString& line, int32_t lastIssue);

// The draws a read takes from a file, how many more draw lines it had to leave out because
// the history holds at most kMaxDraws draws, and how many lines (blank ones aside) were no
// draw line at all.
struct ParsedHistory {
    std::vector<NewDraw> draws;
    int beyondLimit = 0;
    std::vector<NewDraw> beyond;  // those draws, in file order
    int unreadable = 0;
    QStringList skipped;  // those lines, as they stand
};

// Every draw of the parse, those past the limit too, in file order.
std::vector<NewDraw> everyDraw(const ParsedHistory& parsed);

// How many lines from the top of a text hold its first `count` draw lines, the lines that are no
// draws above and among them too: "title\n2004001 444\n\n2004002 127" holds its first two draw
// lines in four. All its lines where it has fewer draw lines.
qsizetype linesThroughDrawLine(const QStringList& lines, qsizetype count);

// Draws of a whole read, in file order: the first 4096, issue numbers taken as they stand.
ParsedHistory parseWholeHistory(const QStringList& lines);
// Draws of an append read: lines above lastIssue, in file order, up to freeSlots draws.
// A line without an issue follows the draw taken before it (lastIssue for the first).
ParsedHistory parseAppendedHistory(const QStringList& lines, int32_t lastIssue, int freeSlots);

// A line as written: "IIIIIII DDD" (issue zero-padded to seven), or "DDD" for issue 0.
QString historyTextLine(int32_t issue, const DrawTriple& digits);

// The draws as a history text's lines, one a line, in their order.
QStringList historyTextLinesOf(const std::vector<NewDraw>& draws);

// The history's draws as a history text's bytes.
QByteArray historyTextBytes(const std::vector<NewDraw>& draws);

// No history text is larger: 4096 lines of at most a few dozen bytes. A file past this is not
// read whole at all (a record pointing at a large file of another kind).
constexpr qint64 kMaxHistoryTextBytes = 4 << 20;

// The bytes of a plain file no larger than a history text, and its lines; nothing for any other
// (a link, a folder, a file far too large, one that cannot be read).
std::optional<QByteArray> historyTextFileBytes(const QString& path);
std::optional<QStringList> historyTextFileLines(const QString& path);

// "<user> 3D号码.TXT" in a folder, and the user's own copy in the program folder's
// folder "数字历史号码".
QString historyTextName(const QString& user);
QString userHistoryTextPath(const QString& user);
// The file that is the user's history text: where userHistoryTextPath leads, its links followed
// to their end. A player may keep the text elsewhere (a synced folder) and link it in: the text is
// then taken, judged, placed and kept beside that file, and the link stays as the player made it.
QString userHistoryTextFile(const QString& user);

// The staged text of a history text, beside it (history/history_text.h); the user's is beside the
// file the text is, so that putting it in place is a rename within one folder.
QString stagedTextPathOf(const QString& text);
QString stagedHistoryTextPath(const QString& user);

// The backup a read makes beside the file F of user U that it reads: "F By U.TXT".
QString backupCopyPath(const QString& chosen, const QString& user);

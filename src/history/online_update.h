#pragma once
// Fetching a game's history from the download server: the history text into the folder
// "数字历史号码", or a whole history database whose fig, Ylqs and Gailv rows replace the
// user's. Nothing of the user's is touched until the download has been checked.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <cstdint>
#include <functional>
#include <optional>

#include "history/update_games.h"
#include "storage/database.h"

// The download server the menu commands use: the address in the settings, "http://" where it
// has no scheme.
QUrl downloadServer();
// A transfer that makes no progress for this long has failed.
constexpr int kTransferStallMs = 60000;

struct GameChoice {
    QString game;
    int16_t index = 0;
};
// Asks the user for a game; nothing when none was ever chosen.
using GamePicker = std::function<std::optional<GameChoice>()>;

// Request addresses under a base address (its path, if any, is kept as a prefix).
QUrl historyTextUrl(const QUrl& base, const QString& game);
QUrl historyDatabaseUrl(const QUrl& base, const QString& game);
QUrl fallbackDatabaseUrl(const QUrl& base, int index);

// One GET, waiting in a local event loop that excludes user input: the body of a 2xx
// reply, or nothing on a network error, another status, or stallMs without progress.
std::optional<QByteArray> httpGet(const QUrl& url, int stallMs = kTransferStallMs);

// Fetches the game's history text and replaces that file all or nothing. False when the
// request failed or the file could not be written (the folder is never created here).
bool downloadHistoryText(const QUrl& base, const QString& game, int stallMs = kTransferStallMs);

// Issue numbers of the first and the last row of fig in stored order, the number of draws,
// and the issue of the last draw the history can hold (draw 4096, or the last one).
struct IssueRange {
    int32_t first = 0;
    int32_t last = 0;
    int draws = 0;
    int32_t lastKept = 0;
};
// Checks a downloaded history database: it opens as SQLite, passes integrity_check, has
// fig, Ylqs and Gailv with every column of ours, at least one draw with Idx 1..n and
// digits 0..9, and at least ten Gailv rows. Nothing when it does not.
std::optional<IssueRange> checkHistoryDatabase(const QString& path);

// Writes one download to scratchPath (replacing any earlier file) and checks it.
std::optional<IssueRange> fetchHistoryDatabase(const QUrl& url, const QString& scratchPath,
                                               int stallMs = kTransferStallMs);

// Replaces the rows of fig, Ylqs and Gailv of the open history database with those of a
// checked download, in one transaction (the download is attached to the same connection).
// Of a download longer than the history can hold, the first 4096 draws and omission rows
// are taken and Gailv is computed from them. `alsoInTransaction` runs just before the
// commit. Throws DbError; then nothing has changed.
void replaceHistoryTables(Database& history, const QString& downloadPath,
                          const std::function<void()>& alsoInTransaction = {});

// Shown when a download fails.
QString downloadFailedText();
// Shown instead of a download from a server whose address is still a placeholder (the
// first start's, on the reserved .invalid domain) or is no web address: where the address is
// set. Nothing for any other address, which is tried.
std::optional<QString> serverAddressProblem(const QUrl& base);

enum class TextDownloadOutcome {
    Cancelled,  // the user said no, or no game was ever chosen
    Failed,     // the failure message was shown, or the server's address was never set
    Kept,       // downloaded; the user chose not to read it now
    ReadNow,    // downloaded; the user wants the whole read of the history text now
};
// mnuNew: asks, picks the game, downloads its text (or names a placeholder server), offers to
// read it.
TextDownloadOutcome runTextDownload(const QUrl& base, const GamePicker& pickGame,
                                    int stallMs = kTransferStallMs);

enum class UpdateOutcome {
    Cancelled,  // at a question, or no game was ever chosen; nothing changed
    Failed,     // as for the text download; nothing of the user's changed
    Updated,    // the history tables hold the download; the caller reloads the window
};
struct DatabaseUpdate {
    QUrl base;
    QString userFolder;   // where the download's scratch folder goes
    QString settingsApp;  // "FDL" + user
    GamePicker pickGame;
    int stallMs = kTransferStallMs;
    // Shows the new history before any box tells what the update did, and gives the history
    // database the window then holds, which its load may have opened anew; null when the program
    // cannot go on (a box not shown then waits for the next start).
    std::function<Database*()> showUpdated = {};
};
// mnuNewol: asks, chooses the game (the stored one or the picker), names a placeholder server
// or downloads the game's database (then the fallback address), confirms its issue range
// (saying which draws a download beyond 4096 draws leaves out, and which draws of the history
// it lacks, which leave the history and are kept) and replaces the history
// tables, then puts the user's history text of the new draws in place, then the filter copy. The
// busy cursor shows while downloading and replacing. The download's scratch folder never stays
// behind, and one an ended update left is removed first. Draws the history held that the download
// lacks (those typed after the server's last) are told once the new history is shown, by issue and
// with the file that holds them, as a whole read tells them.
UpdateOutcome runDatabaseUpdate(Database& history, Database& filnum, const DatabaseUpdate& request);

#include "history/online_update.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <memory>

#include "common/numbers.h"
#include "common/state.h"
#include "desktop/busy_cursor.h"
#include "desktop/ui_service.h"
#include "history/draw_store.h"
#include "history/draws_change.h"
#include "history/dropped_draws.h"
#include "history/history_text.h"
#include "history/history_text_record.h"
#include "history/keeping/copy_verdict.h"
#include "history/keeping/draw_copy.h"
#include "history/keeping/draws_copies.h"
#include "history/keeping/removed_draws.h"
#include "history/left_history_saves.h"
#include "storage/addresses.h"
#include "storage/all_or_nothing.h"
#include "storage/program_folder.h"
#include "storage/schema.h"
#include "storage/settings_store.h"
#include "storage/shown_name.h"

namespace {

const QString kTitle = QStringLiteral("历史更新");
const QString kDownloadAlias = QStringLiteral("download");
// The tables a download brings; everything else of the user's history database stays.
const QStringList kReplacedTables{QStringLiteral("fig"), QStringLiteral("Ylqs"),
                                  QStringLiteral("Gailv")};

QUrl withPath(const QUrl& base, const QString& path) {
    QUrl url = base;
    QString prefix = base.path();
    if (prefix.endsWith(QLatin1Char('/'))) prefix.chop(1);
    url.setPath(prefix + path);  // decoded text: QUrl percent-encodes it as UTF-8
    return url;
}

// Our column names of a history table, bracketed and joined for an explicit column list.
QStringList tableColumns(const QString& table) {
    QStringList names;
    for (const ColumnDef& column : findTableDef(TemplateKind::History, table)->columns)
        names << column.name;
    return names;
}

QString bracketed(const QStringList& names) {
    QStringList quoted;
    for (const QString& name : names) quoted << QLatin1Char('[') + name + QLatin1Char(']');
    return quoted.join(QLatin1Char(','));
}

bool hasColumns(Database& db, const QString& table) {
    if (!db.hasTable(table)) return false;
    QStringList present = db.columns(table);
    for (QString& name : present) name = name.toLower();
    for (const QString& wanted : tableColumns(table))
        if (!present.contains(wanted.toLower())) return false;
    return true;
}

// fig holds draws numbered 1..n without gaps, each digit 0..9: n, or nothing.
std::optional<int> usableDraws(Database& db) {
    QSqlQuery q = db.exec(QStringLiteral(
        "SELECT COUNT(*), COUNT(DISTINCT [Idx]), MIN([Idx]), MAX([Idx]), "
        "SUM(CASE WHEN typeof([fig1]) = 'integer' AND [fig1] BETWEEN 0 AND 9 AND "
        "typeof([fig2]) = 'integer' AND [fig2] BETWEEN 0 AND 9 AND "
        "typeof([fig3]) = 'integer' AND [fig3] BETWEEN 0 AND 9 THEN 0 ELSE 1 END) FROM [fig]"));
    if (!q.next()) return std::nullopt;
    const qint64 count = q.value(0).toLongLong();
    if (count < 1 || count > INT32_MAX || q.value(1).toLongLong() != count ||
        q.value(2).toLongLong() != 1 || q.value(3).toLongLong() != count ||
        q.value(4).toLongLong() != 0)
        return std::nullopt;
    return static_cast<int>(count);
}

// The issue of the first draw (offset 0 in Idx order "ASC"), the last ("DESC"), or any other.
std::optional<int32_t> issueAt(Database& db, const char* order, int offset = 0) {
    const QVariant value =
        db.scalar(QStringLiteral("SELECT [fig0] FROM [fig] ORDER BY [Idx] %1 LIMIT 1 OFFSET ?")
                      .arg(QLatin1String(order)),
                  {offset});
    bool ok = false;
    const qlonglong issue = value.toLongLong(&ok);
    if (!ok || issue < INT32_MIN || issue > INT32_MAX) return std::nullopt;
    return static_cast<int32_t>(issue);
}

std::optional<IssueRange> checkOpened(Database& db) {
    if (db.scalar(QStringLiteral("PRAGMA integrity_check")).toString() != QLatin1String("ok"))
        return std::nullopt;
    for (const QString& table : kReplacedTables)
        if (!hasColumns(db, table)) return std::nullopt;
    const std::optional<int> draws = usableDraws(db);
    if (!draws) return std::nullopt;
    if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM [Gailv]")).toLongLong() < 10)
        return std::nullopt;
    const auto first = issueAt(db, "ASC");
    const auto last = issueAt(db, "DESC");
    const auto lastKept = issueAt(db, "ASC", std::min(*draws, kMaxDraws) - 1);
    if (!first || !last || !lastKept) return std::nullopt;
    return IssueRange{*first, *last, *draws, *lastKept};
}

void showFailure() { ui().message(downloadFailedText()); }

// Tells the user the server's address was never set or is no address; false for an address to
// be tried.
bool toldServerNotSet(const QUrl& base) {
    const std::optional<QString> text = serverAddressProblem(base);
    if (text) ui().message(*text);
    return text.has_value();
}

// Draws 1..n of the history's fig, as the history text is written from them.
std::unique_ptr<decltype(Module1::DrawDigits)> storedDraws(Database& history, int& count) {
    auto draws = std::make_unique<decltype(Module1::DrawDigits)>();
    count = 0;
    readFigDraws(history, *draws, count);  // [fig] names main's: it comes before the attached
    return draws;
}

// The percentages of the draws the history now holds, for a download whose own Gailv
// counted draws that were left out.
void rewriteGailvFromFig(Database& history) {
    int count = 0;
    const auto draws = storedDraws(history, count);
    if (count > 0) writeGailv(history, hitPercents(countDigitHits(*draws, count), count));
}

// Said before the update is confirmed: the history's draws that the draws the update takes from
// a checked download (its first 4096) lack, which leave the history and are kept in a file.
QString lackedByDownloadText(Database& history, const QString& downloadPath) {
    try {
        std::vector<NewDraw> download = databaseDrawsOnly(*Database::open(downloadPath));
        if (download.size() > size_t(kMaxDraws)) download.resize(size_t(kMaxDraws));
        const std::vector<NewDraw> lacking = drawsNotAmong(databaseDrawsOnly(history), download);
        if (lacking.empty()) return QString();
        return QStringLiteral("现在的历史号码中有 %1 期").arg(lacking.size()) +
               lackingText(lacking, download, QStringLiteral("不在下载的历史号码中"),
                           QStringLiteral("下载的历史号码"), QStringLiteral("现在的历史号码")) +
               QStringLiteral(
                   "。确认后这 %1 期将不在历史号码中，但会另存在一个文本中，更新后会告诉"
                   "您保存在哪里、怎样读回。")
                   .arg(lacking.size());
    } catch (const DbError&) {
        return QString();  // the replacement that follows says what went wrong
    }
}

bool ask(const QString& text) {
    return ui().message(text, kTitle, MsgIcon::None, MsgButtons::OkCancel) == MsgResult::Ok;
}

// The stored game when it is one of ours and the user keeps it; else the picker's choice,
// which is then stored. Nothing when no game was ever chosen.
std::optional<GameChoice> chooseGame(const DatabaseUpdate& request) {
    const SettingsStore& store = settings();
    const QString section = QStringLiteral("Initial");
    const QString stored = store.get(request.settingsApp, section, QStringLiteral("SelectHst"));
    if (isUpdateGame(stored) &&
        ask(QStringLiteral("您将更新的历史号码文件：") + shownName(stored))) {
        const QString index = store.get(request.settingsApp, section, QStringLiteral("Selectint"),
                                        QStringLiteral("5"));
        return GameChoice{stored, toInt16(index).value_or(5)};
    }
    std::optional<GameChoice> choice = request.pickGame ? request.pickGame() : std::nullopt;
    if (!choice || !isUpdateGame(choice->game)) return std::nullopt;
    // Remembering the choice is a convenience: the update goes on without it.
    if (!store.setEntries(request.settingsApp,
                          {{section, QStringLiteral("SelectHst"), choice->game},
                           {section, QStringLiteral("Selectint"), QString::number(choice->index)}}))
        ui().message(QStringLiteral("设置文件无法写入，下次更新时需要重新选择彩票种类。"), kTitle,
                     MsgIcon::Warning);
    return choice;
}

}  // namespace

QUrl downloadServer() { return addressUrl(Address::DownloadServer); }

QUrl historyTextUrl(const QUrl& base, const QString& game) {
    return withPath(
        base, QStringLiteral("/download/lshm/TXT/") + game + QStringLiteral("历史开奖号码.Txt"));
}

QUrl historyDatabaseUrl(const QUrl& base, const QString& game) {
    return withPath(base, QStringLiteral("/download/lshm/") + game + QStringLiteral(".mdb"));
}

QUrl fallbackDatabaseUrl(const QUrl& base, int index) {
    return withPath(base, QStringLiteral("/download/lshm/Sz%1.mdb").arg(index));
}

std::optional<QByteArray> httpGet(const QUrl& url, int stallMs) {
    QNetworkAccessManager manager;
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setTransferTimeout(stallMs);  // counts from the last bytes received
    std::unique_ptr<QNetworkReply> reply(manager.get(request));
    if (!reply->isFinished()) {
        QEventLoop loop;
        QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    if (reply->error() != QNetworkReply::NoError) return std::nullopt;
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status < 200 || status > 299) return std::nullopt;
    return reply->readAll();
}

bool downloadHistoryText(const QUrl& base, const QString& game, int stallMs) {
    if (!isUpdateGame(game)) return false;
    const std::optional<QByteArray> body = httpGet(historyTextUrl(base, game), stallMs);
    return body && saveFile(downloadedTextPath(game), *body);
}

std::optional<IssueRange> checkHistoryDatabase(const QString& path) {
    try {
        DbPtr db = Database::open(path);
        return checkOpened(*db);
    } catch (const DbError&) {
        return std::nullopt;
    }
}

std::optional<IssueRange> fetchHistoryDatabase(const QUrl& url, const QString& scratchPath,
                                               int stallMs) {
    const std::optional<QByteArray> body = httpGet(url, stallMs);
    if (!body) return std::nullopt;
    removeDatabaseFiles(scratchPath);  // an old journal must never be applied to the new file
    if (!saveFile(scratchPath, *body)) return std::nullopt;
    return checkHistoryDatabase(scratchPath);
}

void replaceHistoryTables(Database& history, const QString& downloadPath,
                          const std::function<void()>& alsoInTransaction) {
    history.run(QStringLiteral("ATTACH DATABASE ? AS [%1]").arg(kDownloadAlias), {downloadPath});
    auto detach = [&] {
        try {
            history.run(QStringLiteral("DETACH DATABASE [%1]").arg(kDownloadAlias));
        } catch (const DbError&) {
        }
    };
    try {
        Database::Transaction transaction(history);
        advanceChangeAboveCopies(history, g.CurrentUser);
        const bool beyondLimit =
            history.scalar(QStringLiteral("SELECT COUNT(*) FROM [%1].[fig]").arg(kDownloadAlias))
                .toLongLong() > kMaxDraws;
        for (const QString& table : kReplacedTables) {
            const QString columns = bracketed(tableColumns(table));
            history.run(QStringLiteral("DELETE FROM main.[%1]").arg(table));
            // Draws in draw order, as many as the history holds (Ylqs row k belongs to draw
            // k); Gailv keeps its row order.
            const QString order =
                table == QLatin1String("fig") ? QStringLiteral("[Idx]") : QStringLiteral("rowid");
            const int limit = table == QLatin1String("Gailv") ? -1 : kMaxDraws;
            history.run(QStringLiteral("INSERT INTO main.[%1] (%2) SELECT %2 FROM [%3].[%1] "
                                       "ORDER BY %4 LIMIT ?")
                            .arg(table, columns, kDownloadAlias, order),
                        {limit});
        }
        if (beyondLimit) rewriteGailvFromFig(history);
        settleRemovedDraws(history, g.CurrentUser);
        if (alsoInTransaction) alsoInTransaction();
        transaction.commit();
    } catch (const DbError&) {
        detach();
        throw;
    }
    detach();
}

QString downloadFailedText() {
    return QStringLiteral(
        "操作失败，可能您的计算机未能连上internet或者服务站点下载繁忙，或者计算机"
        "读写出错。");
}

std::optional<QString> serverAddressProblem(const QUrl& base) {
    return addressProblemText(Address::DownloadServer, base, QStringLiteral("历史号码下载服务器"),
                              QStringLiteral("下载"));
}

TextDownloadOutcome runTextDownload(const QUrl& base, const GamePicker& pickGame, int stallMs) {
    if (!ask(QStringLiteral(
            "您将可以从我们网站直接下载最新的全国各地历史号码数据文件（可以用文本编辑"
            "器手工编辑），可能需要花费一段时间！")))
        return TextDownloadOutcome::Cancelled;
    const std::optional<GameChoice> choice = pickGame ? pickGame() : std::nullopt;
    if (!choice || !isUpdateGame(choice->game)) return TextDownloadOutcome::Cancelled;
    if (toldServerNotSet(base)) return TextDownloadOutcome::Failed;
    bool ok = false;
    {
        BusyCursor busy;
        ok = downloadHistoryText(base, choice->game, stallMs);
    }
    if (!ok) {
        showFailure();
        return TextDownloadOutcome::Failed;
    }
    g.ParamArraysLoaded = false;
    return ask(QStringLiteral(
               "您已经成功下载所需要的历史号码文本文件，是否将该文件读取到软件中生成相应"
               "历史号码数据库？读取后软件的历史号码将采用刚刚下载的历史号码文本。"))
               ? TextDownloadOutcome::ReadNow
               : TextDownloadOutcome::Kept;
}

UpdateOutcome runDatabaseUpdate(Database& history, Database& filnum,
                                const DatabaseUpdate& request) {
    if (!ask(QStringLiteral(
            "您将可以从我们网站直接下载最新的全国各地历史号码，可能需要花费一段时间！")))
        return UpdateOutcome::Cancelled;
    const std::optional<GameChoice> choice = chooseGame(request);
    if (!choice) return UpdateOutcome::Cancelled;
    if (toldServerNotSet(request.base)) return UpdateOutcome::Failed;
    // The download goes into a scratch folder of its own, with its journal and its save's
    // temporary file, so nothing of the user's is replaced, nothing is left on any way out, and
    // what an ended process left is swept by the folder's mark alone (here and at entry).
    removeLeftDownloads(request.userFolder);
    QTemporaryDir scratchFolder(downloadScratchTemplate(request.userFolder, choice->game));
    const QString scratch = scratchFolder.filePath(QStringLiteral("download"));
    std::optional<IssueRange> range;
    if (scratchFolder.isValid()) {
        BusyCursor busy;
        range = fetchHistoryDatabase(historyDatabaseUrl(request.base, choice->game), scratch,
                                     request.stallMs);
        if (!range)
            range = fetchHistoryDatabase(fallbackDatabaseUrl(request.base, choice->index), scratch,
                                         request.stallMs);
    }
    if (!range) {
        scratchFolder.remove();
        showFailure();
        return UpdateOutcome::Failed;
    }
    QString confirmation = QStringLiteral("您下载的是：%1 %2 至 %3期，是否确认为当前历史号码？")
                               .arg(shownName(choice->game))
                               .arg(range->first)
                               .arg(range->last);
    if (range->draws > kMaxDraws)
        confirmation +=
            QStringLiteral("\n\n") + downloadBeyondLimitText(range->draws, range->lastKept,
                                                             downloadedTextPath(choice->game));
    if (const QString lacked = lackedByDownloadText(history, scratch); !lacked.isEmpty())
        confirmation += QStringLiteral("\n\n") + lacked;
    if (!ask(confirmation)) return UpdateOutcome::Cancelled;
    HistoryTextChange text;
    try {
        BusyCursor busy;
        const std::vector<NewDraw> before = databaseDrawsOnly(history);
        replaceHistoryTables(history, scratch, [&history, &text, &before] {
            int count = 0;
            const auto draws = storedDraws(history, count);
            text.stage(history, *draws, count);
            // Draws typed after the server's last are the player's: the box that names them
            // goes with the commit.
            storeDroppedDraws(history, QStringLiteral("网上更新后"), kTitle, before,
                              databaseDrawsOnly(history));
        });
        text.place();
        // The copy only mirrors the draws; a refusal here does not undo the new history.
        followHistory(&filnum, history);
    } catch (const DbError&) {
        scratchFolder.remove();
        showFailure();
        return UpdateOutcome::Failed;
    }
    scratchFolder.remove();
    // The box of the dropped draws comes once the window shows the new history, its holder looked
    // for after that load's tidy; a program that cannot go on leaves it to the next start.
    if (Database* shown = request.showUpdated ? request.showUpdated() : &history)
        tellDroppedDraws(*shown, g.CurrentUser);
    return UpdateOutcome::Updated;
}

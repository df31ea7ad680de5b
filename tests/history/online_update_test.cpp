#include "history/online_update.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QMap>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

#include "app/main_window/frmmain.h"
#include "app/main_window/frmmain_grid.h"
#include "common/state.h"
#include "desktop/geometry.h"
#include "history/draw_store.h"
#include "history/draws_change.h"
#include "history/dropped_draws.h"
#include "history/frmlsturl.h"
#include "history/history_lines.h"
#include "history/history_read.h"
#include "history/history_text.h"
#include "storage/addresses.h"
#include "storage/all_or_nothing.h"
#include "storage/gbk_text.h"
#include "storage/program_folder.h"
#include "storage/schema.h"
#include "storage/settings_store.h"
#include "storage/shown_name.h"
#include "support/box_rules.h"
#include "support/file_bytes.h"
#include "support/history_download.h"
#include "support/history_fixture.h"
#include "support/http_test_server.h"
#include "support/scripted_ui.h"

namespace {

// A user with a history of two draws, the filter copy and a scratch table of their own.
struct UpdateFixture : ::testing::Test {
    QTemporaryDir dir;
    TestServer server;
    DbPtr history, filnum;
    QString userFolder;
    ScriptedUi ui;
    QStringList picks;  // games the scripted picker returns, in order ("" = closed)
    int pickerShown = 0;
    // Generous for replies that flow; the stall cases shorten it.
    int stallMs = 10000;
    static constexpr int kShortStallMs = 300;

    void SetUp() override {
        setProgramFolders(dir.filePath("prog"), dir.filePath("conf"));
        userFolder = programPath("甲");
        QDir().mkpath(userFolder);
        QDir().mkpath(programPath(kDigitHistoryFolder));
        const QString h = QDir(userFolder).filePath("甲.mdb");
        createTemplateDatabase(QDir(userFolder).filePath("filnum.mdb"), TemplateKind::Filnum);
        const QByteArray own =
            historyDatabaseBytes(dir.path(), {{2004001, 1, 2, 3}, {2004002, 4, 5, 6}});
        QFile out(h);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(own);
        out.close();
        history = Database::open(h);
        history->exec("CREATE TABLE Mine (x INTEGER)");
        history->exec("INSERT INTO Mine VALUES (7)");
        filnum = Database::open(QDir(userFolder).filePath("filnum.mdb"));
        filnum->exec("INSERT INTO fig (idx, fig0, fig1, fig2, fig3) VALUES (1, 2004001, 1, 2, 3)");
        // The copy behind the history of its number, as a refused copy write leaves it.
        setDrawsChangeNumber(*history, 1);
        setDrawsChangeNumber(*filnum, 1);
        frmLstUrl::strPubLst.clear();
        frmLstUrl::intPublst = 0;
    }

    DatabaseUpdate request() {
        return DatabaseUpdate{
            server.base(), userFolder, "FDL甲",
            [this]() -> std::optional<GameChoice> {
                ++pickerShown;
                const QString game = picks.isEmpty() ? "" : picks.takeFirst();
                if (game.isEmpty()) return std::nullopt;
                return GameChoice{game, static_cast<int16_t>(updateGames().indexOf(game))};
            },
            stallMs};
    }
    UpdateOutcome run() { return runDatabaseUpdate(*history, *filnum, request()); }

    // The user's history file after a checkpoint: any committed change shows here.
    QByteArray historyState() {
        history->checkpoint();
        return QCryptographicHash::hash(fileBytes(history->path()), QCryptographicHash::Sha256);
    }
    // Every entry of the user's folder, hidden ones too: an update leaves nothing of its own.
    std::string userFolderEntries() const {
        return QDir(userFolder)
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)
            .join(" | ")
            .toStdString();
    }
    QString setting(const QString& key) {
        return settings().get("FDL甲", "Initial", key, "<none>");
    }
    std::string dump(Database& db, const QString& sql) {
        QSqlQuery q = db.exec(sql);
        QStringList rows;
        while (q.next()) {
            QStringList cells;
            for (int c = 0; c < q.record().count(); ++c) cells << q.value(c).toString();
            rows << cells.join(',');
        }
        return rows.join(';').toStdString();
    }
};

const QString kDb = "/download/lshm/中国福利彩票3D.mdb";

// Beside the user's databases stand what an update ended half way left (its scratch folder, with
// the download, its journal and its save's temporary file) and a file of the player's named as
// the download once was: the update sweeps the one, keeps the other, and leaves nothing of its own.
TEST_F(UpdateFixture, ReplacesTheHistoryRowsAndRebuildsTheCopy) {
    const QString player = QDir(userFolder).filePath("中国福利彩票3D.download");
    ASSERT_TRUE(saveFile(player, "the player's"));
    const std::string entries = userFolderEntries();
    const QDir left(QDir(userFolder).filePath(".中国福利彩票3D.downloading-AbCdEf"));
    ASSERT_TRUE(left.mkpath("."));
    for (const char* name : {"download", "download-wal", ".download.lotto3d.XyZabc"})
        ASSERT_TRUE(saveFile(left.filePath(name), "left"));
    const QByteArray download = historyDatabaseBytes(
        dir.path(), {{2009005, 9, 9, 1}, {2009003, 0, 1, 2}, {2009004, 5, 5, 5}});
    server.routes[kDb] = {200, download, false};
    picks = {"中国福利彩票3D"};
    ui.messageAnswers = {MsgResult::Ok, MsgResult::Ok};
    ASSERT_EQ(run(), UpdateOutcome::Updated);

    EXPECT_EQ(server.requests, QStringList{kDb});
    ASSERT_EQ(ui.messages.size(), 3u);  // the last names the two draws the download lacks
    EXPECT_EQ(
        ui.messages[1].text.toStdString(),
        "您下载的是：中国福利彩票3D 2009005 至 2009004期，是否确认为当前历史号码？\n\n"
        "现在的历史号码中有 2 期（第 2004001 期至第 2004002 期）不在下载的历史号码中。确认后"
        "这 2 期将不在历史号码中，但会另存在一个文本中，更新后会告诉您保存在哪里、怎样读回。");
    EXPECT_EQ(ui.messages[1].title, "历史更新");
    // Among older issues than the download's last, the draws come back only by a whole read.
    EXPECT_TRUE(
        ui.messages[2].text.contains(
            "要读回这 2 期，可用“历史管理”中的“整体读取历史号码文本”选择这个文本整体读取") &&
        ui.messages[2].text.endsWith("，但这会以其中的历史号码代替现在的历史号码。"))
        << ui.messages[2].text.toStdString();
    EXPECT_EQ(dump(*history, "SELECT Idx, fig0, fig1, fig2, fig3, ZnumY FROM fig ORDER BY rowid"),
              "1,2009005,9,9,1,0;2,2009003,0,1,2,3;3,2009004,5,5,5,6");
    EXPECT_EQ(history->scalar("SELECT COUNT(*) FROM Ylqs").toInt(), 3);
    EXPECT_EQ(history->scalar("SELECT Gailv1 FROM Gailv WHERE Number1 = 3").toDouble(), 12.5);
    EXPECT_EQ(history->scalar("SELECT x FROM Mine").toInt(), 7);  // kept
    EXPECT_EQ(dump(*filnum, "SELECT idx, fig0, fig1, fig2, fig3 FROM fig ORDER BY rowid"),
              "1,2009005,9,9,1;2,2009003,0,1,2;3,2009004,5,5,5");
    EXPECT_EQ(setting("SelectHst"), "中国福利彩票3D");
    EXPECT_EQ(setting("Selectint"), "2");
    EXPECT_EQ(userFolderEntries(), entries);
    EXPECT_EQ(fileBytes(player), "the player's");
}

// A draw typed before the server has it is the player's: the update that drops it names it, the
// file that holds it and how to read it back, in a box stored with the update's commit and
// dropped only once answered: a box the program's end closed is shown again by the next start.
// An update that drops nothing adds no box.
TEST_F(UpdateFixture, DrawsTheDownloadLacksAreNamedWithTheFileThatHoldsThem) {
    const QString told =
        "网上更新后，原来的历史号码中有 1 期（第 2004002 期）不在现在的历史号码中。这 1 期保存在 ";
    const QString wayBack =
        " 中。要读回这 1 期，请用“历史管理”中的“追加读取历史号码文本”读取这个文本，或者依次重新输入"
        "这 1 期的号码。";
    const struct {
        const char* name;
        std::vector<std::array<int, 4>> served;
        bool drops;
    } cases[] = {
        {"the server one issue behind", {{2004001, 1, 2, 3}}, true},
        {"the server past the history",
         {{2004001, 1, 2, 3}, {2004002, 4, 5, 6}, {2004003, 7, 8, 9}},
         false},
    };
    for (const auto& [name, served, drops] : cases) {
        SCOPED_TRACE(name);
        server.routes[kDb] = {200, historyDatabaseBytes(dir.path(), served), false};
        picks = {"中国福利彩票3D"};
        settings().removeSection("FDL甲", "Initial");
        ui.messages.clear();
        // The box of the dropped draws closed as the program ends.
        ui.messageAnswers = {MsgResult::Ok, MsgResult::Ok, MsgResult::Unanswered};
        bool shownFirst = false;
        DatabaseUpdate update = request();
        update.showUpdated = [&] {
            shownFirst = ui.messages.size() == 2;
            return history.get();
        };
        ASSERT_EQ(runDatabaseUpdate(*history, *filnum, update), UpdateOutcome::Updated);
        EXPECT_TRUE(shownFirst) << "the new history shows before the box";
        EXPECT_EQ(dump(*history, "SELECT COUNT(*) FROM fig"), std::to_string(served.size()));
        if (!drops) {
            EXPECT_EQ(ui.messages.size(), 2u) << ui.lastMessage().toStdString();
            continue;
        }
        ASSERT_EQ(ui.messages.size(), 3u);
        for (int start = 1; start <= 2; ++start) {
            SCOPED_TRACE(start == 1 ? "at the update" : "at the next start");
            const QString box = ui.messages.back().text;
            ASSERT_TRUE(box.startsWith(told) && box.endsWith(wayBack)) << box.toStdString();
            EXPECT_EQ(ui.messages.back().icon, MsgIcon::Warning);
            EXPECT_EQ(ui.messages.back().title, "历史更新");
            const QString holder = box.mid(told.size()).section(" 中。", 0, 0);
            const std::optional<QStringList> lines = readGbkLines(holder);
            ASSERT_TRUE(lines) << holder.toStdString();
            EXPECT_TRUE(lines->contains("2004002 456")) << lines->join('|').toStdString();
            tellDroppedDraws(*history, g.CurrentUser);
        }
        // Answered at the next start: told no more.
        EXPECT_EQ(ui.messages.size(), 4u);
    }
}

// The server's history may be longer than the 4096 draws the history holds: the first 4096
// are taken, as a whole read takes them, and the confirmation says what is left out.
TEST_F(UpdateFixture, ALongerHistoryKeepsItsFirst4096DrawsAndSaysSo) {
    std::vector<std::array<int, 4>> draws;
    for (int n = 1; n <= 4100; ++n) draws.push_back({2004000 + n, n % 10, n / 10 % 10, 7});
    server.routes[kDb] = {200, historyDatabaseBytes(dir.path(), draws), false};
    picks = {"中国福利彩票3D"};
    ui.messageAnswers = {MsgResult::Ok, MsgResult::Ok};
    ASSERT_EQ(run(), UpdateOutcome::Updated);

    ASSERT_EQ(ui.messages.size(), 3u);  // the last names the two draws the download lacks
    EXPECT_EQ(ui.messages[1].text.toStdString(),
              ("您下载的是：中国福利彩票3D 2004001 至 2008100期，是否确认为当前历史号码？\n\n" +
               withoutNameMarks(
                   downloadBeyondLimitText(4100, 2008096, downloadedTextPath("中国福利彩票3D"))) +
               "\n\n现在的历史号码中有 2 期不在下载的历史号码中，其中有 2 期的号码与下载的历史号码"
               "不同（第 2004001 期下载的历史号码为 107，现在的历史号码为 123；第 2004002 期下载的"
               "历史号码为 207，现在的历史号码为 456）。确认后这 2 期将不在历史号码中，但会另存在"
               "一个文本中，更新后会告诉您保存在哪里、怎样读回。")
                  .toStdString());
    EXPECT_TRUE(ui.messages[1].text.contains("后面 4 期不会读入"));
    EXPECT_EQ(dump(*history, "SELECT COUNT(*), MAX(Idx), MAX(fig0) FROM fig"), "4096,4096,2008096");
    EXPECT_EQ(dump(*history, "SELECT COUNT(*) FROM Ylqs"), "4096");
    EXPECT_EQ(dump(*filnum, "SELECT COUNT(*), MAX(idx) FROM fig"), "4096,4096");
    // The percentages are those of the draws kept, not the download's own.
    for (int d : {0, 3, 9})
        EXPECT_DOUBLE_EQ(
            history->scalar("SELECT Gailv1 FROM Gailv ORDER BY rowid LIMIT 1 OFFSET ?", {d})
                .toDouble(),
            history->scalar("SELECT COUNT(*) FROM fig WHERE fig1 = ?", {d}).toInt() * 100.0 / 4096)
            << d;
}

// The confirmation of a download past the limit says how to keep the newest 4096 draws instead;
// followed once (Cancel there, the game's text downloaded and not read at once, its oldest lines
// deleted, the text read whole), the history holds them.
TEST_F(UpdateFixture, TheWayToTheNewest4096DrawsKeepsThem) {
    const QString game = "中国福利彩票3D";
    std::vector<std::array<int, 4>> draws;
    QString text;
    for (int n = 1; n <= 4100; ++n) {
        draws.push_back({2004000 + n, n % 10, n / 10 % 10, 7});
        text +=
            QStringLiteral("%1 %2%3%4\r\n").arg(2004000 + n).arg(n % 10).arg(n / 10 % 10).arg(7);
    }
    server.routes[kDb] = {200, historyDatabaseBytes(dir.path(), draws), false};
    server.routes[historyTextUrl(QUrl(), game).path()] = {200, toGbk(text), false};
    picks = {game};
    ui.messageAnswers = {MsgResult::Ok, MsgResult::Cancel};
    ASSERT_EQ(run(), UpdateOutcome::Cancelled);
    const QString told = ui.lastMessage();
    const QString file = downloadedTextPath(game);
    for (const QString& step :
         {QStringLiteral("请点“取消”"), QStringLiteral("“历史管理”中的“历史号码文本下载更新”"),
          file, QStringLiteral("问是否读取时点“取消”"),
          QStringLiteral("删去最上面（最早）的历史号码，只留最近的 4096 期"),
          QStringLiteral("“整体读取历史号码文本”")})
        EXPECT_TRUE(told.contains(step)) << step.toStdString();
    EXPECT_TRUE(boxRuleBreachesOnScreens({ui.messages.back().markedText}).isEmpty());

    picks = {game};
    ui.messageAnswers = {MsgResult::Ok, MsgResult::Cancel};
    ASSERT_EQ(runTextDownload(server.base(), request().pickGame, stallMs),
              TextDownloadOutcome::Kept);
    const QStringList lines = *readGbkLines(file);
    ASSERT_TRUE(writeGbkLines(file, lines.mid(lines.size() - 4096)));
    resetProgramState();
    g.CurrentUser = "甲";
    ui.messageAnswers = {};
    ASSERT_TRUE(readHistoryText(ReadKind::Whole, file, *history, filnum.get()));
    EXPECT_EQ(dump(*history, "SELECT COUNT(*), MIN(fig0), MAX(fig0) FROM fig"),
              "4096,2004005,2008100");
    resetProgramState();
}

TEST_F(UpdateFixture, FallsBackToTheSecondAddress) {
    server.routes["/download/lshm/Sz2.mdb"] = {
        200, historyDatabaseBytes(dir.path(), {{7, 1, 1, 1}}), false};
    picks = {"中国福利彩票3D"};
    ui.messageAnswers = {MsgResult::Ok, MsgResult::Ok};
    ASSERT_EQ(run(), UpdateOutcome::Updated);
    EXPECT_EQ(server.requests, (QStringList{kDb, "/download/lshm/Sz2.mdb"}));
    EXPECT_EQ(dump(*history, "SELECT fig0 FROM fig"), "7");
}

TEST_F(UpdateFixture, EveryBadDownloadLeavesTheHistoryAsItWas) {
    const QByteArray noGailv = historyDatabaseBytes(dir.path(), {{1, 1, 2, 3}}, false);
    QByteArray damaged = historyDatabaseBytes(dir.path(), {{1, 1, 2, 3}});
    damaged.truncate(damaged.size() / 2);
    const std::pair<const char*, TestServer::Reply> cases[] = {
        {"404 everywhere", {404, "gone", false}},
        {"error page", {500, "<html>busy</html>", false}},
        {"not a database", {200, "<html>hello</html>", false}},
        {"empty body", {200, "", false}},
        {"damaged database", {200, damaged, false}},
        {"without Gailv", {200, noGailv, false}},
        {"stalled", {200, "SQLite format 3", true}},
    };
    for (const auto& [name, reply] : cases) {
        SCOPED_TRACE(name);
        const QByteArray before = historyState();
        const std::string copyBefore = dump(*filnum, "SELECT * FROM fig");
        server.routes = {{kDb, reply}, {"/download/lshm/Sz2.mdb", reply}};
        stallMs = reply.stall ? kShortStallMs : 10000;
        server.requests.clear();
        ui.messages.clear();
        picks = {"中国福利彩票3D"};
        ui.messageAnswers = {MsgResult::Ok};
        EXPECT_EQ(run(), UpdateOutcome::Failed);
        EXPECT_EQ(server.requests.size(), 2);
        ASSERT_EQ(ui.messages.size(), 2u);  // the question and exactly one failure message
        EXPECT_EQ(ui.messages[1].text, downloadFailedText());
        EXPECT_EQ(ui.messages[1].buttons, MsgButtons::Ok);
        EXPECT_EQ(historyState(), before);
        EXPECT_EQ(dump(*filnum, "SELECT * FROM fig"), copyBefore);
        settings().removeSection("FDL甲", "Initial");
    }
}

// A server address never set, or set to no web address, is named, with where to set it, by both
// downloads: as the file shows it, so a key left empty or missing (the placeholder is in force) is
// told so, never as the placeholder the file does not hold. A server set but silent (a closed
// port here, written with or without its scheme) keeps the failure box.
TEST_F(UpdateFixture, AServerNeverSetIsNamedRatherThanTheConnection) {
    QTcpServer closing;
    ASSERT_TRUE(closing.listen(QHostAddress::LocalHost));
    const QString closedPort = QString("http://127.0.0.1:%1").arg(closing.serverPort());
    closing.close();
    const QString missing = "<missing>";
    const struct {
        const char* name;
        QString address;
        bool notSet;
        QString told;  // what the box says of the address: the address shown, unless given
    } cases[] = {
        {"the first start's placeholder", defaultAddress(Address::DownloadServer), true, {}},
        {"another on the reserved domain", "https://Mirror.Lotto3D.INVALID:8080/3d/", true, {}},
        {"no web address", "ftp://lotto.example/3d", true, {}},
        {"left empty", "", true, "DownloadServer= 后面是空的"},
        {"only spaces", "   ", true, "DownloadServer= 后面是空的"},
        {"missing", missing, true, "中没有 DownloadServer= 这一行"},
        {"a closed port", closedPort, false, {}},
        {"a closed port without a scheme", closedPort.mid(7), false, {}},
    };
    for (const auto& [name, address, notSet, told] : cases) {
        SCOPED_TRACE(name);
        if (address == missing)
            settings().removeSection("NVRTK3D", "Addresses");
        else
            settings().set("NVRTK3D", "Addresses", "DownloadServer", address);
        const QUrl base = downloadServer();
        QString box = downloadFailedText();
        if (notSet) {
            box = withoutNameMarks(serverAddressProblem(base).value_or(""));
            for (const QString& named :
                 {settings().filePath("NVRTK3D"), QString("[Addresses]"),
                  QString("DownloadServer="), told.isEmpty() ? base.toString() : told})
                EXPECT_TRUE(box.contains(named))
                    << named.toStdString() << " in " << box.toStdString();
            if (!told.isEmpty()) {
                EXPECT_FALSE(box.contains(base.host()))
                    << "told the placeholder: " << box.toStdString();
            }
        }
        const QByteArray before = historyState();
        DatabaseUpdate update = request();
        update.base = base;
        picks = {"中国福利彩票3D", "中国福利彩票3D"};
        ui.messages.clear();
        ui.messageAnswers = {MsgResult::Ok};
        EXPECT_EQ(runDatabaseUpdate(*history, *filnum, update), UpdateOutcome::Failed);
        EXPECT_EQ(ui.lastMessage().toStdString(), box.toStdString());
        EXPECT_EQ(historyState(), before);
        ui.messageAnswers = {MsgResult::Ok};
        EXPECT_EQ(runTextDownload(base, update.pickGame, stallMs), TextDownloadOutcome::Failed);
        EXPECT_EQ(ui.lastMessage().toStdString(), box.toStdString());
        EXPECT_EQ(ui.messages.size(), 4u);  // each: the question and one box
        settings().removeSection("FDL甲", "Initial");
    }
}

TEST_F(UpdateFixture, CancelAtTheConfirmationChangesNothing) {
    server.routes[kDb] = {200, historyDatabaseBytes(dir.path(), {{5, 1, 2, 3}}), false};
    picks = {"中国福利彩票3D"};
    ui.messageAnswers = {MsgResult::Ok, MsgResult::Cancel};
    const QByteArray before = historyState();
    const std::string entries = userFolderEntries();
    EXPECT_EQ(run(), UpdateOutcome::Cancelled);
    EXPECT_EQ(historyState(), before);
    EXPECT_EQ(dump(*filnum, "SELECT fig0 FROM fig"), "2004001");
    EXPECT_EQ(userFolderEntries(), entries) << "the download stayed behind";
}

TEST_F(UpdateFixture, ChoosingTheGame) {
    // Picker closed at first use: no request, no setting.
    ui.messageAnswers = {MsgResult::Ok};
    EXPECT_EQ(run(), UpdateOutcome::Cancelled);
    EXPECT_TRUE(server.requests.isEmpty());
    EXPECT_EQ(setting("SelectHst"), "<none>");

    // A stored game the server does not offer counts as none: the picker is asked.
    settings().set("FDL甲", "Initial", "SelectHst", "../etc");
    ui.messageAnswers = {MsgResult::Ok};
    run();
    EXPECT_EQ(pickerShown, 2);
    EXPECT_EQ(ui.messages.size(), 2u);

    // A stored game kept with OK: no picker, no setting written, fallback index 5 when
    // "Selectint" is missing.
    settings().set("FDL甲", "Initial", "SelectHst", "安徽体育10选3");
    ui.messages.clear();
    ui.messageAnswers = {MsgResult::Ok, MsgResult::Ok};
    EXPECT_EQ(run(), UpdateOutcome::Failed);
    EXPECT_EQ(pickerShown, 2);
    EXPECT_EQ(ui.messages[1].text, "您将更新的历史号码文件：安徽体育10选3");
    EXPECT_EQ(server.requests,
              (QStringList{"/download/lshm/安徽体育10选3.mdb", "/download/lshm/Sz5.mdb"}));
    EXPECT_EQ(setting("Selectint"), "<none>");

    // Cancel at the stored game opens the picker, whose choice is stored.
    server.requests.clear();
    picks = {"体育全国联网排列3"};
    ui.messageAnswers = {MsgResult::Ok, MsgResult::Cancel};
    run();
    EXPECT_EQ(pickerShown, 3);
    EXPECT_EQ(server.requests.value(1), "/download/lshm/Sz1.mdb");
    EXPECT_EQ(setting("SelectHst"), "体育全国联网排列3");
    EXPECT_EQ(setting("Selectint"), "1");
}

TEST_F(UpdateFixture, TextDownloadReplacesTheGamesFileAllOrNothing) {
    const QString path = downloadedTextPath("体育全国联网排列3");
    ASSERT_EQ(path, programPath("数字历史号码/体育全国联网排列3.Txt"));
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old text that is longer than the new one\r\n");
    old.close();

    server.routes["/download/lshm/TXT/体育全国联网排列3历史开奖号码.Txt"] = {200, "2004001 123\r\n",
                                                                             false};
    picks = {"体育全国联网排列3"};
    ui.messageAnswers = {MsgResult::Ok, MsgResult::Ok};
    EXPECT_EQ(runTextDownload(server.base(), request().pickGame, stallMs),
              TextDownloadOutcome::ReadNow);
    EXPECT_EQ(fileBytes(path), QByteArray("2004001 123\r\n"));
    ASSERT_EQ(ui.messages.size(), 2u);
    EXPECT_TRUE(ui.messages[1].text.startsWith("您已经成功下载所需要的历史号码文本文件"));

    // A failed request keeps the file; a stalled one too.
    for (const TestServer::Reply& reply :
         {TestServer::Reply{404, "no", false}, TestServer::Reply{200, "half", true}}) {
        server.routes["/download/lshm/TXT/体育全国联网排列3历史开奖号码.Txt"] = reply;
        picks = {"体育全国联网排列3"};
        ui.messages.clear();
        ui.messageAnswers = {MsgResult::Ok};
        EXPECT_EQ(runTextDownload(server.base(), request().pickGame, kShortStallMs),
                  TextDownloadOutcome::Failed);
        EXPECT_EQ(ui.lastMessage(), downloadFailedText());
        EXPECT_EQ(fileBytes(path), QByteArray("2004001 123\r\n"));
    }

    // Picker closed at first use: nothing requested.
    server.requests.clear();
    ui.messageAnswers = {MsgResult::Ok};
    EXPECT_EQ(runTextDownload(server.base(), request().pickGame, stallMs),
              TextDownloadOutcome::Cancelled);
    EXPECT_TRUE(server.requests.isEmpty());
}

TEST(GamePicker, ChoosingAnEntryClosesAndTheChoiceOutlivesTheWindow) {
    ScriptedUi ui;
    frmLstUrl::strPubLst.clear();
    frmLstUrl::intPublst = 0;
    EXPECT_FALSE(frmLstUrl::pick().has_value());  // closed without a choice at first use

    ui.onModal = [](QDialog& dialog) {
        auto* list = dialog.findChild<QListWidget*>("List1");
        EXPECT_EQ(list->count(), 3);
        EXPECT_TRUE(list->selectedItems().isEmpty());
        list->setCurrentRow(1);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        return dialog.result();
    };
    const auto chosen = frmLstUrl::pick();
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(chosen->game, "体育全国联网排列3");
    EXPECT_EQ(chosen->index, 1);
    EXPECT_EQ(ui.modalsShown.value(1), "frmLstUrl");

    ui.onModal = nullptr;  // closed without choosing: the previous choice stands
    const auto again = frmLstUrl::pick();
    ASSERT_TRUE(again.has_value());
    EXPECT_EQ(again->game, "体育全国联网排列3");
}

// The main window's commands against a server named in the settings: the text download
// read whole, then the database update, each ending with its draws in the grid.
TEST(UpdateWindow, DownloadsFromTheConfiguredServerReachTheGrid) {
    ScriptedUi ui;
    TestUser user;
    ASSERT_TRUE(user.valid());
    user.storeHistory({{2004001, {1, 2, 3}}, {2004002, {4, 5, 6}}});
    TestServer server;
    QTemporaryDir scratch;
    const QString game = "体育全国联网排列3";
    server.routes["/download/lshm/TXT/" + game + "历史开奖号码.Txt"] = {
        200, "2009001 321\r\n2009002 654\r\n2009003 987\r\n2009004 000\r\n", false};
    server.routes["/download/lshm/" + game + ".mdb"] = {
        200,
        historyDatabaseBytes(scratch.path(),
                             {{2010001, 7, 7, 7}, {2010002, 0, 0, 1}, {2010003, 9, 8, 7}}),
        false};
    setWorkAreaOverride(QRect(0, 0, 800, 592));
    {
        Frmmain window;
        ASSERT_FALSE(window.mustEnd());
        ASSERT_EQ(g.DrawCount, 2);
        int pickerShown = 0;
        ui.onModal = [&](QDialog& dialog) {
            ++pickerShown;
            dialog.findChild<QListWidget*>("List1")->setCurrentRow(1);
            return dialog.result();
        };

        // Before the server is set: its placeholder is named, nothing is asked of any server.
        ui.messageAnswers = {MsgResult::Ok};
        window.findChild<QPushButton*>("Command53")->click();
        EXPECT_EQ(ui.lastMessage(),
                  withoutNameMarks(serverAddressProblem(downloadServer()).value()));
        EXPECT_EQ(g.DrawCount, 2);
        settings().removeSection("FDL" + g.CurrentUser, "Initial");
        // Written the way people write a server, without "http://".
        settings().set("NVRTK3D", "Addresses", "DownloadServer",
                       server.base().toString().mid(QString("http://").size()));
        ui.messages.clear();
        pickerShown = 0;

        // The text: asked, picked, downloaded, read now; the read asks once more and opens
        // the downloaded file, and says which of the draws it replaced the download lacks.
        ui.messageAnswers = {MsgResult::Ok, MsgResult::Ok, MsgResult::Ok};
        ui.fileAnswers = {downloadedTextPath(game)};
        window.findChild<QAction*>("mnuNew")->trigger();
        ASSERT_EQ(ui.messages.size(), 4u);
        EXPECT_TRUE(ui.messages[2].text.startsWith("确实要读入历史号码吗"));
        EXPECT_TRUE(
            ui.messages[3].text.startsWith("整体读取后，原来的历史号码中有 2 期（第 2004001 期至第 "
                                           "2004002 期）不在现在的历史号码中。"))
            << ui.messages[3].text.toStdString();
        EXPECT_EQ(g.DrawCount, 4);
        EXPECT_EQ(window.gridModel().gridRows(), 5);
        EXPECT_EQ(window.gridModel().value(4, 1), 2009004);

        // The database: asked, picked, downloaded, checked, confirmed, copied in and reloaded.
        ui.messages.clear();
        ui.messageAnswers = {MsgResult::Ok, MsgResult::Ok};
        g.HistoryGridBuilt = true;
        window.findChild<QPushButton*>("Command53")->click();
        ASSERT_EQ(ui.messages.size(), 3u) << ui.messages.back().text.toStdString();
        EXPECT_EQ(
            ui.messages[1].text.toStdString(),
            ("您下载的是：" + game +
             " 2010001 至 2010003期，是否确认为当前历史号码？\n\n现在的历史号码中有 4 期（第 "
             "2009001 期至第 2009004 期）不在下载的历史号码中。确认后这 4 期将不在历史号码中，"
             "但会另存在一个文本中，更新后会告诉您保存在哪里、怎样读回。")
                .toStdString());
        EXPECT_TRUE(
            ui.messages[2].text.startsWith("网上更新后，原来的历史号码中有 4 期（第 2009001 期至第 "
                                           "2009004 期）不在现在的历史号码中。"))
            << ui.messages[2].text.toStdString();
        EXPECT_EQ(pickerShown, 2);
        EXPECT_EQ(server.requests, (QStringList{"/download/lshm/TXT/" + game + "历史开奖号码.Txt",
                                                "/download/lshm/" + game + ".mdb"}));
        EXPECT_EQ(g.DrawCount, 3);
        EXPECT_EQ(window.gridModel().gridRows(), 4);
        EXPECT_EQ(window.gridModel().value(1, 1), 2010001);
        EXPECT_EQ(window.gridModel().value(3, 1), 2010003);
        EXPECT_EQ(g.dbHistory->scalar("SELECT COUNT(*) FROM Ylqs").toInt(), 3);
        EXPECT_TRUE(g.ParamArraysLoaded);
        EXPECT_FALSE(g.HistoryGridBuilt);
        EXPECT_EQ(readGbkLines(userHistoryTextPath(g.CurrentUser)),
                  (QStringList{"2010001 777", "2010002 001", "2010003 987"}));
        EXPECT_EQ(g.dbFilnum->scalar("SELECT COUNT(*) FROM fig").toInt(), 3);
    }
    setWorkAreaOverride(std::nullopt);
}

}  // namespace

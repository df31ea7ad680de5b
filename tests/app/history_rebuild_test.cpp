// A damaged or lost history database rebuilt at entry from the newest copy of the user's draws
// that survives it, after each order of events that leaves one copy behind another.
#include "history_rebuild_fixture.h"
#include "storage/file_hooks.h"
#include "storage/gbk_text.h"
#include "storage/program_folder_setup.h"

namespace rebuild_tests {
namespace {

// Each row: what happened after the base history (a whole read, then one draw entered, so the
// text, the filter copy and the history agree), the draws the entry must find after the
// history database was damaged, where the notice says they came from, and the history text
// after the entry. A staged text that was the source is moved into the text's place by the
// rebuild, not rewritten nor left for the window's load.
TEST_F(HistoryRebuild, TakesTheNewestSurvivingCopyAndOverwritesNoNewerOne) {
    using Events = std::function<void(HistoryRebuild&)>;
    const QStringList enteredLast = base + QStringList{"2004005 345"};
    const QStringList digitEdited = first + QStringList{"2004004 912"};
    const QStringList issueEdited{"2004001 123", "2004010 456", "2004011 789", "2004012 012"};
    // The draw entered last written by hand without its issue: the same draws, other lines.
    const QStringList stagedByHand = base + QStringList{"345"};
    const struct {
        const char* label;
        Events events;
        QStringList draws;
        QString source;
        QStringList textAfter;
        const char* unnamed = nullptr;  // a copy the notice must not name: it holds no loss
    } rows[] = {
        {"text behind a whole read", [&](HistoryRebuild& t) { t.read(ReadKind::Whole, other); },
         other, "已从读取历史时读入的文本", base},
        {"text written by an append read",
         [](HistoryRebuild& t) { t.read(ReadKind::Append, {"2004005 555"}); },
         base + QStringList{"2004005 555"}, "筛选数据库", base + QStringList{"2004005 555"}},
        {"text behind a clear", [](HistoryRebuild& t) { t.clear(); }, {}, "筛选数据库", base},
        // The draws the clear replaced are no loss: the read's file that held them is not named.
        {"a clear and one entry",
         [](HistoryRebuild& t) {
             t.clear();
             t.enterDraw("222");
         },
         {"0000001 222"},
         "筛选数据库",
         {"0000001 222"},
         "读取历史时读入的文本"},
        {"filter copy behind a refused copy write",
         [](HistoryRebuild& t) {
             refuseCopyWrites();
             t.enterDraw("345");
         },
         enteredLast, "历史号码文本", enteredLast},
        {"staged text ahead of both",
         [](HistoryRebuild& t) {
             refuseCopyWrites();
             t.refuseTextPlacing();
             t.enterDraw("345");
         },
         enteredLast, "未及放置的历史号码文本", enteredLast},
        {"staged text behind a later whole read",
         [&](HistoryRebuild& t) {
             t.refuseTextPlacing();
             t.enterDraw("345");
             setSaveFaultHook(nullptr);
             t.read(ReadKind::Whole, other);
         },
         other, "已从读取历史时读入的文本", base},
        // The filter copy that showed the read committed is lost with the history before any
        // restart confirmed it: the read cannot be told from one that never committed, so the
        // text is taken and the read's file named.
        {"filter database damaged too, before a restart",
         [](HistoryRebuild& t) {
             t.read(ReadKind::Whole, t.other);
             t.damage(t.userFile("filnum.mdb"));
         },
         base, "历史号码文本", base},
        {"filter database damaged too, after a restart",
         [](HistoryRebuild& t) {
             t.read(ReadKind::Whole, t.other);
             t.leave();
             ASSERT_TRUE(t.enter());
             t.damage(t.userFile("filnum.mdb"));
         },
         other, "已从读取历史时读入的文本", base},
        // Each change that goes past the filter copy writes a text that carries its number.
        {"copy write refused after deleting the last draw",
         [](HistoryRebuild& t) {
             refuseCopyWrites();
             t.deleteLast();
         },
         first, "历史号码文本", first},
        {"copy write refused after a digit edit",
         [](HistoryRebuild& t) {
             refuseCopyWrites();
             t.editGrid(4, kFirstDigitColumn, 9);
         },
         digitEdited, "历史号码文本", digitEdited},
        {"copy write refused after an issue edit",
         [](HistoryRebuild& t) {
             refuseCopyWrites();
             t.editGrid(2, kIssueColumn, 2004010);
         },
         issueEdited, "历史号码文本", issueEdited},
        {"copy write refused after an online update",
         [](HistoryRebuild& t) {
             refuseCopyWrites();
             t.update(t.other);
         },
         other, "历史号码文本", other},
        // The text in place is known by the number it was staged under after a later change
        // staged its own text, which was then lost.
        {"text in place ahead of the copy, the later staged text lost",
         [](HistoryRebuild& t) {
             refuseCopyWrites();
             t.enterDraw("345");
             t.refuseTextPlacing();
             t.enterDraw("678");
             QFile::remove(t.staged());
         },
         enteredLast, "历史号码文本", enteredLast},
        {"text with draws beside an empty copy of the same number",
         [](HistoryRebuild& t) { t.emptyCopyKeepingItsNumber(); }, base, "历史号码文本", base},
        // A staged text the settings do not know ranks with the text it was to replace.
        {"staged text whose record was lost, beside a copy as old as the text",
         [](HistoryRebuild& t) {
             refuseCopyWrites();
             t.losingTextRecord([&t] {
                 t.refuseTextPlacing();
                 t.enterDraw("345");
             });
         },
         enteredLast, "未及放置的历史号码文本", enteredLast},
        {"staged text edited by hand, beside a copy as old as the text",
         [&](HistoryRebuild& t) {
             refuseCopyWrites();
             t.refuseTextPlacing();
             t.enterDraw("345");
             ASSERT_TRUE(writeGbkLines(t.staged(), stagedByHand));
         },
         enteredLast, "未及放置的历史号码文本", stagedByHand},
        // Its draws are all in the newer copy: nothing is lost when it goes.
        {"staged text whose record was lost, behind a newer copy",
         [](HistoryRebuild& t) {
             t.losingTextRecord([&t] {
                 t.refuseTextPlacing();
                 t.enterDraw("345");
             });
         },
         enteredLast, "筛选数据库", base},
        {"a whole read whose copy write was refused",
         [](HistoryRebuild& t) {
             refuseCopyWrites();
             t.read(ReadKind::Whole, t.other);
         },
         other, "已从读取历史时读入的文本", base},
        {"nothing survives",
         [](HistoryRebuild& t) {
             t.damage(t.userFile("filnum.mdb"));
             QFile::remove(t.text());
             QFile::remove(t.readFile());
         },
         {},
         "没有找到可读回的历史号码",
         {"(no file)"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        startFromBase();
        ASSERT_EQ(linesOf(text()), base);
        row.events(*this);
        damage(historyFile());
        const std::optional<ino_t> stagedFile = inode(staged());

        ASSERT_TRUE(enter()) << lastTold().toStdString();
        EXPECT_EQ(heldDraws(), row.draws);
        EXPECT_EQ(g.dbHistory->scalar("SELECT count(*) FROM fig").toInt(), row.draws.size());
        EXPECT_EQ(g.dbFilnum->scalar("SELECT count(*) FROM fig").toInt(), row.draws.size());
        // The history's notice comes last, after any of a damaged filter database.
        ASSERT_FALSE(ui.messages.empty());
        const QString told = lastTold();
        EXPECT_TRUE(told.contains("并以重建的历史数据库替换")) << told.toStdString();
        EXPECT_TRUE(readBackFrom(told).contains(row.source)) << told.toStdString();
        // An emptied history is told as empty, never as "0 draws read back".
        EXPECT_TRUE(row.draws.isEmpty()
                        ? told.contains("现在也是空的") || told.contains("没有找到")
                        : told.contains(QStringLiteral("读回 %1 期历史号码").arg(row.draws.size())))
            << told.toStdString();
        EXPECT_EQ(linesOf(text()), row.textAfter);
        EXPECT_FALSE(QFileInfo::exists(staged()));
        if (row.source == QStringLiteral("未及放置的历史号码文本")) {
            EXPECT_TRUE(told.contains(QStringLiteral("这个文本已放到历史号码文本 %1 的位置。")
                                          .arg(QDir::toNativeSeparators(text()))))
                << told.toStdString();
            EXPECT_TRUE(stagedFile && inode(text()) == stagedFile)
                << "the staged text was not moved into the text's place";
        }
        // Every copy passed over is an earlier state of the draws read back: none is kept.
        EXPECT_TRUE(keptTexts().isEmpty()) << told.toStdString();
        if (row.unnamed) {
            EXPECT_FALSE(told.contains(row.unnamed)) << told.toStdString();
        }
        EXPECT_EQ(boxBreaches().join('\n').toStdString(), "");

        // The next start finds everything in line and says nothing.
        ASSERT_TRUE(enter()) << lastTold().toStdString();
        EXPECT_TRUE(ui.messages.empty()) << lastTold().toStdString();
        EXPECT_EQ(heldDraws(), row.draws);
        EXPECT_EQ(linesOf(text()), row.textAfter);
        TearDown();
    }
}

// Draws typed into an empty history carry the issues 1, 2, ...: the draws read back from the
// filter copy keep them, and the history text, which holds the same, is not called older.
TEST_F(HistoryRebuild, DrawsTypedIntoAnEmptyHistoryComeBackAsTheyWere) {
    for (const char* digits : {"123", "456", "789"}) enterDraw(digits);
    const QStringList typed = heldDraws();
    ASSERT_EQ(linesOf(text()), typed);
    damage(historyFile());
    ASSERT_TRUE(enter()) << lastTold().toStdString();
    EXPECT_EQ(heldDraws(), typed);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_TRUE(ui.messages[0].text.contains("筛选数据库")) << lastTold().toStdString();
    EXPECT_FALSE(ui.messages[0].text.contains("较早")) << lastTold().toStdString();
}

// Lines of the text that are no draws are counted in the notice.
TEST_F(HistoryRebuild, SaysHowManyLinesOfTheTextWereNotRead) {
    read(ReadKind::Whole, first);
    enterDraw("012");
    damage(userFile("filnum.mdb"));
    ASSERT_TRUE(QFile::remove(readFile()));  // the text is the one copy left
    ASSERT_TRUE(writeGbkLines(text(), {"2004001 123", "第二行", "2004002 4x6", "", "2004004 012"}));
    damage(historyFile());
    ASSERT_TRUE(enter()) << lastTold().toStdString();
    EXPECT_EQ(heldDraws(), QStringList({"2004001 123", "2004004 012"}));
    ASSERT_EQ(ui.messages.size(), 2u);  // the filter database, then the history
    EXPECT_TRUE(ui.messages[1].text.contains("其中有 2 行不是历史号码，没有读入。"))
        << ui.messages[1].text.toStdString();
}

// A history database found missing where the user's folder held one is a lost one: it is
// rebuilt from the newest copy that survives, and the user is told. Nothing moves aside.
TEST_F(HistoryRebuild, AMissingHistoryIsRebuiltFromTheNewestCopy) {
    const QStringList enteredLast = base + QStringList{"2004005 345"};
    const struct {
        const char* label;
        std::function<void(HistoryRebuild&)> events;
        QStringList draws;
        QString source;
    } rows[] = {
        {"the filter copy", [](HistoryRebuild&) {}, base, "筛选数据库"},
        {"the text ahead of a refused copy write",
         [](HistoryRebuild& t) {
             refuseCopyWrites();
             t.enterDraw("345");
         },
         enteredLast, "历史号码文本"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        startFromBase();
        row.events(*this);
        leave();
        ASSERT_TRUE(QFile::remove(historyFile()));

        // The program ends while the box is up: the next entry tells it again, once.
        ui.messageAnswers = {MsgResult::Unanswered};
        ASSERT_TRUE(enter()) << lastTold().toStdString();
        EXPECT_EQ(heldDraws(), row.draws);
        EXPECT_EQ(g.dbFilnum->scalar("SELECT count(*) FROM fig").toInt(), row.draws.size());
        ASSERT_EQ(ui.messages.size(), 1u);
        const QString told = lastTold();
        EXPECT_TRUE(told.contains("不见了，已重建")) << told.toStdString();
        EXPECT_TRUE(told.contains(row.source)) << told.toStdString();
        EXPECT_TRUE(QDir(userFile("")).entryList({"*.bak", "*.fresh", "*.making"}).isEmpty());

        ASSERT_TRUE(enter()) << lastTold().toStdString();
        EXPECT_EQ(lastTold().toStdString(), told.toStdString());
        ASSERT_TRUE(enter()) << lastTold().toStdString();
        EXPECT_TRUE(ui.messages.empty()) << lastTold().toStdString();
        EXPECT_EQ(heldDraws(), row.draws);
        TearDown();
    }
}

// A staged text ahead of both other copies rebuilds a lost history; the player saves the history
// text, with a draw added by hand, after the rebuild read it and before the staged text takes its
// place (here as the rebuilt history is put in place). The draw added stays, in the history text
// or in a file a box names, and every draw of the staged text is in the history.
TEST_F(HistoryRebuild, ATextSavedWhileTheRebuildSettlesKeepsItsDraws) {
    const QStringList enteredLast = base + QStringList{"2004005 345"};
    const QStringList handAdded = base + QStringList{"2099001 555"};
    for (const bool lost : {false, true}) {
        SCOPED_TRACE(lost ? "history lost" : "history damaged");
        startFromBase();
        refuseCopyWrites();
        refuseTextPlacing();
        enterDraw("345");
        ASSERT_EQ(linesOf(staged()), enteredLast);
        ASSERT_EQ(linesOf(text()), base);
        if (lost) {
            leave();
            ASSERT_TRUE(QFile::remove(historyFile()));
        } else {
            damage(historyFile());
        }
        const QString history = QFileInfo(historyFile()).absoluteFilePath();
        bool saved = false;
        setFileEventWatcher([&](FileEvent event, const QString& path) {
            if (saved || event != FileEvent::Renamed ||
                QFileInfo(path).absoluteFilePath() != history)
                return;
            saved = true;
            ASSERT_TRUE(writeGbkLines(text(), handAdded));
        });
        const bool entered = enter();
        setFileEventWatcher(nullptr);
        ASSERT_TRUE(entered) << lastTold().toStdString();
        ASSERT_TRUE(saved) << "the rebuilt history was never put in place";

        EXPECT_EQ(heldDraws(), enteredLast);
        const QStringList missing = lostOf({"2099001 555"}, allTold());
        EXPECT_TRUE(missing.isEmpty() || linesOf(text()).contains("2099001 555"))
            << "the draw added by hand is gone; told: " << allTold().toStdString();
        EXPECT_FALSE(QFileInfo::exists(staged()));
        TearDown();
    }
}

// On a disk too full for the rebuilt history, the damaged file stays where it was, the user is
// told the disk is full, and with room again the next entry rebuilds every draw.
TEST(HistoryRebuildOnFullDisk, MovesNothingUntilTheRebuiltHistoryIsWhole) {
    SmallDisk disk(64 << 20);
    ASSERT_TRUE(disk.unavailable().isEmpty()) << disk.unavailable().toStdString();
    ScriptedUi ui;
    setProgramFolders(disk.path() + "/prog", disk.path() + "/conf");
    prepareProgramFolder();
    resetProgramState();
    fillUserFolder(programDir(), kUser);
    const auto enter = [&] {
        resetProgramState();
        g.CurrentUser = kUser;
        g.UserDbRelPath = "/" + kUser + "/" + kUser + ".mdb";
        ui.messages.clear();
        return InitializeUserDatabases();
    };
    ASSERT_EQ(enter(), InitOutcome::Ready);
    const QString chosen = disk.path() + "/h.txt";
    ASSERT_TRUE(QFile::copy(QStringLiteral(LOTTO3D_FIXTURES "/history-4096.txt"), chosen));
    ASSERT_TRUE(readHistoryText(ReadKind::Whole, chosen, *g.dbHistory, g.dbFilnum.get()));
    ASSERT_EQ(g.DrawCount, 4096);
    resetProgramState();

    const QString history = programDir() + "/" + kUser + "/" + kUser + ".mdb";
    QFile file(history);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    const QByteArray damaged(int(file.size()), 'x');
    file.write(damaged);
    file.close();
    for (const QString& side : kDatabaseSideFiles) QFile::remove(history + side);
    // Room for neither the template's copy nor the draws: the reason names the user's file,
    // never the scratch file beside it.
    for (const qint64 left : {200 << 10, 40 << 10}) {
        SCOPED_TRACE(left);
        ASSERT_TRUE(disk.fill(left)) << disk.freeBytes();
        EXPECT_EQ(enter(), InitOutcome::EndProcess);
        ASSERT_FALSE(ui.messages.empty());
        const QString told = ui.messages.back().text;
        EXPECT_TRUE(told.contains("磁盘已满")) << told.toStdString();
        EXPECT_TRUE(told.contains("文件保持原样")) << told.toStdString();
        EXPECT_FALSE(told.contains("删除")) << told.toStdString();
        EXPECT_TRUE(told.contains(QDir::toNativeSeparators(history))) << told.toStdString();
        EXPECT_FALSE(told.contains(".fresh") || told.contains(".making")) << told.toStdString();
        QFile kept(history);
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), damaged);
        kept.close();
        EXPECT_EQ(QDir(programDir() + "/" + kUser).entryList({kUser + ".mdb*"}),
                  QStringList{kUser + ".mdb"});
        resetProgramState();
        disk.makeRoom();
    }

    disk.makeRoom();
    ASSERT_EQ(enter(), InitOutcome::Ready) << ui.messages.back().text.toStdString();
    EXPECT_EQ(g.DrawCount, 4096);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_TRUE(ui.messages[0].text.contains("读回 4096 期历史号码"))
        << ui.messages[0].text.toStdString();
    resetProgramState();
}

}  // namespace
}  // namespace rebuild_tests

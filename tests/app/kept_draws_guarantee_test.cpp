// Whichever copy a rebuild takes and whatever a change overwrites, every draw the user had is in
// the history or in a file a notice named, and ordinary use keeps nothing and says nothing more.
#include "history_rebuild_fixture.h"
#include "storage/all_or_nothing.h"
#include "storage/file_hooks.h"
#include "storage/gbk_text.h"

namespace rebuild_tests {
namespace {

// 100 draws after every draw of the fixtures, as a player adds them by hand.
QStringList hundredNewerDraws() {
    QStringList newer;
    for (int n = 1; n <= 100; ++n) newer << historyTextLine(2050000 + n, {n % 10, n / 10 % 10, 7});
    return newer;
}

// The way back the boxes shown (`told`) give for the kept file's draws the history lacks (`lacking`),
// followed as written: an append read of it; or its lines copied by issue into the text the box
// names (the kept file's digits taken where an issue has two sets, as after checking), as many
// lines deleted at the top as it says, and that text read whole. Every draw of `lacking` is then
// held, and every one the history held (`before`, or the file a read took) but those deleted at
// the top and the other digits of a clashing issue.
void expectTheWayBackBringsBack(const QString& told, const QString& historyText,
                                const QString& kept, const QStringList& lacking,
                                const QStringList& before) {
    static const QRegularExpression deleteTop(QStringLiteral("再删去最上面的 (\\d+) 行"));
    static const QRegularExpression readText(
        QStringLiteral("在这次读取之后把这个文本中这 \\d+ 期的行复制到读入的文本 (.+?) 中："));
    int deleted = 0;
    if (told.contains("“追加读取历史号码文本”读取这个文本")) {
        ASSERT_TRUE(readHistoryText(ReadKind::Append, kept, *g.dbHistory, g.dbFilnum.get()));
    } else {
        const QRegularExpressionMatch read = readText.match(told);
        ASSERT_TRUE(read.hasMatch() || told.contains("的行复制到历史号码文本中：用“历史管理”中的"
                                                     "“选择修改历史号码文本”打开历史号码文本"))
            << told.toStdString();
        const QString text = read.hasMatch() ? read.captured(1) : historyText;
        std::map<QString, QString> byIssue;
        for (const QString& line : linesOf(text)) byIssue[line.left(7)] = line;
        for (const QString& line : lacking) byIssue[line.left(7)] = line;
        QStringList edited;
        for (const auto& [issue, line] : byIssue) edited << line;
        if (const auto match = deleteTop.match(told); match.hasMatch())
            deleted = match.captured(1).toInt();
        ASSERT_TRUE(writeGbkLines(text, edited.mid(deleted)));
        ASSERT_TRUE(readHistoryText(ReadKind::Whole, text, *g.dbHistory, g.dbFilnum.get()));
    }
    const QStringList after = heldDraws();
    for (const QString& line : lacking) EXPECT_TRUE(after.contains(line)) << line.toStdString();
    for (const QString& line : before.mid(deleted)) {
        const bool otherDigitsBack = std::ranges::any_of(
            lacking, [&line](const QString& back) { return back.left(7) == line.left(7); });
        EXPECT_TRUE(after.contains(line) || otherDigitsBack) << line.toStdString();
    }
}

// Each row: an order of events after the base history (a whole read, then one draw entered)
// that ends with the history lost, and the draws the user had then. Whichever copy the entry
// takes, one more change later every one of those draws is in the history or in a file the
// user was told of.
TEST_F(HistoryRebuild, NoDrawIsLostWhicheverCopyIsTaken) {
    using Events = std::function<void(HistoryRebuild&)>;
    const QStringList typed = base + QStringList{"2004005 555"};
    const QStringList edited = typed + QStringList{"2015064 999"};
    const QStringList appended = base + QStringList{"2004005 555", "2004006 666"};
    const auto removeHistory = [](HistoryRebuild& t) {
        t.leave();
        ASSERT_TRUE(QFile::remove(t.historyFile()));
    };
    // The same after the program ended once: the read is confirmed before the damage.
    const auto afterARestart = [](Events events) {
        return [events](HistoryRebuild& t) {
            t.leave();
            ASSERT_TRUE(t.enter());
            events(t);
        };
    };
    const Events handAdded = [&](HistoryRebuild& t) {
        t.enterDraw("555");
        ASSERT_TRUE(writeGbkLines(t.text(), edited));
        t.damage(t.userFile("filnum.mdb"));
        t.damage(t.historyFile());
    };
    // The same where the player keeps the text in a folder of its own and links it in.
    const Events linkedHandAdded = [&](HistoryRebuild& t) {
        const QString file = dir.filePath("同步/我的 3D号码.TXT");
        ASSERT_TRUE(QDir(dir.filePath("同步")).removeRecursively());
        ASSERT_TRUE(QDir().mkpath(QFileInfo(file).path()));
        ASSERT_TRUE(QFile::rename(t.text(), file));
        ASSERT_TRUE(QFile::link(file, t.text()));
        handAdded(t);
    };
    const struct {
        const char* label;
        Events events;
        QStringList had;
        QStringList entered;          // the draws the entry shows
        const char* clash = nullptr;  // the issue given two digit sets, as a notice names it
    } rows[] = {
        {"missing history beside a damaged filter database",
         [&](HistoryRebuild& t) {
             t.damage(t.userFile("filnum.mdb"));
             removeHistory(t);
         },
         base, base},
        {"missing history beside a missing filter database",
         [&](HistoryRebuild& t) {
             removeHistory(t);
             ASSERT_TRUE(QFile::remove(t.userFile("filnum.mdb")));
         },
         base, base},
        {"user folder removed whole",
         [](HistoryRebuild& t) {
             t.leave();
             ASSERT_TRUE(QDir(t.userFile("")).removeRecursively());
         },
         base, base},
        {"a draw added to the text by hand", handAdded, edited, edited},
        {"a draw added to the text by hand after a restart", afterARestart(handAdded), edited,
         edited},
        {"a draw added by hand to a linked text", linkedHandAdded, edited, edited},
        // The filter copy, passed over, holds the digits the text's edit replaced.
        {"a digit of the text edited by hand",
         [&](HistoryRebuild& t) {
             ASSERT_TRUE(writeGbkLines(t.text(), t.first + QStringList{"2004004 912"}));
             t.damage(t.historyFile());
         },
         base + QStringList{"2004004 912"}, first + QStringList{"2004004 912"},
         "第 2004004 期现在的历史号码为 912"},
        {"lines of the text made unreadable",
         [&](HistoryRebuild& t) {
             t.enterDraw("555");
             QStringList mangled = typed;
             for (const int line : {0, 2})
                 mangled[line].replace(QLatin1Char('0'), QLatin1Char('o'));
             ASSERT_TRUE(writeGbkLines(t.text(), mangled));
             t.damage(t.userFile("filnum.mdb"));
             t.damage(t.historyFile());
         },
         typed,
         {"2004002 456", "2004004 012", "2004005 555"}},
        {"an append read whose copy write was refused",
         [](HistoryRebuild& t) {
             refuseCopyWrites();
             t.read(ReadKind::Append, {"2004005 555", "2004006 666"});
             t.damage(t.historyFile());
         },
         appended, appended},
        {"a whole read ended before its commit",
         [](HistoryRebuild& t) {
             t.leave();
             const FileSnapshot beforeRead(t.userDatabaseFiles());
             ASSERT_TRUE(t.enter());
             // The read's process ends after its record and before its commit reaches the disk.
             const QString record = textRecordFile(kUser);
             auto saves = std::make_shared<int>(0);
             setSaveFaultHook([record, saves](const QString& path, SaveStep step) {
                 return step == SaveStep::Write && path == record && ++*saves > 1;
             });
             t.read(ReadKind::Whole, t.other);
             t.leave();
             ASSERT_TRUE(beforeRead.restore());
             t.damage(t.historyFile());
         },
         base, base},
        {"a whole read from a folder that takes no rename",
         [](HistoryRebuild& t) {
             refuseCopyWrites();
             setSaveFaultHook([](const QString& path, SaveStep step) {
                 return step == SaveStep::Rename && path.contains("/reads/") &&
                        path.endsWith(historyTextName(kUser));
             });
             t.read(ReadKind::Whole, t.other);
             t.damage(t.historyFile());
         },
         other, other},
        {"files of the previous version damaged at the first entry",
         [](HistoryRebuild& t) {
             t.makePreviousVersionFiles();
             t.damage(t.historyFile());
         },
         base, first},  // the stale copy is taken; the complete text is kept
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        startFromBase();
        row.events(*this);

        ASSERT_TRUE(enter()) << lastTold().toStdString();
        EXPECT_FALSE(ui.messages.empty()) << "the loss was not told";
        EXPECT_EQ(heldDraws(), row.entered) << allTold().toStdString();
        // Where the history lacks draws the user had, the notice's advice followed once brings
        // every one of them back; an issue given two digit sets is named instead.
        bool followed = false;
        if (row.clash) {
            // The command to check with, and the rename question it may ask first.
            EXPECT_TRUE(allTold().contains(row.clash)) << allTold().toStdString();
            EXPECT_TRUE(
                allTold().contains("请核对后再决定：如该文本中的号码是对的，可用“读取历史”"))
                << allTold().toStdString();
        } else if (!lostOf(row.had, QString()).isEmpty()) {
            const QString advised = advisedFile();
            ASSERT_FALSE(advised.isEmpty()) << allTold().toStdString();
            readAsAdvised(advised);
            EXPECT_EQ(lostOf(row.had, QString()), QStringList()) << allTold().toStdString();
            followed = true;
        }
        const size_t toldBefore = ui.messages.size();
        const QStringList keptBefore = keptAnywhere();
        enterDraw("777");
        const QString told = allTold();
        EXPECT_EQ(lostOf(row.had, told), QStringList()) << told.toStdString();
        // The advice followed once leaves nothing more to keep or tell.
        if (followed) {
            EXPECT_EQ(ui.messages.size(), toldBefore) << told.toStdString();
            EXPECT_EQ(keptAnywhere(), keptBefore);
        }
        EXPECT_EQ(boxBreaches().join('\n').toStdString(), "");
        TearDown();
    }
}

// The commands' own questions aside, ordinary use says nothing more and keeps no file: every
// file a change overwrites is an earlier state of the history.
TEST_F(HistoryRebuild, OrdinaryUseKeepsNothingAndSaysNothingMore) {
    read(ReadKind::Whole, first);
    enterDraw("012");
    read(ReadKind::Append, {"2004005 555"});
    enterDraw("345");
    deleteLast();
    editGrid(2, kFirstDigitColumn, 9);
    update(other);
    enterDraw("111");
    clear();
    enterDraw("222");
    read(ReadKind::Whole, base);
    enterDraw("333");
    ASSERT_TRUE(enter()) << lastTold().toStdString();
    enterDraw("444");
    EXPECT_FALSE(allTold().contains("另存为")) << allTold().toStdString();
    QDirIterator files(dir.path(), {"*保留*"}, QDir::Files, QDirIterator::Subdirectories);
    EXPECT_FALSE(files.hasNext()) << files.next().toStdString();
}

// A user the program deleted leaves its history text behind, but not the record that vouches
// for it: a new user of the same name starts empty without a word, with its history made anew
// or missing alike. The old text is kept under a dated name, not overwritten, at the new user's
// first change, and no later rebuild brings the old draws back.
TEST_F(HistoryRebuild, AUserCreatedAgainNeverGetsTheDeletedUsersDraws) {
    read(ReadKind::Whole, first);
    enterDraw("012");
    for (const bool historyCopied : {true, false}) {
        SCOPED_TRACE(historyCopied ? "created again" : "created again, its history lost");
        leave();
        UserList users{{kUser}, {QString()}};
        ui.messageAnswers.push_back(MsgResult::Ok);
        ASSERT_TRUE(deleteUser(ui, settings(), programDir(), users, 0, [] { return true; }));
        fillUserFolder(programDir(), kUser);
        if (!historyCopied) {
            ASSERT_TRUE(QFile::remove(historyFile()));
        }
        ASSERT_EQ(linesOf(text()), base);

        ASSERT_TRUE(enter()) << lastTold().toStdString();
        EXPECT_TRUE(ui.messages.empty()) << lastTold().toStdString();
        EXPECT_EQ(g.DrawCount, 0);
    }
    enterDraw("777");
    ASSERT_EQ(keptTexts().size(), 1);
    // The old draws with the new user's, to be read back together in one go if need be.
    EXPECT_EQ(linesOf(programPath(kDigitHistoryFolder) + "/" + keptTexts()[0]),
              QStringList{"0000001 777"} + base);
    EXPECT_TRUE(lastTold().contains(keptTexts()[0])) << lastTold().toStdString();
    read(ReadKind::Whole, other);
    damage(historyFile());
    ASSERT_TRUE(enter()) << lastTold().toStdString();
    EXPECT_EQ(heldDraws(), other);
}

// Files of the previous version carry no change numbers, and its filter copy may be a draw
// behind (it allowed a refused copy update). The first entry numbers the history and copies
// the filter copy afresh, so the next draw typed reaches a whole copy, and a damage then brings
// every draw back without calling the complete text older.
TEST_F(HistoryRebuild, FilesOfThePreviousVersionAreBroughtInLine) {
    read(ReadKind::Whole, first);
    enterDraw("012");
    makePreviousVersionFiles();

    ASSERT_TRUE(enter()) << lastTold().toStdString();
    EXPECT_EQ(g.dbFilnum->scalar("SELECT count(*) FROM fig").toInt(), 4);
    enterDraw("555");
    const QStringList all = base + QStringList{"2004005 555"};
    QStringList copied;
    QSqlQuery rows = g.dbFilnum->exec("SELECT fig0, fig1, fig2, fig3 FROM fig ORDER BY idx");
    while (rows.next())
        copied << historyTextLine(
            rows.value(0).toInt(),
            {rows.value(1).toInt(), rows.value(2).toInt(), rows.value(3).toInt()});
    EXPECT_EQ(copied, all);

    damage(historyFile());
    ASSERT_TRUE(enter()) << lastTold().toStdString();
    EXPECT_EQ(heldDraws(), all);
    EXPECT_FALSE(lastTold().contains("较早")) << lastTold().toStdString();
}

// The user's own history text, edited by hand and read whole as "编辑历史" advises: what the
// read could not take (a line that is no draw, draws past the limit) is kept at the next change,
// which overwrites that text, and named.
TEST_F(HistoryRebuild, AReadOfTheUsersOwnTextVouchesOnlyForWhatItTook) {
    QStringList pastTheLimit = linesOf(QStringLiteral(LOTTO3D_FIXTURES "/history-4096.txt"));
    pastTheLimit = pastTheLimit.mid(0, 4094);
    for (int n = 1; n <= 4; ++n) pastTheLimit << QStringLiteral("201600%1 %1%1%1").arg(n);
    const struct {
        const char* label;
        QStringList text;
        std::function<void(HistoryRebuild&)> change;
    } rows[] = {
        {"a draw and a line that is no draw added",
         base + QStringList{"2004005 555", "2004006 6x6"},
         [](HistoryRebuild& t) { t.enterDraw("777"); }},
        {"draws past the limit", pastTheLimit, [](HistoryRebuild& t) { t.deleteLast(); }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        startFromBase();
        ASSERT_TRUE(writeGbkLines(text(), row.text));
        readOwnText();
        row.change(*this);
        const QString told = allTold();
        EXPECT_EQ(lostOf(row.text, told), QStringList()) << told.toStdString();
        EXPECT_EQ(keptTexts().size(), 1) << told.toStdString();
        // No read takes draws past the limit: which stay out is said instead of a read advised.
        if (row.text.size() > kMaxDraws) {
            EXPECT_TRUE(told.contains("其后的 2 期（第 2016003 期至第 2016004 期）不会读入"))
                << told.toStdString();
            EXPECT_TRUE(advisedFile().isEmpty()) << told.toStdString();
        }
        TearDown();
    }
}

// A filter copy holding draws the history lacks, whose rewrite the disk keeps refusing, is kept
// once, and told once, however many changes and starts meet it, as a keep, not an error.
TEST_F(HistoryRebuild, AFilterCopyThatCannotFollowIsKeptOnce) {
    read(ReadKind::Whole, first);
    enterDraw("012");
    leave();
    {
        const DbPtr copy = Database::open(userFile("filnum.mdb"));
        copy->exec("INSERT INTO fig (idx, fig0, fig1, fig2, fig3) VALUES (5, 2004005, 5, 5, 5)");
        copy->exec("INSERT INTO DrawsChange (Number) VALUES (999)");
        copy->exec(
            "CREATE TRIGGER refused BEFORE INSERT ON DrawsChange "
            "BEGIN SELECT RAISE(ABORT, 'disk refused'); END");
    }
    QStringList boxes;
    for (int start = 0; start < 2; ++start) {
        ASSERT_TRUE(enter()) << lastTold().toStdString();
        for (const char* digits : {"111", "222", "333"}) enterDraw(digits);
        for (const auto& message : ui.messages) {
            boxes << message.text;
            // Nothing is damaged: a notice of the copy kept carries no error title.
            if (message.text.contains(" 保留 ")) {
                EXPECT_NE(message.title, "数据库错误") << message.text.toStdString();
            }
        }
    }
    const QString told = boxes.join('\n');
    const QStringList kept = QDir(userFile("")).entryList({kUser + " 保留 *.TXT"}, QDir::Files);
    ASSERT_EQ(kept.size(), 1) << told.toStdString();
    EXPECT_EQ(boxes.filter(kept[0]).size(), 1) << told.toStdString();
    EXPECT_EQ(lostOf(base + QStringList{"2004005 555"}, told), QStringList()) << told.toStdString();
}

// Where the history's draws and a kept copy's cannot stand in one text, no notice advises a read
// that would replace draws the history holds. Whatever advice a notice gives, followed once, and
// one more change after it, leave every draw the user had in the history or in a file named.
TEST_F(HistoryRebuild, FollowingTheAdviceNeverCostsADraw) {
    const QStringList history = fixtureLines().mid(0, 4001);
    QStringList more;
    for (int n = 1; n <= 100; ++n) more << historyTextLine(2050000 + n, {n % 10, (n / 10) % 10, 7});
    const struct {
        const char* label;
        std::function<void(HistoryRebuild&)> events;
    } rows[] = {
        {"a filter copy holding 100 draws more",
         [&](HistoryRebuild& t) {
             t.leave();
             {
                 const DbPtr copy = Database::open(t.userFile("filnum.mdb"));
                 copy->exec("DELETE FROM fig WHERE idx > 3901");
                 for (int n = 0; n < more.size(); ++n) {
                     const NewDraw draw = parseWholeHistory({more[n]}).draws[0];
                     copy->exec(
                         "INSERT INTO fig (idx, fig0, fig1, fig2, fig3) VALUES (?, ?, ?, ?, ?)",
                         {3902 + n, draw.issue, draw.digits[0], draw.digits[1], draw.digits[2]});
                 }
                 copy->exec("INSERT INTO DrawsChange (Number) VALUES (999)");
             }
             ASSERT_TRUE(t.enter()) << t.lastTold().toStdString();
         }},
        {"a backup of the chosen file holding 100 draws more",
         [&](HistoryRebuild&) {
             const QString folder = dir.filePath("backup");
             ASSERT_TRUE(QDir().mkpath(folder));
             ASSERT_TRUE(
                 writeGbkLines(folder + "/h.txt", heldDraws() + QStringList{"2050999 999"}));
             ASSERT_TRUE(writeGbkLines(backupCopyPath(folder + "/h.txt", kUser), more));
             ASSERT_TRUE(readHistoryText(ReadKind::Whole, folder + "/h.txt", *g.dbHistory,
                                         g.dbFilnum.get()));
         }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        SetUp();
        read(ReadKind::Whole, history);
        enterDraw("012");
        const QStringList had = heldDraws() + more;
        row.events(*this);
        EXPECT_TRUE(allTold().contains("不能同时读回")) << allTold().toStdString();
        // The history's own draws, not those of a file beside it; the draws it lacks by issue.
        EXPECT_TRUE(
            allTold().contains(QStringLiteral("现在的 %1 期历史号码").arg(had.size() - 100)))
            << allTold().toStdString();
        EXPECT_TRUE(allTold().contains("这 100 期（第 2050001 期至第 2050100 期）保存在这个文本中"))
            << allTold().toStdString();
        EXPECT_TRUE(advisedFile().isEmpty()) << allTold().toStdString();
        EXPECT_EQ(boxBreaches().join('\n').toStdString(), "");
        if (const QString advised = advisedFile(); !advised.isEmpty()) readAsAdvised(advised);
        enterDraw("777");
        EXPECT_EQ(lostOf(had, allTold()), QStringList()) << allTold().toStdString();
        TearDown();
    }
}

// Where the history and the draws a kept file alone holds pass the 4096-draw limit together,
// the ways the players' page gives, followed as written: "追加读取历史号码文本" of the kept file
// takes what fits, and its box names the file and the issues left out; those lines then go at the
// end of the history text, as many of its oldest lines come out at the top, and the text is read
// whole. The history holds the newest 4096 draws, every kept one among them; the kept file stays
// as it was, no other is made, and the next change says nothing.
TEST_F(HistoryRebuild, TheWayBackWorksAtTheLimit) {
    const QStringList newer = hundredNewerDraws();
    const struct {
        const char* label;
        int read;  // the draws read whole before one is typed
        std::function<void(HistoryRebuild&)> keep;
        int taken, left;  // by the append read of the kept file
    } rows[] = {
        {"4002 draws and 100 kept", 4000,
         [&](HistoryRebuild& t) {
             ASSERT_TRUE(writeGbkLines(t.text(), linesOf(t.text()) + newer));
             t.enterDraw("555");
         },
         94, 6},
        {"4095 draws, the last deleted", 4095,
         [&](HistoryRebuild& t) {
             ASSERT_TRUE(writeGbkLines(t.text(), linesOf(t.text()) + newer));
             t.deleteLast();
         },
         1, 100},
        {"the newest pasted at the top", 4001,
         [&](HistoryRebuild& t) {
             ASSERT_TRUE(writeGbkLines(t.text(), newer + linesOf(t.text())));
             t.enterDraw("555");
         },
         93, 7},
    };
    static const QRegularExpression notRead(
        QStringLiteral("文件中有 (\\d+) 期历史号码（第 (\\d+) 期至第 (\\d+) 期）没有读入"));
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        SetUp();
        read(ReadKind::Whole, fixtureLines().mid(0, row.read));
        enterDraw("012");
        row.keep(*this);
        ASSERT_EQ(keptTexts().size(), 1u) << allTold().toStdString();
        EXPECT_TRUE(allTold().contains("中有 100 期历史号码是现在的历史号码中没有的"))
            << allTold().toStdString();
        const QString kept = programPath(kDigitHistoryFolder) + "/" + keptTexts()[0];
        const QStringList keptLines = linesOf(kept);
        const QStringList kepts = keptAnywhere();

        ui.messages.clear();
        const int before = g.DrawCount;
        ASSERT_TRUE(readHistoryText(ReadKind::Append, kept, *g.dbHistory, g.dbFilnum.get()));
        EXPECT_EQ(g.DrawCount - before, row.taken);
        const QRegularExpressionMatch told = notRead.match(lastTold());
        ASSERT_TRUE(told.hasMatch()) << lastTold().toStdString();
        EXPECT_EQ(told.captured(1).toInt(), row.left);
        EXPECT_TRUE(lastTold().contains("保存在 " + kept + " 中")) << lastTold().toStdString();

        QStringList edited = linesOf(text());
        for (const QString& line : keptLines) {
            const int32_t issue = line.left(7).toInt();
            if (issue >= told.captured(2).toInt() && issue <= told.captured(3).toInt())
                edited << line;
        }
        edited = edited.mid(edited.size() - kMaxDraws);
        ASSERT_TRUE(writeGbkLines(text(), edited));
        readOwnText();
        EXPECT_EQ(heldDraws(), edited);
        for (const QString& line : newer)
            EXPECT_TRUE(heldDraws().contains(line)) << line.toStdString();
        EXPECT_EQ(linesOf(kept), keptLines);
        EXPECT_EQ(keptAnywhere(), kepts);
        EXPECT_EQ(boxBreaches().join('\n').toStdString(), "");
        ui.messages.clear();
        deleteLast();
        EXPECT_EQ(allTold(), "");
        EXPECT_EQ(keptAnywhere(), kepts);
        TearDown();
    }
}

// Where a box advises no whole read of the kept file, the way back it gives, followed as written,
// brings back every draw it names: an append read of the kept file, or the kept file's lines
// copied into the history text by issue (the kept file's digits taken where an issue has two
// sets, as after checking), as many lines deleted at its top as the box says, and that text read
// whole. The history then holds every draw it held before but those deleted at the top and the
// other digits of a clashing issue.
TEST_F(HistoryRebuild, TheWayBackABoxGivesBringsItsDrawsBack) {
    const QStringList newer = hundredNewerDraws();
    // The player's edit of the history text, then a draw typed.
    const auto edited = [](std::function<QStringList(QStringList)> edit) {
        return [edit](HistoryRebuild& t) {
            ASSERT_TRUE(writeGbkLines(t.text(), edit(linesOf(t.text()))));
            t.enterDraw("555");
        };
    };
    const struct {
        const char* label;
        int read;  // the draws read whole before one is typed
        std::function<void(HistoryRebuild&)> events;
        const char* way;  // what the box says of the way back
    } rows[] = {
        {"a line given twice, three draws added at the bottom", 200,
         edited([&](QStringList text) {
             text.insert(5, text[5]);
             return text + newer.mid(0, 3);
         }),
         "请用“历史管理”中的“追加读取历史号码文本”读取这个文本，读回这 3 期。"},
        {"100 draws added past the limit together", 4000,
         edited([&](const QStringList& text) { return text + newer; }),
         "再删去最上面的 6 行（最早的 6 期，每行一期）"},
        {"a draw given other digits, the oldest deleted, one added", 200,
         edited([&](QStringList text) {
             text[10] = text[10].left(8) + "999";
             return text.mid(1) + newer.mid(0, 1);
         }),
         "号码不同的 1 期核对后只留号码对的一行"},
        {"a backup of the file a whole read takes, 100 draws past the limit together", 4000,
         [&](HistoryRebuild&) {
             const QString folder = dir.filePath("backup");
             ASSERT_TRUE(QDir().mkpath(folder));
             ASSERT_TRUE(
                 writeGbkLines(folder + "/h.txt", heldDraws() + QStringList{"2051000 999"}));
             ASSERT_TRUE(writeGbkLines(backupCopyPath(folder + "/h.txt", kUser), newer));
             ASSERT_TRUE(readHistoryText(ReadKind::Whole, folder + "/h.txt", *g.dbHistory,
                                         g.dbFilnum.get()));
         },
         "请在这次读取之后把这个文本中这 100 期的行复制到读入的文本 "},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        SetUp();
        read(ReadKind::Whole, fixtureLines().mid(0, row.read));
        enterDraw("012");
        row.events(*this);
        ASSERT_EQ(keptAnywhere().size(), 1) << allTold().toStdString();
        EXPECT_TRUE(allTold().contains("请不要整体读取这个文本")) << allTold().toStdString();
        EXPECT_TRUE(allTold().contains(row.way)) << allTold().toStdString();
        EXPECT_EQ(boxBreaches().join('\n').toStdString(), "");
        const QString kept = keptAnywhere()[0];
        const QStringList before = heldDraws();
        QStringList lacking;
        for (const QString& line : linesOf(kept))
            if (!before.contains(line) && !lacking.contains(line)) lacking << line;
        ASSERT_NO_FATAL_FAILURE(
            expectTheWayBackBringsBack(allTold(), text(), kept, lacking, before));
        TearDown();
    }
}

// Draws the user took out with a command that asked first are no draws to get back: a copy that
// still holds them counts, and keeps, only the draws the user never removed.
TEST_F(HistoryRebuild, DrawsTheUserRemovedAreNotCountedAsLacking) {
    QStringList pastTheLimit = fixtureLines().mid(0, 4094);
    for (int n = 1; n <= 3; ++n) pastTheLimit << QStringLiteral("201600%1 %1%1%1").arg(n);
    const struct {
        const char* label;
        std::function<void(HistoryRebuild&)> events;
        QStringList lacking;
    } rows[] = {
        {"a clear, then a draw added to the text by hand",
         [this](HistoryRebuild& t) {
             t.clear();
             ASSERT_TRUE(writeGbkLines(t.text(), base + QStringList{"2004005 555"}));
             t.enterDraw("777");
         },
         {"2004005 555"}},
        {"the same after an entry ended between its settings save and its staged text",
         [this](HistoryRebuild& t) {
             t.clear();
             ASSERT_TRUE(settings().setMany(
                 kUser, "HistoryText",
                 {{"StagedChange", QString::number(drawsChangeNumber(*g.dbHistory) + 1)},
                  {"StagedDigest", "0"}}));
             t.leave();
             ASSERT_TRUE(t.enter()) << t.lastTold().toStdString();
             ASSERT_TRUE(writeGbkLines(t.text(), base + QStringList{"2004005 555"}));
             t.enterDraw("777");
         },
         {"2004005 555"}},
        {"the user's own text past the limit read, then its last draw read deleted",
         [&](HistoryRebuild& t) {
             ASSERT_TRUE(writeGbkLines(t.text(), pastTheLimit));
             t.readOwnText();
             t.deleteLast();
         },
         {"2016003 333"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        startFromBase();
        row.events(*this);
        const QString told = allTold();
        EXPECT_TRUE(told.contains(
            QStringLiteral("中有 %1 期历史号码是现在的历史号码中没有的").arg(row.lacking.size())))
            << told.toStdString();
        EXPECT_EQ(lostOf(row.lacking, told), QStringList()) << told.toStdString();
        TearDown();
    }
}

// The advice followed after another change: the whole read of the kept file replaces the draw
// typed in between, which then lives only in the text the rename question moved aside, and the
// box that names that text says so.
TEST_F(HistoryRebuild, ALateReadOfTheAdvisedFileTellsWhatTheMovedTextAloneHolds) {
    startFromBase();
    ASSERT_TRUE(writeGbkLines(text(), base + QStringList{"2015064 999"}));
    enterDraw("777");
    const QString advised = advisedFile();
    ASSERT_FALSE(advised.isEmpty()) << allTold().toStdString();
    enterDraw("888");
    const QStringList had = heldDraws() + QStringList{"2015064 999"};
    readAsAdvised(advised);
    EXPECT_TRUE(allTold().contains("改名后的文本中有 1 期历史号码（第 2004006 期）不在历史号码中"))
        << allTold().toStdString();
    EXPECT_EQ(lostOf(had, allTold()), QStringList()) << allTold().toStdString();
}

// A removal absorbs a draw only in a copy made before it: a draw the user puts back into the
// history, by any command, or writes back into the text by hand, is the user's again. After a
// hand edit of the text, a whole read of another file and an entry, every draw the user ever
// saw is in the history or in a file a box named.
TEST_F(HistoryRebuild, ADrawPutBackIsTheUsersAgain) {
    const struct {
        const char* label;
        std::function<void(HistoryRebuild&)> putBack;
    } rows[] = {
        {"read again after a clear",
         [this](HistoryRebuild& t) {
             t.clear();
             t.read(ReadKind::Whole, base);
         }},
        {"typed again after a delete",
         [](HistoryRebuild& t) {
             t.deleteLast();
             t.enterDraw("012");
         }},
        {"appended back after a delete",
         [](HistoryRebuild& t) {
             t.deleteLast();
             t.read(ReadKind::Append, {"2004004 012"});
         }},
        {"downloaded back after a delete",
         [this](HistoryRebuild& t) {
             t.deleteLast();
             t.update(base);
         }},
        {"written back into the text by hand after a delete",
         [this](HistoryRebuild& t) {
             t.deleteLast();
             ASSERT_TRUE(writeGbkLines(t.text(), base));
         }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        startFromBase();
        row.putBack(*this);
        QStringList edited = linesOf(text());
        edited << "2015064 999";
        ASSERT_TRUE(writeGbkLines(text(), edited));
        read(ReadKind::Whole, other);
        enterDraw("777");
        const QString told = allTold();
        EXPECT_EQ(lostOf(base + QStringList{"2015064 999"} + other + heldDraws(), told),
                  QStringList())
            << told.toStdString();
        TearDown();
    }
}

// The signs that a copy is an earlier state of the history cannot be fooled by an old state put
// back: a text written back to the bytes it had before a delete, a grid edit or two deletes, the
// user's databases or the settings file put back from an older copy. Each such copy is judged by
// its draws, and every draw the user ever saw and did not remove for good is in the history or in
// a file a box named.
TEST_F(HistoryRebuild, AnOldStatePutBackIsJudgedByItsDraws) {
    const auto bytesOf = [](const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    const auto putBack = [](const QString& path, const QByteArray& bytes) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(file.write(bytes), bytes.size());
    };
    // The text as it stands now, written back over the text after the events.
    const auto textPutBackAfter = [&](std::function<void(HistoryRebuild&)> events) {
        return [=](HistoryRebuild& t) {
            const QByteArray before = bytesOf(t.text());
            events(t);
            putBack(t.text(), before);
        };
    };
    // The user's databases as they stand now, put back after the events, as a restore of the
    // user's folder from a backup.
    const auto databasesPutBackAfter = [](std::function<void(HistoryRebuild&)> events) {
        return [=](HistoryRebuild& t) {
            t.leave();
            const FileSnapshot backup(t.userDatabaseFiles());
            ASSERT_TRUE(t.enter());
            events(t);
            t.leave();
            ASSERT_TRUE(backup.restore());
            ASSERT_TRUE(t.enter()) << t.lastTold().toStdString();
        };
    };
    const struct {
        const char* label;
        std::function<void(HistoryRebuild&)> events;
        QStringList had;  // besides the draws the history holds at the end
    } rows[] = {
        {"the text put back to its bytes before a delete",
         textPutBackAfter([](HistoryRebuild& t) { t.deleteLast(); }), base},
        {"the same after the draw was typed again and deleted again",
         textPutBackAfter([](HistoryRebuild& t) {
             t.deleteLast();
             t.enterDraw("012");
             t.deleteLast();
         }),
         base},
        {"the text put back to its bytes before a grid edit",
         textPutBackAfter([](HistoryRebuild& t) { t.editGrid(2, kFirstDigitColumn, 9); }), base},
        {"the file the whole read took copied over the text after two deletes",
         [&](HistoryRebuild& t) {
             t.deleteLast();
             t.deleteLast();
             putBack(t.text(), bytesOf(t.readFile()));
         },
         first},
        {"the user's databases put back from an older copy",
         databasesPutBackAfter([](HistoryRebuild& t) { t.enterDraw("777"); }),
         base + QStringList{"2004005 777"}},
        {"a staged text numbered above its history after a kill",
         databasesPutBackAfter([](HistoryRebuild& t) {
             t.enterDraw("777");
             t.refuseTextPlacing();
             t.enterDraw("888");
         }),
         base + QStringList{"2004005 777", "2004006 888"}},
        {"the settings put back from an older copy after a delete, then the text written back",
         [this](HistoryRebuild& t) {
             const SettingsSnapshot older(settings(), kUser);
             t.deleteLast();
             ASSERT_TRUE(older.restore());
             ASSERT_TRUE(writeGbkLines(t.text(), base + QStringList{"2015064 999"}));
         },
         base + QStringList{"2015064 999"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        startFromBase();
        row.events(*this);
        enterDraw("555");
        const QString told = allTold();
        EXPECT_EQ(lostOf(row.had + heldDraws(), told), QStringList()) << told.toStdString();
        EXPECT_EQ(boxBreaches().join('\n').toStdString(), "");
        TearDown();
    }
}

// The record of removed draws holds a draw only while a copy made before its removal may still
// hold it: not once the draw is back in the history, nor once the history text in place was
// written after the removal, which the next change or opening finds.
TEST_F(HistoryRebuild, TheRecordOfRemovedDrawsHoldsOnlyWhatCanStillBeAbsorbed) {
    const auto recorded = [] {
        return g.dbHistory->hasTable("RemovedDraws")
                   ? g.dbHistory->scalar("SELECT count(*) FROM RemovedDraws").toInt()
                   : 0;
    };
    startFromBase();
    clear();
    EXPECT_EQ(recorded(), 4) << "the text still holds the draws cleared";
    read(ReadKind::Whole, first);
    EXPECT_EQ(recorded(), 1) << "three of them read back";
    enterDraw("555");
    deleteLast();
    EXPECT_EQ(recorded(), 1) << "the draw deleted alone, its text written after the clear";
    leave();
    ASSERT_TRUE(enter()) << lastTold().toStdString();
    EXPECT_EQ(recorded(), 0) << "the text in place written after every removal";
    refuseTextPlacing();
    deleteLast();
    leave();
    ASSERT_TRUE(enter()) << lastTold().toStdString();
    EXPECT_EQ(recorded(), 0) << "the text put in place at the opening";
}

// A text the rebuild must keep, where the settings cannot be saved, stays as it was, and the box
// says which text, where, and why, as any refused keep is told.
TEST_F(HistoryRebuild, AKeepRefusedByTheSettingsIsToldWithWhatWasLeft) {
    startFromBase();
    makePreviousVersionFiles();
    damage(historyFile());
    const QString record = textRecordFile(kUser);
    setSaveFaultHook([record](const QString& path, SaveStep step) {
        return step == SaveStep::Write && path == record;
    });
    ASSERT_TRUE(enter()) << lastTold().toStdString();
    setSaveFaultHook(nullptr);
    const QString told = allTold();
    EXPECT_TRUE(told.contains(QStringLiteral("历史号码文本 %1 中有现在的历史号码中没有的历史号码，"
                                             "未能另存为")
                                  .arg(QDir::toNativeSeparators(text()))))
        << told.toStdString();
    EXPECT_TRUE(told.contains("因此保持原样：设置文件未能保存")) << told.toStdString();
    EXPECT_EQ(linesOf(text()), base);
}

// A history text whose update the disk keeps refusing is told at the change and again at every
// opening that tries it, and promises nothing the next opening does not do.
TEST_F(HistoryRebuild, ATextThatCannotBeUpdatedIsToldAtEveryTry) {
    startFromBase();
    refuseTextPlacing();
    enterDraw("555");
    const QStringList now = base + QStringList{"2004005 555"};
    EXPECT_TRUE(allTold().contains("未能按历史号码更新")) << allTold().toStdString();
    EXPECT_FALSE(allTold().contains("重写")) << allTold().toStdString();
    leave();
    refuseTextPlacing();
    ASSERT_TRUE(enter()) << lastTold().toStdString();
    EXPECT_TRUE(allTold().contains("未能按历史号码更新")) << allTold().toStdString();
    EXPECT_EQ(linesOf(text()), base);
    leave();
    ASSERT_TRUE(enter()) << lastTold().toStdString();
    EXPECT_TRUE(ui.messages.empty()) << allTold().toStdString();
    EXPECT_EQ(linesOf(text()), now);
}

}  // namespace
}  // namespace rebuild_tests

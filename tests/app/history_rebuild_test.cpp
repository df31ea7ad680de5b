// A damaged history database rebuilt at entry from the newest copy of the user's draws that
// survives it, after each order of events that leaves one copy behind another.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QSet>
#include <QSqlQuery>
#include <functional>

#include "app/frmmain.h"
#include "app/user_databases.h"
#include "app/users.h"
#include "history/grid_edit.h"
#include "history/history_delete.h"
#include "history/history_read.h"
#include "history/history_text.h"
#include "history/history_text_record.h"
#include "history/manual_entry.h"
#include "history/online_update.h"
#include "storage/database.h"
#include "storage/program_folder.h"
#include "storage/settings_store.h"
#include "storage/text_file.h"
#include "support/full_disk.h"
#include "support/history_download.h"
#include "support/http_test_server.h"
#include "support/program_folder_fixture.h"
#include "support/user_draws.h"

namespace {

const QString kUser = QStringLiteral("甲");

// Public: the table's rows drive it through a reference.
class HistoryRebuild : public ProgramFolderTest {
  public:
    void SetUp() override {
        // Each row of a table starts from an empty program and settings folder.
        QDir(dir.filePath("prog")).removeRecursively();
        QDir(dir.filePath("conf")).removeRecursively();
        ProgramFolderTest::SetUp();
        fillUserFolder(programDir(), kUser);
        ASSERT_TRUE(enter()) << lastTold().toStdString();
    }
    void TearDown() override {
        setSaveFaultHook(nullptr);
        window_.reset();
        ProgramFolderTest::TearDown();
    }

    // Enters the user as the start-up window's enter command does; false when the entry ended
    // the program.
    bool enter() {
        window_.reset();
        window_ = enterUser(kUser, ui);
        return !window_->mustEnd();
    }
    QString lastTold() const { return ui.messages.empty() ? QString() : ui.messages.back().text; }
    QString userFile(const QString& name) const {
        return QDir(programDir()).filePath(kUser + "/" + name);
    }
    QString historyFile() const { return userFile(kUser + ".mdb"); }
    QString text() const { return userHistoryTextPath(kUser); }
    QString staged() const { return stagedHistoryTextPath(kUser); }

    void read(ReadKind kind, const QStringList& lines) {
        const QString folder = dir.filePath(QStringLiteral("reads/%1").arg(++reads_));
        ASSERT_TRUE(QDir().mkpath(folder));
        const QString chosen = folder + "/h.txt";
        ASSERT_TRUE(writeGbkLines(chosen, lines));
        ASSERT_TRUE(readHistoryText(kind, chosen, *g.dbHistory, g.dbFilnum.get()));
        readFile_ = QDir(folder).filePath(historyTextName(kUser));
    }
    // The file the last read took its draws from: the chosen file, renamed.
    QString readFile() const { return readFile_; }
    void enterDraw(const QString& digits) { ::enterDraw(digits, ui); }
    void clear() {
        ui.messageAnswers.push_back(MsgResult::Ok);
        ASSERT_TRUE(clearHistory(*g.dbHistory, g.dbFilnum.get()));
    }
    void deleteLast() { ASSERT_TRUE(deleteLastDraw(*g.dbHistory, g.dbFilnum.get())); }
    void editGrid(int row, int column, int32_t value) {
        const EditResult edit = commitGridEdit(*g.dbHistory, g.dbFilnum.get(), row, column, value);
        ASSERT_TRUE(edit.stored) << edit.error.toStdString();
    }
    // The online update takes these lines' draws from the download server.
    void update(const QStringList& lines) {
        std::vector<std::array<int, 4>> draws;
        for (const NewDraw& d : parseWholeHistory(lines).draws)
            draws.push_back({d.issue, d.digits[0], d.digits[1], d.digits[2]});
        const GameChoice game{updateGames()[2], 2};
        server_.routes[historyDatabaseUrl(QUrl(), game.game).path()] = {
            200, historyDatabaseBytes(dir.path(), draws), false};
        ui.messageAnswers.push_back(MsgResult::Ok);  // go ahead
        ui.messageAnswers.push_back(MsgResult::Ok);  // take the issues downloaded
        const auto pick = [game] { return std::optional(game); };
        const DatabaseUpdate request{server_.base(), QFileInfo(historyFile()).path(), "FDL" + kUser,
                                     pick};
        ASSERT_EQ(runDatabaseUpdate(*g.dbHistory, *g.dbFilnum, request), UpdateOutcome::Updated)
            << lastTold().toStdString();
    }
    // The staged text is never put in place, as at a power cut right after the commit.
    void refuseTextPlacing() {
        const QString target = text();
        setSaveFaultHook([target](const QString& path, SaveStep step) {
            return step == SaveStep::Rename && path == target;
        });
    }
    // A row's start: the base history, read whole and then one draw entered, so that the text,
    // the filter copy and the history agree.
    void startFromBase() {
        SetUp();
        read(ReadKind::Whole, first);
        enterDraw("012");
    }
    // The program ends and its files are made as the previous version left them: no change
    // numbers nor record of the texts, and the filter copy a draw behind (that version allowed
    // a refused copy update).
    void makePreviousVersionFiles() {
        leave();
        for (const QString& file : {historyFile(), userFile("filnum.mdb")})
            Database::open(file)->exec("DROP TABLE DrawsChange");
        Database::open(userFile("filnum.mdb"))->exec("DELETE FROM fig WHERE idx = 4");
        ASSERT_TRUE(settings().removeSection(kUser, "HistoryText"));
    }
    // The settings file is put back as it was before the events, as a restore of the settings
    // folder from a backup would: the record of the text they staged is lost.
    void losingTextRecord(const std::function<void()>& events) {
        const FileSnapshot before({textRecordFile(kUser)});
        events();
        ASSERT_TRUE(before.restore());
    }
    // The filter copy holds no draws but keeps its number. No change of the program's leaves
    // it so, as every change that empties the copy takes a number of its own: made directly.
    void emptyCopyKeepingItsNumber() { g.dbFilnum->exec("DELETE FROM fig"); }
    // The program ends.
    void leave() {
        setSaveFaultHook(nullptr);
        window_.reset();
        resetProgramState();
    }
    // The program ends; the history database is then found damaged.
    void damage(const QString& file) {
        leave();
        damageFile(file);
        for (const QString& side : kDatabaseSideFiles) QFile::remove(file + side);
    }

    // Where the notice says what the draws were read back from; all of it when none was.
    static QString readBackFrom(const QString& told) {
        const qsizetype from = told.indexOf(QStringLiteral("已从"));
        return from < 0 ? told : told.mid(from, told.indexOf(QStringLiteral("读回"), from) - from);
    }
    // A file moved keeps its inode; one written anew or copied does not.
    static std::optional<ino_t> inode(const QString& path) {
        struct stat file {};
        if (::lstat(QFile::encodeName(path).constData(), &file) != 0) return std::nullopt;
        return file.st_ino;
    }
    // The texts kept under a dated name beside the history text.
    QStringList keptTexts() const {
        return QDir(programPath(kDigitHistoryFolder))
            .entryList({kUser + " 保留 *.TXT"}, QDir::Files);
    }
    // Everything the user was told since the last entry.
    QString allTold() const {
        QStringList texts;
        for (const auto& message : ui.messages) texts << message.text;
        return texts.join('\n');
    }
    // The lines found neither in the history nor in a file the user was told of.
    QStringList lostOf(const QStringList& wanted, const QString& told) const {
        const QStringList held = heldDraws();
        QSet<QString> found(held.begin(), held.end());
        QDirIterator files(dir.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString file = files.next();
            if (!told.contains(QDir::toNativeSeparators(file))) continue;
            for (const QString& line : linesOf(file)) found.insert(line);
        }
        QStringList lost;
        for (const QString& line : wanted)
            if (!found.contains(line)) lost << line;
        return lost;
    }

    const QStringList first{"2004001 123", "2004002 456", "2004003 789"};
    const QStringList base = first + QStringList{"2004004 012"};
    const QStringList other{"2010001 111", "2010002 222"};

  private:
    int reads_ = 0;
    TestServer server_;
    QString readFile_;
    std::unique_ptr<Frmmain> window_;
};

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
    } rows[] = {
        {"text behind a whole read", [&](HistoryRebuild& t) { t.read(ReadKind::Whole, other); },
         other, "已从读取历史时读入的文本", base},
        {"text written by an append read",
         [](HistoryRebuild& t) { t.read(ReadKind::Append, {"2004005 555"}); },
         base + QStringList{"2004005 555"}, "筛选数据库", base + QStringList{"2004005 555"}},
        {"text behind a clear", [](HistoryRebuild& t) { t.clear(); }, {}, "筛选数据库", base},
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

        // The next start finds everything in line and says nothing.
        ASSERT_TRUE(enter()) << lastTold().toStdString();
        EXPECT_TRUE(ui.messages.empty()) << lastTold().toStdString();
        EXPECT_EQ(heldDraws(), row.draws);
        EXPECT_EQ(linesOf(text()), row.textAfter);
        TearDown();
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
    const struct {
        const char* label;
        Events events;
        QStringList had;
        QStringList entered;  // the draws the entry shows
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
        {"a draw added to the text by hand",
         [&](HistoryRebuild& t) {
             t.enterDraw("555");
             ASSERT_TRUE(writeGbkLines(t.text(), edited));
             t.damage(t.userFile("filnum.mdb"));
             t.damage(t.historyFile());
         },
         edited, edited},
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
             QStringList databases;
             for (const QString& file : {t.historyFile(), t.userFile("filnum.mdb")})
                 for (const QString& side : QStringList{""} + kDatabaseSideFiles)
                     databases << file + side;
             const FileSnapshot beforeRead(databases);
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
        enterDraw("777");
        const QString told = allTold();
        EXPECT_EQ(lostOf(row.had, told), QStringList()) << told.toStdString();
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

// A whole read whose copy write was refused, its file then gone or changed: the draws come from
// the newest copy that survives, and the notice names the file the newer draws were read from.
// The file, once back as it was, is never taken over a draw entered after the rebuild.
TEST_F(HistoryRebuild, NamesANewerReadFileThatIsGoneOrChanged) {
    using Step = std::function<void(const QString& file)>;
    const struct {
        const char* label;
        Step lose, bringBack;
    } rows[] = {
        {"gone", [](const QString& file) { ASSERT_TRUE(QFile::rename(file, file + ".aside")); },
         [](const QString& file) { ASSERT_TRUE(QFile::rename(file + ".aside", file)); }},
        {"changed",
         [this](const QString& file) {
             ASSERT_TRUE(writeGbkLines(file, other + QStringList{"2010003 333"}));
         },
         [this](const QString& file) { ASSERT_TRUE(writeGbkLines(file, other)); }},
        // Far larger than any history text: named without being read.
        {"grown to 2 GB",
         [](const QString& file) { ASSERT_TRUE(QFile::resize(file, qint64(2) << 30)); },
         [this](const QString& file) { ASSERT_TRUE(writeGbkLines(file, other)); }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        startFromBase();
        refuseCopyWrites();
        read(ReadKind::Whole, other);
        const QString file = readFile();
        row.lose(file);
        damage(historyFile());

        QElapsedTimer entry;
        entry.start();
        ASSERT_TRUE(enter()) << lastTold().toStdString();
        EXPECT_LT(entry.elapsed(), 10000) << "the file was read whole";
        EXPECT_EQ(heldDraws(), base);
        const QString told = lastTold();
        EXPECT_TRUE(told.contains("已从筛选数据库")) << told.toStdString();
        EXPECT_TRUE(told.contains(QStringLiteral("较新的历史号码曾于读取历史时从 %1 读入")
                                      .arg(QDir::toNativeSeparators(file))))
            << told.toStdString();
        EXPECT_TRUE(told.contains("已不在或已改动")) << told.toStdString();

        row.bringBack(file);
        enterDraw("345");
        damage(historyFile());
        ASSERT_TRUE(enter()) << lastTold().toStdString();
        EXPECT_EQ(heldDraws(), base + QStringList{"2004005 345"});
        // An older read's file is no loss: the notice says nothing of it.
        EXPECT_FALSE(lastTold().contains(QDir::toNativeSeparators(file)))
            << lastTold().toStdString();
        TearDown();
    }
}

// A whole read that does not commit leaves no record of its file, whether the record itself
// could not be saved or the commit after it failed: the user is told, and a later rebuild takes
// the draws the history kept, not the file's.
TEST_F(HistoryRebuild, AWholeReadThatRollsBackLeavesNoRecord) {
    const struct {
        const char* label;
        std::function<void()> refuse;
    } rows[] = {
        {"record refused",
         [] {
             const QString record = textRecordFile(kUser);
             setSaveFaultHook([record](const QString& path, SaveStep step) {
                 return step == SaveStep::Write && path == record;
             });
         }},
        // A deferred constraint broken by every stored draw fails only the commit.
        {"commit refused",
         [] {
             for (const char* sql :
                  {"PRAGMA foreign_keys = ON", "CREATE TABLE held (id INTEGER PRIMARY KEY)",
                   "CREATE TABLE holding (id REFERENCES held (id) DEFERRABLE INITIALLY DEFERRED)",
                   "CREATE TRIGGER broken AFTER INSERT ON fig BEGIN INSERT INTO holding VALUES "
                   "(1); END"})
                 g.dbHistory->exec(sql);
         }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        startFromBase();
        const QString record = textRecordFile(kUser);
        const QStringList recordBefore = linesOf(record);
        row.refuse();
        read(ReadKind::Whole, other);
        EXPECT_TRUE(lastTold().contains("保存历史号码时出错")) << lastTold().toStdString();
        EXPECT_EQ(heldDraws(), base);
        EXPECT_EQ(linesOf(record), recordBefore);

        damage(historyFile());
        ASSERT_TRUE(enter()) << lastTold().toStdString();
        EXPECT_EQ(heldDraws(), base);
        TearDown();
    }
}

// A read whose process ended before its commit, as at a power cut, leaves its record a step
// ahead of the history it never reached. The next start forgets it: the draw entered then takes
// the read's number, and a rebuild must still take that draw over the read's file.
TEST_F(HistoryRebuild, ForgetsTheRecordOfAReadThatNeverCommitted) {
    read(ReadKind::Whole, first);
    enterDraw("012");
    leave();
    QStringList databases;
    for (const QString& file : {historyFile(), userFile("filnum.mdb")})
        for (const QString& side : QStringList{""} + kDatabaseSideFiles) databases << file + side;
    const FileSnapshot beforeRead(databases);
    ASSERT_TRUE(enter()) << lastTold().toStdString();
    read(ReadKind::Whole, other);
    leave();
    ASSERT_TRUE(beforeRead.restore());  // the read's commit never reached the disk

    ASSERT_TRUE(enter()) << lastTold().toStdString();
    ASSERT_EQ(heldDraws(), base);
    enterDraw("345");
    damage(historyFile());
    ASSERT_TRUE(enter()) << lastTold().toStdString();
    EXPECT_EQ(heldDraws(), base + QStringList{"2004005 345"});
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

        ASSERT_TRUE(enter()) << lastTold().toStdString();
        EXPECT_EQ(heldDraws(), row.draws);
        EXPECT_EQ(g.dbFilnum->scalar("SELECT count(*) FROM fig").toInt(), row.draws.size());
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_TRUE(lastTold().contains("不见了，已重建")) << lastTold().toStdString();
        EXPECT_TRUE(lastTold().contains(row.source)) << lastTold().toStdString();
        EXPECT_TRUE(QDir(userFile("")).entryList({"*.bak", "*.fresh", "*.making"}).isEmpty());

        ASSERT_TRUE(enter()) << lastTold().toStdString();
        EXPECT_TRUE(ui.messages.empty()) << lastTold().toStdString();
        EXPECT_EQ(heldDraws(), row.draws);
        TearDown();
    }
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
    EXPECT_EQ(linesOf(programPath(kDigitHistoryFolder) + "/" + keptTexts()[0]), base);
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

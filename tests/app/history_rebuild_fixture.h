#pragma once
// The rebuild tests' user: a program folder with one user whose history is read, typed, cleared,
// updated and damaged as the tests' orders of events say, and what the next entry finds.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QSqlQuery>
#include <functional>

#include "app/main_window/frmmain.h"
#include "app/user_databases.h"
#include "app/users.h"
#include "history/draws_change.h"
#include "history/grid_edit.h"
#include "history/history_delete.h"
#include "history/history_lines.h"
#include "history/history_read.h"
#include "history/history_text_record.h"
#include "history/keeping/replaced_copies.h"
#include "history/manual_entry.h"
#include "history/online_update.h"
#include "storage/all_or_nothing.h"
#include "storage/database.h"
#include "storage/file_hooks.h"
#include "storage/gbk_text.h"
#include "storage/program_folder.h"
#include "storage/settings_store.h"
#include "support/box_rules.h"
#include "support/full_disk.h"
#include "support/history_download.h"
#include "support/http_test_server.h"
#include "support/program_folder_fixture.h"
#include "support/user_draws.h"

// Named apart from the program's own plan of a rebuild, whose name the fixture shares.
namespace rebuild_tests {

inline const QString kUser = QStringLiteral("甲");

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
    // The user's two databases with their journal files, as a backup of the user's folder holds
    // them.
    QStringList userDatabaseFiles() const {
        QStringList databases;
        for (const QString& file : {historyFile(), userFile("filnum.mdb")})
            for (const QString& side : QStringList{""} + kDatabaseSideFiles)
                databases << file + side;
        return databases;
    }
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
    // Every kept file anywhere in the test's folders.
    QStringList keptAnywhere() const {
        QStringList kept;
        QDirIterator files(dir.path(), {"*保留*"}, QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) kept << files.next();
        kept.sort();
        return kept;
    }
    static QStringList fixtureLines() {
        return linesOf(QStringLiteral(LOTTO3D_FIXTURES "/history-4096.txt"));
    }
    // The texts kept under a dated name beside the history text.
    QStringList keptTexts() const {
        return QDir(programPath(kDigitHistoryFolder))
            .entryList({kUser + " 保留 *.TXT"}, QDir::Files);
    }
    // Where the boxes shown since the last entry break the box rules (support/box_rules.h).
    QStringList boxBreaches() const {
        QStringList marked;
        for (const auto& message : ui.messages) marked << message.markedText;
        return boxRuleBreachesOnScreens(marked);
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

    // The file the last notice told to read whole, as it names it; empty when none did.
    QString advisedFile() const {
        static const QRegularExpression advice(
            QStringLiteral("另存为 (.+?)。(如需要，)?请用“读取历史”整体读取这个文本"));
        QString file;
        for (const auto& message : ui.messages)
            for (auto match = advice.globalMatch(message.text); match.hasNext();)
                file = match.next().captured(1);
        return file;
    }
    // The user's own history text read whole, as "编辑历史" sends the user to.
    void readOwnText() {
        ASSERT_TRUE(readHistoryText(ReadKind::Whole, text(), *g.dbHistory, g.dbFilnum.get()));
    }
    // A whole read of the file as a player follows the advice: where the read first asks to
    // rename the history text beside it, OK, and the same file read again.
    void readAsAdvised(const QString& file) {
        ui.messageAnswers.push_back(MsgResult::Ok);
        const size_t asked = ui.messages.size();
        const bool read =
            readHistoryText(ReadKind::Whole, file, *g.dbHistory, g.dbFilnum.get()).has_value();
        ui.messageAnswers.clear();
        if (read) return;
        ASSERT_GT(ui.messages.size(), asked) << "the read ended without a word";
        ASSERT_TRUE(readHistoryText(ReadKind::Whole, file, *g.dbHistory, g.dbFilnum.get()));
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

}  // namespace rebuild_tests

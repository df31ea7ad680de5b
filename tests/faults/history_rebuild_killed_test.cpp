// A damaged or lost history database is rebuilt at entry from the newest copy of the user's
// draws; the entry runs in a child process ended at each of its writes (a database write,
// sync or truncation, a rename of the swap that puts the rebuilt file in place) as at a power
// cut; an entry makes a few dozen, and every one is a point. The next start finishes or redoes
// what was left: the user finds the newest draws in memory, in the history database and in
// the filter copy, the history text still holds what it held (or the staged text took its
// place), and nothing is left in the user's folder but the damaged files' dated backups, each
// with its own journals. A start after that changes nothing and says nothing.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <functional>
#include <memory>

#include "app/main_window/frmmain.h"
#include "app/users.h"
#include "common/state.h"
#include "faults/killed_child.h"
#include "faults/writer_table.h"
#include "history/draws_change.h"
#include "history/history_lines.h"
#include "history/history_read.h"
#include "history/manual_entry.h"
#include "storage/database.h"
#include "storage/gbk_text.h"
#include "storage/program_folder.h"
#include "storage/program_folder_setup.h"
#include "storage/settings_store.h"
#include "support/scripted_ui.h"
#include "support/stored_state.h"
#include "support/user_draws.h"
#include "support/write_faults.h"

namespace {

using write_faults::Kind;

const QString kUser = QStringLiteral("甲");
const QStringList kFirst{"2004001 123", "2004002 456", "2004003 789"};
const QStringList kBase = kFirst + QStringList{"2004004 012"};
const QStringList kEnteredLast = kBase + QStringList{"2004005 345"};
const QStringList kOther{"2010001 111", "2010002 222"};
const QStringList kHandAdded{"2099001 555", "2099002 5x5"};
// The child's orders name what it does: it enters, whatever the row.
const QString kChildRow = QStringLiteral("entry");

QString userFolder() { return programPath(kUser); }
QString historyFile() { return programPath(kUser + "/" + kUser + ".mdb"); }
QString filterFile() { return programPath(kUser + "/filnum.mdb"); }

// Lines as a failure shows them.
std::string shown(const QStringList& lines) {
    return lines.join(QStringLiteral(", ")).toStdString();
}

// The draws a table of draws holds, as history text lines in draw order.
QStringList drawsIn(Database& db) {
    QStringList lines;
    QSqlQuery rows = db.exec(QStringLiteral("SELECT fig0, fig1, fig2, fig3 FROM fig ORDER BY idx"));
    while (rows.next())
        lines << historyTextLine(
            rows.value(0).toInt(),
            {rows.value(1).toInt(), rows.value(2).toInt(), rows.value(3).toInt()});
    return lines;
}

// One start of the program on the folders under root ("prog" and "conf").
class Start {
  public:
    explicit Start(const QString& root) {
        resetProgramState();
        setProgramFolders(root + "/prog", root + "/conf");
        prepareProgramFolder();
    }
    ~Start() { end(); }
    Start(const Start&) = delete;
    Start& operator=(const Start&) = delete;

    // Enters the user as the start-up window's enter command does; false when the entry ended
    // the program.
    bool enter() {
        end();
        window_ = enterUser(kUser, ui);
        return !window_->mustEnd();
    }
    // The program ends: every connection closes.
    void end() {
        window_.reset();
        resetProgramState();
    }
    QString told() const {
        QStringList texts;
        for (const ScriptedUi::Shown& shown : ui.messages) texts << shown.text;
        return texts.join(QStringLiteral("\n---\n"));
    }
    QStringList folders() const { return {programDir(), settingsDir()}; }

    ScriptedUi ui;

  private:
    std::unique_ptr<Frmmain> window_;
};

// What the user did while the history was sound, in the entered program.
using Events = std::function<void(Start&)>;

void read(const QString& reads, const QStringList& lines) {
    const QString chosen = reads + "/h.txt";
    ASSERT_TRUE(writeGbkLines(chosen, lines));
    ASSERT_TRUE(readHistoryText(ReadKind::Whole, chosen, *g.dbHistory, g.dbFilnum.get()));
}

// What became of the history database while the program was not running.
enum class Left {
    Damaged,
    // Damaged after a power cut that left its log, holding its last commit, beside it.
    DamagedWithItsLog,
    Lost,  // removed: the swap has no damaged file to move aside
};

struct KillCase {
    const char* name;
    Events events;  // after the base history: a whole read, then one draw entered
    Left left;
    bool filterDamaged;  // the filter database damaged too: the history text is the only copy
    QStringList draws;   // the newest draws the user had
    QStringList textAfter;
    // The lines of the text the rebuild keeps, as it passes them over; none where it keeps
    // nothing. The text is then in its place or in the kept files, as far as the entry went.
    QStringList kept = {};
    // The files it keeps them in: two for a text with lines that are no draws, whose draws go
    // with the history's and which is kept beside them as it is.
    int keptFiles = 1;
};

// The files kept beside the history text.
QStringList keptTexts() {
    const QDir folder(programPath(kDigitHistoryFolder));
    QStringList paths;
    for (const QString& name : folder.entryList({kUser + " 保留 *.TXT"}, QDir::Files))
        paths << folder.filePath(name);
    return paths;
}

// How many writes the entry had made when it showed its notices: of the rebuild, of a kept
// file (-1 for none). An entry ended at a write up to then never showed it.
struct ToldAt {
    int rebuild = -1;
    int kept = -1;
};

void PrintTo(const KillCase& c, std::ostream* out) { *out << c.name; }

const std::vector<KillCase>& killCases() {
    const Events none = [](Start&) {};
    static const std::vector<KillCase> cases = {
        {"FilterCopyAndTextAgree", none, Left::Damaged, false, kBase, kBase},
        {"TextAheadOfARefusedCopy",
         [](Start& start) {
             refuseCopyWrites();
             enterDraw("345", start.ui);
         },
         Left::Damaged, false, kEnteredLast, kEnteredLast},
        // The staged text is never put in place, as at a power cut right after the commit.
        {"StagedTextAheadOfBoth",
         [](Start& start) {
             refuseCopyWrites();
             write_faults::refuseRenamesTo(userHistoryTextPath(kUser));
             enterDraw("345", start.ui);
             write_faults::refuseRenamesTo(QString());
         },
         Left::Damaged, false, kEnteredLast, kEnteredLast},
        {"DamagedWithItsLog", none, Left::DamagedWithItsLog, false, kBase, kBase},
        // The entry replaces the filter database first; the history is then rebuilt from the
        // text alone, and a start that found it missing would see no sign of a loss.
        {"FilterDatabaseDamagedToo", none, Left::Damaged, true, kBase, kBase},
        {"HistoryLost", none, Left::Lost, false, kBase, kBase},
        // Files of the previous version: the stale filter copy is taken, and the complete text
        // passed over is kept and named.
        {"PreviousVersionTextKept",
         [](Start& start) {
             start.end();
             for (const QString& file : {historyFile(), filterFile()})
                 Database::open(file)->exec("DROP TABLE DrawsChange");
             Database::open(filterFile())->exec("DELETE FROM fig WHERE idx = 4");
             ASSERT_TRUE(settings().removeSection(kUser, "HistoryText"));
         },
         Left::Damaged,
         false,
         kFirst,
         {},
         kBase},
        // A whole read of another file, then the text edited by hand with a draw and a line that
        // is no draw: the rebuild takes the read, and keeps the text's draws with the history's
        // and the text beside them. Ended between the two, the draws kept are named all the same.
        {"TextWithALineThatIsNoDrawPassedOver",
         [](Start&) {
             const QString reads = QDir(programDir()).absoluteFilePath("../reads-other");
             ASSERT_TRUE(QDir().mkpath(reads));
             read(reads, kOther);
             ASSERT_TRUE(writeGbkLines(userHistoryTextPath(kUser), kBase + kHandAdded));
         },
         Left::Damaged,
         false,
         kOther,
         {},
         kBase + kHandAdded,
         2},
    };
    return cases;
}

// A commit left in the history's log, as a power cut leaves it with the history open.
void leaveLog(const QString& file) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(file).constData(), &db), SQLITE_OK);
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    const int rc = sqlite3_exec(db, "CREATE TABLE lastCommit(x)", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK);
    ASSERT_GT(QFileInfo(file + "-wal").size(), 0);
}

QByteArray bytesOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(no file)");
}

// The user's base history and the row's events under root, then the history damaged or
// removed with the program ended, as the entry finds them.
void prepare(const QString& root, const KillCase& c) {
    const QString reads = root + "/reads";
    ASSERT_TRUE(QDir().mkpath(reads));
    Start start(root);
    fillUserFolder(programDir(), kUser);
    ASSERT_TRUE(start.enter()) << start.told().toStdString();
    read(reads, kFirst);
    enterDraw("012", start.ui);
    ASSERT_EQ(linesOf(userHistoryTextPath(kUser)), kBase);
    c.events(start);
    ASSERT_FALSE(testing::Test::HasFatalFailure());
    start.end();
    for (const QString& side : kDatabaseSideFiles)
        ASSERT_FALSE(QFile::exists(historyFile() + side));
    if (c.filterDamaged) damageFile(filterFile());
    if (c.left == Left::Lost) {
        ASSERT_TRUE(QFile::remove(historyFile()));
        return;
    }
    if (c.left == Left::DamagedWithItsLog) leaveLog(historyFile());
    damageFile(historyFile());
}

// The dated backups of a database of the user's folder ("<file>.<yyyyMMdd-HHmmss>[-n].bak").
QStringList backupsOf(const QString& file) {
    const QRegularExpression dated(
        QStringLiteral("^%1\\.\\d{8}-\\d{6}(-\\d+)?\\.bak$")
            .arg(QRegularExpression::escape(QFileInfo(file).fileName())));
    QStringList found = QDir(userFolder()).entryList(QDir::Files | QDir::Hidden);
    found.removeIf([&dated](const QString& name) { return !dated.match(name).hasMatch(); });
    return found;
}

// What lies in the user's folder besides the user's databases and their dated backups (a
// file half made, a whole one never put in place, the judge's scratch folder), and any journal
// whose database is not beside it: a log apart from its file is lost to it, and one left at a
// name would be played into whatever file took that name next.
QStringList leftInUserFolder() {
    QStringList belonging;
    for (const QString& file : {kUser + ".mdb", QStringLiteral("filnum.mdb"),
                                QStringLiteral("numsave.mdb"), QStringLiteral("Gailv.mdb")})
        belonging << file << backupsOf(file);
    const QDir folder(userFolder());
    QStringList left;
    for (const QString& name :
         folder.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)) {
        QString owner = name;
        for (const QString& side : kDatabaseSideFiles)
            if (name.endsWith(side)) owner.chop(side.size());
        if (!belonging.contains(owner) || !folder.exists(owner)) left << name;
    }
    return left;
}

// The damaged file kept whole under one dated backup, or no backup where nothing was damaged.
void expectKeptAside(const QString& file, bool damaged) {
    const QStringList backups = backupsOf(file);
    if (!damaged) {
        EXPECT_TRUE(backups.isEmpty()) << shown(backups);
        return;
    }
    ASSERT_EQ(backups.size(), 1) << shown(backups);
    EXPECT_EQ(bytesOf(QDir(userFolder()).filePath(backups[0])), kDamagedBytes)
        << "the damaged file kept aside";
}

// The next start on what the killed entry left, then the one after it. `log` is the damaged
// history's log as the entry found it.
// The entry was ended before its write `n`.
void expectNextStartsFindTheNewestDraws(const QString& root, const KillCase& c,
                                        const QByteArray& log, int n, const ToldAt& toldAt) {
    Start next(root);
    ASSERT_TRUE(next.enter()) << next.told().toStdString();
    // What the entry did not get to tell, this start tells: the draws read back, and every
    // file kept. A swap it finishes is told as what became of the draws, in one box.
    EXPECT_FALSE(next.told().contains(QStringLiteral("历史数据库 %1 上次替换时中断")
                                          .arg(QDir::toNativeSeparators(historyFile()))))
        << next.told().toStdString();
    if (n <= toldAt.rebuild) {
        EXPECT_TRUE(next.told().contains(QStringLiteral("读回 %1 期历史号码").arg(c.draws.size())))
            << next.told().toStdString();
    }
    // In the order things happened: the rebuild, then what it kept, in the rebuild's box.
    for (const ScriptedUi::Shown& box : next.ui.messages)
        for (const QString& kept : keptTexts())
            if (box.text.contains(QDir::toNativeSeparators(kept))) {
                EXPECT_TRUE(box.text.contains(QStringLiteral("读回")) &&
                            box.text.indexOf(QStringLiteral("读回")) <
                                box.text.indexOf(QDir::toNativeSeparators(kept)))
                    << next.told().toStdString();
            }
    for (const QString& kept : keptTexts())
        if (n <= toldAt.kept) {
            EXPECT_TRUE(next.told().contains(QDir::toNativeSeparators(kept)))
                << next.told().toStdString();
        }
    EXPECT_EQ(shown(heldDraws()), shown(c.draws));
    EXPECT_EQ(shown(drawsIn(*g.dbHistory)), shown(c.draws));
    EXPECT_EQ(shown(drawsIn(*g.dbFilnum)), shown(c.draws)) << "the filter copy";
    EXPECT_EQ(drawsChangeNumber(*g.dbFilnum), drawsChangeNumber(*g.dbHistory));
    next.end();

    QStringList beside =
        QDir(programPath(kDigitHistoryFolder)).entryList(QDir::Files | QDir::Hidden);
    if (c.kept.isEmpty()) {
        EXPECT_EQ(shown(linesOf(userHistoryTextPath(kUser))), shown(c.textAfter));
        EXPECT_EQ(shown(beside), historyTextName(kUser).toStdString()) << "beside the history text";
    } else {
        QStringList found = linesOf(userHistoryTextPath(kUser));
        for (const QString& kept : keptTexts()) found += linesOf(kept);
        for (const QString& line : c.kept)
            EXPECT_TRUE(found.contains(line)) << line.toStdString() << " was lost";
        EXPECT_LE(keptTexts().size(), c.keptFiles) << shown(beside);
        beside.removeAll(historyTextName(kUser));
        EXPECT_EQ(beside.size(), keptTexts().size())
            << "beside the history text: " << shown(beside);
    }
    const QStringList left = leftInUserFolder();
    EXPECT_TRUE(left.isEmpty()) << "left in the user's folder: " << shown(left);
    expectKeptAside(historyFile(), c.left != Left::Lost);
    expectKeptAside(filterFile(), c.filterDamaged);
    if (c.left == Left::DamagedWithItsLog && backupsOf(historyFile()).size() == 1) {
        const QString kept = QDir(userFolder()).filePath(backupsOf(historyFile())[0]);
        EXPECT_EQ(bytesOf(kept + "-wal"), log) << "the damaged history's log kept beside it";
    }

    const StoredState settled = readStoredState(next.folders());
    ASSERT_TRUE(next.enter()) << next.told().toStdString();
    EXPECT_TRUE(next.ui.messages.empty()) << "the start after: " << next.told().toStdString();
    EXPECT_EQ(shown(heldDraws()), shown(c.draws));
    next.end();
    const StoredState again = readStoredState(next.folders());
    EXPECT_EQ(again, settled) << "the start after changed "
                              << shown(differingParts(settled, again));
}

// What the child does: the entry until its write `at`, which never comes back.
[[noreturn]] void enterUntilKilled(const killed_child::Orders& orders) {
    write_faults::install();
    {
        Start start(orders.root);
        write_faults::arm(orders.at, Kind::Kill);
        start.enter();
        write_faults::disarm();
    }
    _exit(0);  // fewer writes than the counted run: the parent says so
}

class HistoryRebuildKilled : public ::testing::TestWithParam<KillCase> {
  protected:
    static void SetUpTestSuite() { write_faults::install(); }
};

TEST_P(HistoryRebuildKilled, EveryInstantLeavesTheNextStartTheNewestDraws) {
    if (const auto orders = killed_child::ordersFor(kChildRow)) enterUntilKilled(*orders);
    const KillCase& c = GetParam();
    const QTemporaryDir prepared;
    ASSERT_TRUE(prepared.isValid());
    ASSERT_NO_FATAL_FAILURE(prepare(prepared.path(), c));
    const QByteArray log = bytesOf(historyFile() + "-wal");  // of the prepared folders
    const auto copyPrepared = [&prepared](const QString& root) {
        for (const char* folder : {"prog", "conf"})
            ASSERT_TRUE(
                copyTree(QDir(prepared.path()).filePath(folder), QDir(root).filePath(folder)));
    };

    // The entry run to its end, counting its writes.
    QStringList writes;
    ToldAt toldAt;
    {
        const QTemporaryDir root;
        ASSERT_NO_FATAL_FAILURE(copyPrepared(root.path()));
        Start counted(root.path());
        counted.ui.onMessage = [&toldAt](const ScriptedUi::Shown& box) {
            const int made = int(write_faults::writesMade().size());
            if (toldAt.rebuild < 0 && box.text.contains("读回")) toldAt.rebuild = made;
            if (toldAt.kept < 0 && box.text.contains("保留")) toldAt.kept = made;
        };
        write_faults::arm(0, Kind::IoError);
        const bool entered = counted.enter();
        write_faults::disarm();
        writes = write_faults::writesMade();
        ASSERT_TRUE(entered) << counted.told().toStdString();
        EXPECT_EQ(shown(heldDraws()), shown(c.draws));
        const QStringList unsynced = killed_child::renamedWithoutFolderSync();
        EXPECT_TRUE(unsynced.isEmpty())
            << "renamed without a sync of its folder: " << shown(unsynced);
        // The rebuilt history was put in place: every step of its swap is a point below.
        ASSERT_TRUE(writes.contains("rename " + kUser + ".mdb")) << shown(writes);
        EXPECT_GE(toldAt.rebuild, 0) << "the rebuild was not told";
        EXPECT_EQ(toldAt.kept >= 0, !c.kept.isEmpty()) << counted.told().toStdString();
    }
    std::printf("[ killed   ] the entry made %lld writes\n", static_cast<long long>(writes.size()));

    for (int n = 1; n <= writes.size(); ++n) {
        SCOPED_TRACE(QStringLiteral("ended before write %1 of %2 (%3)")
                         .arg(n)
                         .arg(writes.size())
                         .arg(writes[n - 1])
                         .toStdString());
        const QTemporaryDir root, childTemp;
        ASSERT_NO_FATAL_FAILURE(copyPrepared(root.path()));
        ASSERT_EQ(killed_child::run(kChildRow, {root.path(), n}, childTemp.path()),
                  write_faults::kKilledStatus)
            << "the child was not ended at its write";
        const QStringList left = killed_child::leftInTemp(childTemp.path());
        EXPECT_TRUE(left.isEmpty())
            << "the child left these in its temporary folder: " << shown(left);
        expectNextStartsFindTheNewestDraws(root.path(), c, log, n, toldAt);
        if (HasFailure()) break;  // one point shows the fault; the rest would repeat it
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, HistoryRebuildKilled, ::testing::ValuesIn(killCases()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

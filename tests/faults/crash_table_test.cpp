// Nothing is lost when the process ends in the middle of an action, as at a power cut. Every
// action of the writer table runs in a child process (this test program started again with
// the row's name and N in its environment) that ends itself with _exit just before its Nth
// write: a database write, sync or truncation, a text's bytes, a rename or a removal. The
// program is then started again on what the child left, WAL files and all, and:
//  1. every database file passes its integrity check;
//  2. the databases and every file the action writes are, together, as before the action or
//     as after it (a batch of draws may stop after any draw);
//  3. the user's history text agrees with the history database wherever the completed action
//     leaves them agreeing, and no box says a link at its name leads nowhere.
// What this can and cannot show: _exit keeps whatever the child wrote in the system's cache,
// so the restart sees every write made before the end, synced or not. It shows the order of
// the writes and renames, never what a power cut that loses the unsynced ones would leave.
// That part is checked in the counted run instead: when the history text is renamed into
// place, every write of the history database must already have been synced, and every file
// renamed into place or aside must have its folder synced right after.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <QDirIterator>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

#include "app/program_start.h"
#include "faults/golden.h"
#include "faults/killed_child.h"
#include "faults/outcome.h"
#include "faults/writer_table.h"
#include "history/history_lines.h"
#include "storage/gbk_text.h"
#include "storage/program_folder.h"
#include "support/stored_state.h"
#include "support/write_faults.h"

namespace {

using write_faults::Kind;

// What a box says of a file renamed aside.
const QString kRenamed = QStringLiteral("已改名为");
// What the box after a change that dropped draws (a whole read, an update) says of them, up to
// the file that holds them.
const QString kDropped = QStringLiteral("不在现在的历史号码中");
const QString kHeldIn = QStringLiteral("保存在 ");
// The point at which the child ends while that box is up, before it is answered.
constexpr int kAtTheDropBox = 0;
// What a box says of a link at the history text's name that leads nowhere or to a folder: never
// of one a change left so.
const QString kLinkMisleads = QStringLiteral("这个文本是一个链接");

// Where to end the child, among the writes `made`: every write of a short action; of a longer one
// the first writes and the last ones, where it opens and commits its changes, one by one, every
// step of the file layer (a text taken aside, put among the replaced copies, put in place), every
// write of its keeping a file aside or renaming one (those just before the box that names it),
// and evenly spread points between them (each point starts the program twice, so the table stays
// quick). A row of file steps only is ended at those and at its keeping.
std::vector<int> crashPoints(const WriterRow& row, const QStringList& made,
                             const std::vector<int>& toldAt) {
    constexpr int kEnds = 15, kBetween = 10, kKeeping = 20;
    const int writes = int(made.size());
    std::vector<int> ns;
    for (int n = 1; n <= writes; ++n) {
        const bool atEnds = n <= kEnds || n > writes - kEnds;
        const bool keeping = std::ranges::any_of(
            toldAt, [n](int told) { return told >= 0 && n <= told && n > told - kKeeping; });
        const int step = std::max(1, (writes - 2 * kEnds) / (kBetween + 1));
        const bool spread = atEnds || (n - kEnds) % step == 0;
        if (keeping || isFileStep(made[n - 1]) || (spread && !row.fileStepsOnly)) ns.push_back(n);
    }
    return ns;
}

// The draws of the history database (issue and digits in Idx order), or nothing when the
// user has no history database.
std::optional<std::vector<NewDraw>> storedDraws(const QString& path) {
    if (!QFileInfo::exists(path)) return std::nullopt;
    sqlite3* db = nullptr;
    std::vector<NewDraw> draws;
    sqlite3_stmt* q = nullptr;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) ==
            SQLITE_OK &&
        sqlite3_prepare_v2(db, "SELECT fig0, fig1, fig2, fig3 FROM fig ORDER BY Idx", -1, &q,
                           nullptr) == SQLITE_OK)
        while (sqlite3_step(q) == SQLITE_ROW)
            draws.push_back(
                {sqlite3_column_int(q, 0),
                 {sqlite3_column_int(q, 1), sqlite3_column_int(q, 2), sqlite3_column_int(q, 3)}});
    sqlite3_finalize(q);
    sqlite3_close(db);
    return draws;
}

// Where the history text and the history database part, or nothing when they agree: the
// text's draws read by the whole read's rules are the stored draws. Clearing the history
// keeps the text for a later read, so an empty history agrees with any text.
std::optional<QString> textApartFromDatabase() {
    const auto stored = storedDraws(programPath(kGoldenUser + "/" + kGoldenUser + ".mdb"));
    if (!stored || stored->empty()) return std::nullopt;
    const auto lines = readGbkLines(userHistoryTextPath(kGoldenUser));
    if (!lines) return QStringLiteral("no history text");
    const std::vector<NewDraw> text = parseWholeHistory(*lines).draws;
    if (text == *stored) return std::nullopt;
    for (size_t i = 0; i < std::min(text.size(), stored->size()); ++i)
        if (!(text[i] == (*stored)[i])) return QStringLiteral("draw %1 differs").arg(i + 1);
    return QStringLiteral("the text holds %1 draws, the database %2")
        .arg(text.size())
        .arg(stored->size());
}

// The child's part: the row until its nth write, or until the box of dropped draws is up,
// which never comes back.
[[noreturn]] void runUntilKilled(const WriterRow& row, const killed_child::Orders& orders) {
    write_faults::install();
    {
        WriterSession session(WriterSession::LeftIn{orders.root});
        row.setUp(session);
        if (orders.at == kAtTheDropBox)
            session.ui.onMessage = [](const ScriptedUi::Shown& box) {
                if (box.text.contains(kDropped)) _exit(write_faults::kKilledStatus);
            };
        write_faults::arm(orders.at, Kind::Kill);
        row.act(session);
        write_faults::disarm();
    }
    _exit(0);  // fewer writes than the counted run: the parent says so
}

// Starts this test again in a child on the folders under root, ended at its nth write; its
// exit status. The download server of this process answers the child.
int runChild(const WriterRow& row, const QString& root, const QString& temp, int n) {
    QProcessEnvironment golden;
    golden.insert(kGoldenFolderEnv, goldenFolder());
    return killed_child::run(QString::fromLatin1(row.name), {root, n}, temp, golden);
}

// A file being saved goes to a temporary beside it ("<name>.XXXXXX") that the final rename
// puts in its place; a process ended before the rename leaves it behind, and nothing reads it
// (the saves' own table proves the sweep of the program's). The online update's download is no
// such part: the restart must have swept whatever an ended update left of it.
bool isScratch(const QString& part) {
    static const QRegularExpression scratch(QStringLiteral("\\.[A-Za-z0-9]{6}$"));
    return scratch.match(part).hasMatch();
}

// Each rename that puts the user's history text in place comes after the history database's
// writes have reached the disk: the text must never survive a power cut that its commit does
// not.
void expectHistoryDurableAtTextRenames() {
    const QString text = userHistoryTextPath(kGoldenUser);
    const QString history = programPath(kGoldenUser + "/" + kGoldenUser + ".mdb");
    const auto ofHistory = [&history](const QString& file) { return file.startsWith(history); };
    for (const write_faults::RenameSeen& rename : write_faults::renamesSeen()) {
        if (rename.path != text) continue;
        EXPECT_TRUE(std::any_of(rename.written.begin(), rename.written.end(), ofHistory))
            << "the history text was put in place without a write of the history";
        EXPECT_FALSE(std::any_of(rename.unsynced.begin(), rename.unsynced.end(), ofHistory))
            << "the history text was put in place before the commit reached the disk: "
            << rename.unsynced.join(", ").toStdString();
    }
}

// Each file the action renamed into place or aside had its folder synced right after: until
// then a power cut may undo the rename while the steps that count on it survive.
void expectFolderSyncedAfterRenames() {
    for (const QString& path : killed_child::renamedWithoutFolderSync())
        ADD_FAILURE() << "renamed without a sync of its folder: " << path.toStdString();
}

struct Found {
    StoredState state;
    std::optional<QString> textApart;  // where the history text and the database part
    QString told;                      // what the restarted program said
};

// The copies of the draws kept aside under the folders, by name.
QStringList keptFiles(const QString& root) {
    QStringList names;
    QDirIterator files(root, {QStringLiteral("* 保留 *.TXT")}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) names << QFileInfo(files.next()).fileName();
    return names;
}

// The program started again on the folders with the windows the row had open; what the user
// finds then.
Found afterRestart(const QString& root, const WriterSession::OpenWindows& windows) {
    WriterSession restarted(WriterSession::LeftIn{root});
    prepareProgramStart();
    restarted.open(windows);
    QStringList told;
    for (const ScriptedUi::Shown& box : restarted.ui.messages) told << box.text;
    Found found{seenState(restarted.folders()), textApartFromDatabase(), told.join('\n')};
    std::erase_if(found.state.parts, [](const auto& part) { return isScratch(part.first); });
    return found;
}

class CrashTable : public ::testing::TestWithParam<WriterRow> {
  protected:
    static void SetUpTestSuite() { write_faults::install(); }
};

TEST_P(CrashTable, BeforeOrAfterWhereverTheProcessEnds) {
    const WriterRow& row = GetParam();
    if (const auto orders = killed_child::ordersFor(QString::fromLatin1(row.name)))
        runUntilKilled(row, *orders);
    StoredState before, after;
    WriterSession::OpenWindows windows;
    int writes = 0;
    QStringList made;  // what each write was
    // A read of a text from another folder leaves the user's own text as it was (it is the
    // history's text only once a change writes it); other actions leave the two agreeing, and
    // so must every end of them.
    bool textAgrees = false;
    // How many writes the action had made when it named a file it kept (-1: it kept none): an
    // action ended at a write up to then never told it, and the restart must.
    int keptToldAt = -1;
    // The same for the box that told of a file renamed aside, and its text.
    int movedToldAt = -1;
    QString movedTold;
    // The box naming the file that holds the draws a change dropped (a whole read, an update),
    // up to the file's path, and how many writes were made when it came: stored with the change's
    // commit, it is told by the restart of a process ended anywhere after that commit, and while
    // it is up.
    QString droppedTold;
    int droppedToldAt = -1;
    {
        WriterSession session;
        row.setUp(session);
        windows = session.openWindows();
        before = seenState(session.folders());
        session.ui.onMessage = [&](const ScriptedUi::Shown& box) {
            if (keptToldAt < 0 && box.text.contains(QStringLiteral(" 保留 ")))
                keptToldAt = int(write_faults::writesMade().size());
            if (movedToldAt < 0 && box.text.contains(kRenamed)) {
                movedToldAt = int(write_faults::writesMade().size());
                movedTold = box.text;
            }
            if (droppedTold.isEmpty() && box.text.contains(kDropped)) {
                droppedTold = box.text.left(box.text.indexOf(kHeldIn) + kHeldIn.size());
                droppedToldAt = int(write_faults::writesMade().size());
            }
        };
        write_faults::arm(0, Kind::IoError);
        row.act(session);
        writes = write_faults::disarm();
        made = write_faults::writesMade();
        expectHistoryDurableAtTextRenames();
        expectFolderSyncedAfterRenames();
        session.closeAll();
        ASSERT_GT(writes, 0) << "the action wrote nothing";
        const Found completed = afterRestart(session.root(), windows);
        after = completed.state;
        textAgrees = !completed.textApart;
        ASSERT_NE(after, before) << "the action changed nothing";
        for (const QString& part : row.recordParts + row.ownWayParts) {
            before.parts.erase(part);
            after.parts.erase(part);
        }
    }
    std::vector<int> points = crashPoints(row, made, {keptToldAt, movedToldAt, droppedToldAt});
    std::printf("[ crash    ] %d writes, ended at %zu of them\n", writes, points.size());
    if (!droppedTold.isEmpty()) points.insert(points.begin(), kAtTheDropBox);
    for (const int n : points) {
        SCOPED_TRACE((n == kAtTheDropBox
                          ? QStringLiteral("ended with the box of dropped draws up")
                          : QStringLiteral("ended before write %1 of %2").arg(n).arg(writes))
                         .toStdString());
        WriterSession session;
        const QTemporaryDir childTemp;
        ASSERT_EQ(runChild(row, session.root(), childTemp.path(), n), write_faults::kKilledStatus)
            << "the child was not ended at its write";
        const QStringList left = killed_child::leftInTemp(childTemp.path());
        EXPECT_TRUE(left.isEmpty())
            << "the child left these in its temporary folder: " << left.join(", ").toStdString();
        const QStringList damaged = integrityProblems(session.folders());
        EXPECT_TRUE(damaged.isEmpty()) << damaged.join("\n").toStdString();
        const Found restarted = afterRestart(session.root(), windows);
        StoredState found = restarted.state;
        for (const QString& part : row.recordParts + row.ownWayParts) found.parts.erase(part);
        // An action ended before it changed anything leaves the text as the row found it.
        if (textAgrees && found != before) {
            EXPECT_FALSE(restarted.textApart)
                << "the history text and the database disagree after a restart: "
                << restarted.textApart->toStdString();
        }
        EXPECT_FALSE(restarted.told.contains(kLinkMisleads))
            << "told that the link misleads: " << restarted.told.toStdString();
        if (n <= keptToldAt) {
            for (const QString& kept : keptFiles(session.root()))
                EXPECT_TRUE(restarted.told.contains(kept))
                    << kept.toStdString() << " was never named: " << restarted.told.toStdString();
        }
        // A rename is told only where it was made; one made before its box is told at the restart.
        if (found == before) {
            EXPECT_FALSE(restarted.told.contains(kRenamed))
                << "told of a rename never made: " << restarted.told.toStdString();
        } else if (n <= movedToldAt && found == after) {
            EXPECT_TRUE(restarted.told.contains(movedTold))
                << "the rename was never told: " << restarted.told.toStdString();
        }
        // The box of dropped draws is told where the change was made, and only there.
        if (found == before) {
            EXPECT_FALSE(restarted.told.contains(kDropped))
                << "told of draws dropped by a change never made: " << restarted.told.toStdString();
        } else if ((n == kAtTheDropBox || n <= droppedToldAt) && found == after) {
            EXPECT_TRUE(restarted.told.contains(droppedTold + session.root()))
                << "the dropped draws' file was not named: " << restarted.told.toStdString();
        }
        EXPECT_TRUE(found == before || found == after ||
                    (row.keepsPrefix && isPartialAppend(before, found, after, row.derivedParts)))
            << "neither before nor after: against before "
            << differingParts(before, found).join(", ").toStdString() << "; against after "
            << differingParts(after, found).join(", ").toStdString();
        if (HasFailure()) break;  // one point shows the fault; the rest would repeat it
    }
}

INSTANTIATE_TEST_SUITE_P(EveryWriter, CrashTable, ::testing::ValuesIn(everyWriter()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

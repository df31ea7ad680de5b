// Nothing is lost when a write fails. Every action that writes is run once as it should go,
// counting its writes, then again with each of its writes failing in turn (the first 50,
// then every 10th, and the last). After each failure:
//  1. every database file passes its integrity check;
//  2. the disk holds what it held before (or, for a batch of draws, the draws stored before
//     the failure), and what the program holds in memory and shows agrees with it; a record
//     kept beside the commit may be a step apart;
//  3. the user was told, in Chinese, that the action did not complete;
//  4. the same action then succeeds.
// A failure may also leave the action complete: then everything must be as after the run
// without a failure, and the user hears what that run says; a side write the action does
// without (the statistics scratch table, the filter database's copy of the draws) adds one
// notice of its own in Chinese, and only a failure the program cannot see (SQLite passes over
// a failed checkpoint, which writes the database file itself, never its log) adds nothing.
#include <gtest/gtest.h>

#include <QFileInfo>
#include <algorithm>

#include "common/state.h"
#include "faults/outcome.h"
#include "history/keeping/draw_copy.h"
#include "support/write_faults.h"

namespace {

using write_faults::Kind;

// Runs the action with the nth write failing (0: none); the number of writes it made.
int runAction(const WriterRow& row, WriterSession& session, int n, Outcome& outcome) {
    const size_t shownBefore = session.ui.messages.size();
    write_faults::arm(n, n % 2 ? Kind::IoError : Kind::DiskFull);
    row.act(session);
    const int writes = write_faults::disarm();
    outcome = outcomeOf(row, session, shownBefore);
    return writes;
}

// The first 50 writes, then every 10th, and the last; of a row of file steps only, those steps.
std::vector<int> sampledWrites(const WriterRow& row, const QStringList& made) {
    const int writes = int(made.size());
    std::vector<int> ns;
    if (row.fileStepsOnly) {
        for (int n = 1; n <= writes; ++n)
            if (isFileStep(made[n - 1])) ns.push_back(n);
        return ns;
    }
    for (int n = 1; n <= writes; n += n < 50 ? 1 : 10) ns.push_back(n);
    if (ns.empty() || ns.back() != writes) ns.push_back(writes);
    return ns;
}

void dropOwnWayParts(const WriterRow& row, Outcome& outcome) {
    for (const QString& part : row.ownWayParts) outcome.stored.parts.erase(part);
}

// A record the action keeps beside its commit may end a step apart from the run without a
// failure: left behind when its confirmation after the commit fails, or confirmed where the
// filter copy was left behind (the record then stands in for that copy): a write of the copy
// refused, or of the copy's draws that the history let go, kept among the replaced copies
// before the copy is made afresh. With everything else as after the action, the action is
// complete; the next opening settles the record. Only those failures may leave the record so.
void takeRecordParts(const WriterRow& row, const Outcome& after, Outcome& failed) {
    const QString fired = write_faults::firedAt();
    const bool copyBehind = g.dbFilnum && drawCopyBehind(*g.dbFilnum);
    const bool recordsOwn = copyBehind || fired.contains(QLatin1String("filnum.mdb")) ||
                            std::ranges::any_of(row.recordParts, [&fired](const QString& part) {
                                return fired.contains(QFileInfo(part).fileName());
                            });
    if (!recordsOwn) return;
    StoredState rest = failed.stored;
    for (const QString& part : row.recordParts) rest.parts[part] = after.stored.parts.at(part);
    if (rest == after.stored) failed.stored = rest;
}

// What the box of the draws a change dropped says of them, and where a file to hold them could
// not be made.
const QString kDroppedBox = QStringLiteral("不在现在的历史号码中");
const QString kNotHeld = QStringLiteral("未能另存");

// That box is stored in the change's commit and dropped once answered, where it names a file
// that holds the draws. A write refused after it was shown (the drop), or while the file was
// made, leaves it stored, and the next opening tells it again and settles it: everything is
// then as after the action, but for the records kept beside the commit, which nothing reads
// back. `boxAt`: the writes made when the box was shown, -1 where it was not.
void settleTheBoxLeft(const WriterRow& row, WriterSession& session, int n, int boxAt,
                      const Outcome& after, Outcome& failed) {
    if (boxAt < 0 || failed.stored == after.stored) return;
    const bool notHeld = std::ranges::any_of(failed.told, [](const QString& text) {
        return text.contains(kDroppedBox) && text.contains(kNotHeld);
    });
    if (n <= boxAt && !notHeld) return;
    const size_t shown = session.ui.messages.size();
    session.reopen();
    const bool toldAgain =
        std::any_of(session.ui.messages.begin() + qsizetype(shown), session.ui.messages.end(),
                    [](const ScriptedUi::Shown& box) { return box.text.contains(kDroppedBox); });
    Outcome reopened{seenState(session.folders()), {}, {}};
    dropOwnWayParts(row, reopened);
    EXPECT_TRUE(toldAgain) << "the box left stored was not told again";
    // The opening settles the records kept beside the commit as well.
    for (const QString& part : row.recordParts)
        if (after.stored.parts.contains(part))
            reopened.stored.parts[part] = after.stored.parts.at(part);
    if (toldAgain && reopened.stored == after.stored) failed.stored = reopened.stored;
}

class WriterFaults : public ::testing::TestWithParam<WriterRow> {
  protected:
    static void SetUpTestSuite() { write_faults::install(); }
};

TEST_P(WriterFaults, NothingIsLostWhenAWriteFails) {
    const WriterRow& row = GetParam();
    Outcome before, after;
    int writes = 0;
    QStringList made;  // what each write was
    {
        WriterSession session;
        row.setUp(session);
        before = {seenState(session.folders()), row.memory(session), {}};
        writes = runAction(row, session, 0, after);
        made = write_faults::writesMade();
        dropOwnWayParts(row, before);
        dropOwnWayParts(row, after);
        ASSERT_GT(writes, 0) << "the action wrote nothing";
        ASSERT_NE(after.stored, before.stored) << "the action changed nothing";
        session.reopen();
        const QStringList reloaded = row.memory(session);
        ASSERT_TRUE(reloaded == after.memory)
            << "memory differs from the disk: " << firstDifference(after.memory, reloaded);
    }
    for (const int n : sampledWrites(row, made)) {
        WriterSession session;
        row.setUp(session);
        int boxAt = -1;
        session.ui.onMessage = [&boxAt](const ScriptedUi::Shown& box) {
            if (boxAt < 0 && box.text.contains(kDroppedBox))
                boxAt = int(write_faults::writesMade().size());
        };
        Outcome failed;
        runAction(row, session, n, failed);
        dropOwnWayParts(row, failed);
        takeRecordParts(row, after, failed);
        SCOPED_TRACE(QStringLiteral("write %1 of %2 failed: %3")
                         .arg(n)
                         .arg(writes)
                         .arg(write_faults::firedAt())
                         .toStdString());
        settleTheBoxLeft(row, session, n, boxAt, after, failed);
        ASSERT_TRUE(write_faults::fired()) << "the action made fewer writes than before";
        EXPECT_FALSE(showsStatement(failed.told)) << failed.told.join("\n").toStdString();
        const QStringList damaged = integrityProblems(session.folders());
        EXPECT_TRUE(damaged.isEmpty()) << damaged.join("\n").toStdString();
        if (failed.stored == after.stored) {
            EXPECT_TRUE(failed.memory == after.memory)
                << firstDifference(after.memory, failed.memory);
            EXPECT_TRUE(toldAsSuccessPlusNotice(failed.told, after.told))
                << failed.told.join("\n").toStdString() << "\nagainst\n"
                << after.told.join("\n").toStdString();
            if (write_faults::firedAt().endsWith(QLatin1String("-wal"))) {
                EXPECT_TRUE(toldOfFailure(failed.told, after.told))
                    << "a refused write of a transaction passed silently";
            }
            continue;
        }
        EXPECT_TRUE(toldOfFailure(failed.told, after.told)) << failed.told.join("\n").toStdString();
        if (failed.stored == before.stored) {
            EXPECT_TRUE(failed.memory == before.memory)
                << "memory changed: " << firstDifference(before.memory, failed.memory);
        } else {
            EXPECT_TRUE(row.keepsPrefix && isPartialAppend(before.stored, failed.stored,
                                                           after.stored, row.derivedParts))
                << "neither before nor after: against before "
                << differingParts(before.stored, failed.stored).join(", ").toStdString()
                << "; against after "
                << differingParts(after.stored, failed.stored).join(", ").toStdString();
            session.reopen();
            const QStringList reloaded = row.memory(session);
            EXPECT_TRUE(reloaded == failed.memory)
                << "memory differs from the disk: " << firstDifference(failed.memory, reloaded);
        }
        if (HasFailure()) break;  // one failed write shows the fault; the rest would repeat it
        Outcome again;
        runAction(row, session, 0, again);
        dropOwnWayParts(row, again);
        EXPECT_TRUE(again.stored == after.stored)
            << "the action without a failure: "
            << differingParts(after.stored, again.stored).join(", ").toStdString();
        EXPECT_TRUE(again.memory == after.memory) << firstDifference(after.memory, again.memory);
        if (HasFailure()) break;  // one failed write shows the fault; the rest would repeat it
    }
}

INSTANTIATE_TEST_SUITE_P(EveryWriter, WriterFaults, ::testing::ValuesIn(everyWriter()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

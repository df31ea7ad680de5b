// Committing a corrected digit of draw 1 in a 4096-draw history: every later draw is
// re-derived and rewritten (fig, Ylqs), Gailv and the user's history text are rewritten.
#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include "bench_support.h"
#include "history/append_draws.h"
#include "history/draw_store.h"
#include "history/grid_edit.h"
#include "history/history_lines.h"
#include "sqlite_floor.h"
#include "storage/gbk_text.h"

namespace {

void BM_CommitDigitOfDrawOne(benchmark::State& state) {
    std::vector<NewDraw> draws;
    for (const FixtureDraw& draw : benchDraws()) draws.push_back({draw.issue, draw.digits});
    if (draws.size() < 4096) state.SkipWithError("history-4096.txt not found");
    TestUser user(QStringLiteral("user"));
    DbPtr history = Database::open(user.historyPath());
    history->syncEveryCommit();  // as the program's history connection
    DbPtr filnum = Database::open(user.filnumPath());
    if (!AppendDraws(*history, filnum.get(), draws, AppendMode::ReplaceHistory).ok())
        state.SkipWithError("could not store the history");
    RewriteGailv(*history);

    int digit = 0;
    for (auto _ : state) {
        digit = (digit + 1) % 10;
        const EditResult result = commitGridEdit(*history, filnum.get(), 1, 2, digit);
        if (!result.stored) state.SkipWithError(result.error.toUtf8().constData());
    }
}
BENCHMARK(BM_CommitDigitOfDrawOne)->Unit(benchmark::kMillisecond);

// The edit's digit and every Ylqs row of the 4096 draws updated by rowid, and the ten Gailv
// rows, in one transaction synced to the disk; the history text (4096 lines) saved all or
// nothing.
void BM_CommitDigitOfDrawOne_Floor(benchmark::State& state) {
    const FloorHistory rows = benchHistoryRows();
    FloorFile file(TemplateKind::History);
    FloorDb& db = file.db();
    storeHistoryRows(db, rows);
    db.exec("PRAGMA synchronous=FULL");  // the commit is on the disk before the text moves
    QStringList sets;
    for (int c = 10; c <= 39; ++c) sets << QStringLiteral("[ylqs%1] = ?").arg(c);
    FloorStatement digitUpdate(db, "UPDATE [fig] SET [fig1] = ? WHERE [Idx] = ?");
    FloorStatement ylqs(
        db, QStringLiteral("UPDATE [Ylqs] SET %1 WHERE rowid = ?").arg(sets.join(", ")));
    FloorStatement gailv(db,
                         "UPDATE [Gailv] SET [Gailv1] = ?, [Gailv2] = ?, [Gailv3] = ? "
                         "WHERE rowid = ?");
    std::vector<FloorRow> updates;  // the omission counts, then the rowid
    for (size_t i = 0; i < rows.ylqs.size(); ++i) {
        updates.emplace_back(rows.ylqs[i].begin() + 1, rows.ylqs[i].end());
        updates.back().push_back({false, sqlite3_int64(i + 1), 0});
    }
    QByteArray text;
    for (const FixtureDraw& draw : benchDraws())
        text += toGbk(historyTextLine(draw.issue, draw.digits) + QStringLiteral("\r\n"));
    QTemporaryDir textDir;
    const QString textPath = textDir.filePath(QStringLiteral("history.txt"));
    int digit = 0;
    for (auto _ : state) {
        digit = (digit + 1) % 10;
        db.exec("BEGIN");
        runRow(digitUpdate, {{false, digit, 0}, {false, 1, 0}});
        for (const FloorRow& row : updates) runRow(ylqs, row);
        for (int k = 1; k <= 10; ++k)
            runRow(gailv, {{true, 0, 10.0}, {true, 0, 10.0}, {true, 0, 10.0}, {false, k, 0}});
        db.exec("COMMIT");
        saveFloorFile(textPath, text);
    }
}
BENCHMARK(BM_CommitDigitOfDrawOne_Floor)->Unit(benchmark::kMillisecond);

}  // namespace

/*
 * Deletes the last draw or all draws, moving the database tables, the global state g and the
 * user's files in a fixed order. Both operations first record the doomed draws from memory, then
 * change the tables in one transaction, and touch files and the filter copy only after the commit.
 * Deleting one draw recomputes g inside the transaction and so needs a snapshot to go back to;
 * clearing resets g after the commit and needs none.
 */
#include "history/history_delete.h"

#include <algorithm>

#include "common/state.h"
#include "desktop/ui_service.h"
#include "history/draw_store.h"
#include "history/draws_change.h"
#include "history/history_lines.h"
#include "history/history_text.h"
#include "history/history_text_record.h"
#include "history/keeping/draw_copy.h"
#include "history/keeping/removed_draws.h"
#include "history/omission_row.h"

namespace {

// On an empty table max(rowid) is NULL, which equals no rowid, so nothing is deleted.
void deleteLastRow(Database& history, const QString& table) {
    history.run(
        QStringLiteral("DELETE FROM [%1] WHERE rowid = (SELECT max(rowid) FROM [%1])").arg(table));
}

// Memory after the deletion: everything recomputed from what the tables now hold.
void followTables(Database& history) {
    const int rows = history.scalar(QStringLiteral("SELECT count(*) FROM [fig]")).toInt();
    // Capped before the narrowing to int16_t, and set first because the hit counts and percentages
    // below are taken over DrawCount draws.
    g.DrawCount = static_cast<int16_t>(std::min(rows, kMaxDraws));
    g.CurrentOmission = lastOmissionRow(history).value_or(emptyHistoryOmission());
    g.DigitHitCount = countDigitHits(g.DrawDigits, g.DrawCount);
    g.DigitHitPercent = g.DrawCount > 0 ? hitPercents(g.DigitHitCount, g.DrawCount) : HitPercents{};
}

// The draws held in memory from the given one to the last, as the history text writes them.
std::vector<NewDraw> drawsFrom(int first) {
    std::vector<NewDraw> draws;
    for (int n = first; n <= g.DrawCount; ++n) {
        const auto& draw = g.DrawDigits[n];
        draws.push_back({draw[0], {draw[1], draw[2], draw[3]}});
    }
    return draws;
}

}  // namespace

// Only positions 1 to 3 are set; slot 0 of each digit keeps its zero from the initialiser.
OmissionState emptyHistoryOmission() {
    OmissionState state{};
    for (auto& digit : state)
        for (int p = 1; p <= 3; ++p) digit[p] = 1;
    return state;
}

std::optional<OmissionState> lastOmissionRow(Database& history) {
    const std::optional<OmissionCounts> counts = lastOmissionCounts(history);
    if (!counts) return std::nullopt;
    return omissionStateWithZeros(*counts);
}

std::optional<HistoryView> deleteLastDraw(Database& history, Database* filnum) {
    if (g.DrawCount < 1) return std::nullopt;
    // Must be taken before followTables changes g, as a rollback of the database does not bring
    // memory back.
    const HistorySnapshot before;
    HistoryTextChange text;
    try {
        Database::Transaction transaction(history);
        advanceChangeAboveCopies(history, g.CurrentUser);
        settleRemovedDraws(history, g.CurrentUser);
        // Runs while DrawCount still includes the doomed draw: with 120 draws, drawsFrom(120)
        // yields just that one. followTables then lowers the count to 119, and the text is staged
        // with those 119.
        recordRemovedDraws(history, drawsFrom(g.DrawCount));
        deleteLastRow(history, QStringLiteral("fig"));
        deleteLastRow(history, QStringLiteral("Ylqs"));
        followTables(history);
        RewriteGailv(history);
        text.stage(history, g.DrawDigits, g.DrawCount);
        transaction.commit();
    } catch (const DbError& e) {
        before.restore();
        ui().message(QStringLiteral("删除上次历史号码失败，历史号码没有改变。\n") + e.message(),
                     QString(), MsgIcon::Critical, MsgButtons::Ok);
        return std::nullopt;
    }
    text.place();
    followHistory(filnum, history);
    g.HistoryGridBuilt = false;
    return currentHistoryView();
}

std::optional<HistoryView> clearHistory(Database& history, Database* filnum) {
    if (ui().message(QStringLiteral("确实要清空吗,确认后将清空该种彩票的历史数据."),
                     QStringLiteral("清空确认"), MsgIcon::Question,
                     MsgButtons::OkCancel) != MsgResult::Ok)
        return std::nullopt;
    // All three tables or none: a half-cleared history would leave memory and tables apart.
    try {
        Database::Transaction transaction(history);
        advanceChangeAboveCopies(history, g.CurrentUser);
        settleRemovedDraws(history, g.CurrentUser);
        recordRemovedDraws(history, drawsFrom(1));
        history.run(QStringLiteral("DELETE FROM [fig]"));
        history.run(QStringLiteral("DELETE FROM [Ylqs]"));
        history.run(QStringLiteral("UPDATE [Gailv] SET [Gailv1] = 0, [Gailv2] = 0, [Gailv3] = 0"));
        transaction.commit();
    } catch (const DbError& error) {
        ui().message(QStringLiteral("清空历史数据失败，历史数据没有改变：") + error.message(),
                     QStringLiteral("数据库错误"), MsgIcon::Critical, MsgButtons::Ok);
        return std::nullopt;
    }
    // Recorded only once the clear is committed, under the change number the history then has.
    recordClear(g.CurrentUser, drawsChangeNumber(history));
    followHistory(filnum, history);
    g.DrawCount = 0;
    g.CurrentOmission = emptyHistoryOmission();
    g.DigitHitCount = {};
    g.DigitHitPercent = {};
    g.HistoryGridBuilt = false;
    return clearedHistoryView();
}

/*
 * Stores a batch of new draws, deriving each from the state the one before it left, and brings g
 * and the filter copy into line with the result. AppendDraws takes its starting state from g,
 * storeRows writes the rows and collects what it derived, and applyToMemory then carries that into
 * g. Since g changes before the batch commits, a snapshot taken at the start undoes those changes
 * if a later step throws. The filter copy is touched only after the commit.
 */
#include "history/append_draws.h"

#include <optional>
#include <stdexcept>

#include "history/draw_record.h"
#include "history/draw_store.h"
#include "history/draws_change.h"
#include "history/history_text_record.h"
#include "history/keeping/draw_copy.h"
#include "history/keeping/removed_draws.h"

namespace {

// Holds all that applyToMemory needs, so g can stay untouched while the rows are being written.
struct DerivedDraw {
    int n = 0;
    NewDraw draw;
    DrawParams params;
    OmissionState omissionAfter{};
};

// Where the derivation of the first new draw starts.
struct Start {
    int drawCount = 0;
    std::optional<DrawTriple> previous;
    OmissionState omission{};
};

Start startFor(AppendMode mode) {
    // At this point g still holds the draws to be replaced, so nothing is read from it: numbering
    // starts at 1 and the first draw has no predecessor.
    if (mode == AppendMode::ReplaceHistory) return {};  // every omission count 0
    Start start{g.DrawCount, std::nullopt, g.CurrentOmission};
    if (g.DrawCount > 0) start.previous = drawTriple(g.DrawCount);
    return start;
}

// Derives and writes the draws, each under its own savepoint, until the first failure.
std::vector<DerivedDraw> storeRows(Database& history, const Start& start,
                                   const std::vector<NewDraw>& draws, int count, QString& error) {
    std::vector<DerivedDraw> stored;
    stored.reserve(count);
    DrawRowWriter writer(history);
    std::optional<DrawTriple> previous = start.previous;
    OmissionState omission = start.omission;
    for (int i = 0; i < count; ++i) {
        const NewDraw& draw = draws[i];
        const int n = start.drawCount + 1 + i;
        try {
            // The derivation needs the counts from before this draw. After the advance the drawn
            // digits stand at 0, and ZnumY and YlZfnum would come out as 0.
            const DrawParams params = DeriveDrawParams(draw.digits, previous, omission);
            const OmissionState after = AdvanceOmission(omission, draw.digits);
            // Ties the fig row and the Ylqs row together: if the second insert throws, the first
            // is undone as well.
            Database::Transaction one(history);
            writer.writeFig(n, draw.issue, draw.digits, params);
            writer.writeYlqs(draw.issue, after);
            one.commit();
            stored.push_back({n, draw, params, after});
            // Moves on only after the commit, so the next draw builds on stored data.
            previous = draw.digits;
            omission = after;
        } catch (const DbError& e) {
            // The error is recorded and not rethrown, so the caller can still commit the earlier
            // draws: a failure at the third of five leaves two. Later draws can't be skipped to,
            // as they depend on this one.
            error = e.message();
            break;
        } catch (const std::exception& e) {
            error = QString::fromStdString(e.what());
            break;
        }
    }
    return stored;
}

void applyToMemory(AppendMode mode, const std::vector<DerivedDraw>& stored) {
    // DrawDigits and Params aren't cleared, so slots above the new DrawCount keep old content and
    // readers must stop at DrawCount.
    if (mode == AppendMode::ReplaceHistory) {
        g.DrawCount = 0;
        g.DigitHitCount = {};
        g.DigitHitPercent = {};
        g.CurrentOmission = {};
    }
    for (const DerivedDraw& d : stored) {
        g.DrawDigits[d.n] = {d.draw.issue, d.draw.digits[0], d.draw.digits[1], d.draw.digits[2]};
        storeParams(g.Params, d.n, d.params);
        g.CurrentOmission = d.omissionAfter;
        addDigitHits(g.DigitHitCount, d.draw.digits);
        // The cast can't overflow, as the free-slot limit keeps the index at 4096 or below.
        g.DrawCount = static_cast<int16_t>(d.n);
    }
}

// The filter database's draw copy follows on its own connection, whole or not at all; a copy
// it cannot take never stops the history. A replaced history is copied afresh, so the copy
// keeps none of the draws it replaced.
void copyToFilter(Database* filnum, Database& history, AppendMode mode,
                  const std::vector<DerivedDraw>& stored) {
    // Comes before the check for an empty batch, so that a history emptied without any new draw
    // also reaches the copy.
    if (mode == AppendMode::ReplaceHistory) return followHistory(filnum, history);
    if (!filnum || stored.empty()) return;
    updateDrawCopy(*filnum, history, [&stored](Database& copy) {
        DrawCopyWriter writer(copy);
        for (const DerivedDraw& d : stored) writer.write(d.n, d.draw.issue, d.draw.digits);
    });
}

}  // namespace

AppendResult AppendDraws(Database& history, Database* filnum, const std::vector<NewDraw>& draws,
                         AppendMode mode, const std::function<void()>& alsoInTransaction) {
    AppendResult result;
    std::vector<DerivedDraw> stored;
    const HistorySnapshot before;
    try {
        const Start start = startFor(mode);
        const int freeSlots = kMaxDraws - start.drawCount;
        // With 4090 draws held and 10 given, 6 slots are free and 6 draws are offered.
        result.offered = std::max(0, std::min(static_cast<int>(draws.size()), freeSlots));
        Database::Transaction batch(history);
        advanceChangeAboveCopies(history, g.CurrentUser);
        if (mode == AppendMode::ReplaceHistory) {
            history.run(QStringLiteral("DELETE FROM [fig]"));
            history.run(QStringLiteral("DELETE FROM [Ylqs]"));
        }
        stored = storeRows(history, start, draws, result.offered, result.error);
        settleRemovedDraws(history, g.CurrentUser);
        // Must run before RewriteGailv, which computes the percentages from the counts and
        // DrawCount in g.
        applyToMemory(mode, stored);
        RewriteGailv(history);
        if (alsoInTransaction && result.ok()) alsoInTransaction();
        batch.commit();
    } catch (const DbError& e) {
        // The batch transaction has already been unwound when the handler runs. result.stored is
        // still 0, so draws that storeRows had written count as unsaved too.
        before.restore();
        result.error = e.message();
        return result;  // rolled back: memory as it was
    } catch (const std::exception& e) {
        before.restore();
        result.error = QString::fromStdString(e.what());
        return result;
    }
    result.stored = static_cast<int>(stored.size());
    copyToFilter(filnum, history, mode, stored);
    return result;
}

// With 5 offered and 2 stored the text reports 2 saved and 3 not; draws beyond the free slots
// appear in neither number. The error goes in last, so a percent sign in it can't be taken for a
// placeholder.
QString appendFailureText(const AppendResult& result) {
    return QStringLiteral("保存历史号码时出错，已保存 %1 期历史号码，其余 %2 期未保存。\n%3")
        .arg(result.stored)
        .arg(result.offered - result.stored)
        .arg(result.error);
}

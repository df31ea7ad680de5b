#pragma once
// Turning new draws into stored history: each draw is derived in order, written to fig
// and Ylqs of the history database (one transaction per batch, one savepoint per draw,
// Gailv rewritten in the same transaction) and copied to the filter database's fig. Memory
// follows only what was committed.
#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

#include "history/history_lines.h"
#include "storage/database.h"

enum class AppendMode {
    Continue,        // behind the draws held, from the current omission state
    ReplaceHistory,  // empties fig and Ylqs first; counts and omission start from 0
};

struct AppendResult {
    int offered = 0;  // draws that fit the free slots
    int stored = 0;   // draws committed
    QString error;    // empty when every offered draw was stored
    bool ok() const { return error.isEmpty(); }
};

// Stores the draws behind g.DrawCount (or as the whole history) and rewrites Gailv. Draws
// beyond slot 4096 are dropped. A draw that cannot be stored rolls back to its savepoint and
// ends the batch; the draws before it stay committed. Only committed draws reach g
// (DrawCount, DrawDigits, Params, CurrentOmission, DigitHitCount, DigitHitPercent); if the
// batch itself cannot be committed nothing changes. `alsoInTransaction` runs when every
// draw was stored, with g already showing them, just before the commit; a DbError it throws
// rolls the whole batch back. The filter copy follows on its own connection, all or nothing;
// a refusal there is told and leaves the history as stored (filnum may be null).
AppendResult AppendDraws(Database& history, Database* filnum, const std::vector<NewDraw>& draws,
                         AppendMode mode = AppendMode::Continue,
                         const std::function<void()>& alsoInTransaction = {});

// What to tell the user after a batch that stopped early.
QString appendFailureText(const AppendResult& result);

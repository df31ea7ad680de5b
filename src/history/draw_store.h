#pragma once
// Turning derived draws into stored rows: table fig and Ylqs of the history database, the
// draw copy fig of the filter database, and the digit percentages of table Gailv.
#include <QSqlQuery>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <vector>

#include "common/state.h"
#include "history/draw_record.h"
#include "storage/database.h"

using HitCounts = decltype(Module1::DigitHitCount);      // [position 1..3][digit]
using HitPercents = decltype(Module1::DigitHitPercent);  // [position 1..3][digit]

// fig0 as stored: the issue, or the draw index when the draw has no issue number (0).
int32_t storedIssue(int n, int32_t issue);
// The fig row of draw n: Idx = n, fig0 = storedIssue(n, issue), the digits and the fields.
DrawRecord drawRecord(int n, int32_t issue, const DrawTriple& digits, const DrawParams& params);

// Prepared inserts into fig and Ylqs of the history database, so a batch of draws costs
// one statement preparation inside the caller's transaction. The database must outlive it.
class DrawRowWriter {
  public:
    explicit DrawRowWriter(Database& history);

    // Inserts the record as a row of fig: Idx, fig0..fig3 and the 45 derived fields.
    void writeFig(const DrawRecord& record);
    // The same for drawRecord(n, issue, digits, params).
    void writeFig(int n, int32_t issue, const DrawTriple& digits, const DrawParams& params);
    // The Ylqs row: qihao = the issue unchanged, ylqs<10p+d> = omission[d][p].
    void writeYlqs(int32_t issue, const OmissionState& omission);

    // Draw n of g: g.DrawDigits and g.Params at n; the Ylqs row takes g.CurrentOmission,
    // so it runs after the draw's AdvanceOmission.
    void writeFig(int n);
    void writeYlqs(int n);

  private:
    Statement fig_;
    Statement ylqs_;
};

// Appends to the filter database's draw copy fig. The history-pattern filters may have
// re-created that table with fig0..fig3 only, so only the columns it has are written.
class DrawCopyWriter {
  public:
    // Throws DbError when the table has none of idx, fig0..fig3 (it is missing).
    explicit DrawCopyWriter(Database& filnum);

    void write(int n, int32_t issue, const DrawTriple& digits);
    void write(int n);  // draw n of g.DrawDigits

  private:
    static constexpr int kIndex = -2, kIssue = -1;
    Statement insert_;
    std::vector<int> sources_;  // per bound column: kIndex, kIssue or the digit's index 0..2
};

// DigitHitCount of one draw: each position's digit counts once (digits outside 0..9 never).
void addDigitHits(HitCounts& counts, const DrawTriple& digits);
// DigitHitCount of draws 1..drawCount.
HitCounts countDigitHits(const decltype(Module1::DrawDigits)& draws, int drawCount);
// DigitHitPercent: count / drawCount x 100, unrounded. drawCount must be above 0.
HitPercents hitPercents(const HitCounts& counts, int drawCount);

// The history in memory (DrawCount, DrawDigits, the parameter arrays, the omission state,
// the hit counts and percentages) as it was when taken, so that an action whose transaction
// fails can put memory back in line with the tables.
class HistorySnapshot {
  public:
    HistorySnapshot();
    void restore() const;

  private:
    struct Data;
    std::shared_ptr<const Data> data_;
};

// Recomputes g.DigitHitPercent from g.DigitHitCount (kept as it is when g.DrawCount is 0)
// and overwrites the first ten rows of Gailv in rowid order, row k for digit k, in one
// transaction. Returns the number of rows written: fewer than 10 means the table is short.
int RewriteGailv(Database& history);
// The same with the given percentages, g untouched.
int writeGailv(Database& history, const HitPercents& percents);

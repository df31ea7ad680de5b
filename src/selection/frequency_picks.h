#pragma once
// Picks by how often each digit came at a position: over all draws (the stored percentages
// of Gailv) or over an interval of issues or the most recent draws (counted into Gailvtmp
// first). Picks go through the main window's toggle, only for digits not yet picked.
#include <QString>
#include <cstdint>
#include <vector>

#include "storage/database.h"

class MainWindowApi;

enum class Frequency { High, Low };

// Title and prompt of the question for the number of digits to pick; `where` names the
// positions served ("所有位", "1位", ...) or is empty for the main window's commands.
QString frequencyTitle(Frequency order);
QString frequencyPrompt(Frequency order, const QString& where = QString());

// The draws a frequency pick counts, as the range dialog hands them over.
enum class PickRange { AllDraws, Interval, RecentDraws };
struct RangeChoice {
    PickRange kind = PickRange::AllDraws;
    int32_t XhLngMin = 0;  // first issue of the interval, included
    int32_t XhLngMax = 0;  // last issue of the interval, included
    int32_t XhlngQs = 0;   // number of most recent draws
};

// The two tables a ranking reads: the stored percentages over all draws, or the counts of
// the last counted range.
enum class RankSource { Gailv, Gailvtmp };

// The digits of a position ranked by the table's Gailv<p> column, most frequent first for
// High; equal values take the digits in ascending order, so a ranking always repeats.
std::vector<int> rankDigits(Database& history, RankSource source, int position, Frequency order);

// Walks the ranking and picks each digit not yet picked at the position until n new picks
// are made or the ranking ends; returns how many were picked.
int rankingWalk(MainWindowApi& picks, int position, int n, const std::vector<int>& ranking);

// Rewrites the Gailvtmp count column of each position served (row k for digit k, in stored
// order): one grouped count per position, all writes in one transaction.
void countIntoGailvtmp(Database& history, const std::vector<int>& positions,
                       const RangeChoice& range, int drawCount);

// A whole frequency command once N and the range are known: count when the range asks for
// it, then rank and walk each position in turn. A failed count throws DbError before any
// pick (nothing is ranked on stale counts); a failed ranking skips its position.
void frequencyPick(Database& history, MainWindowApi& picks, const std::vector<int>& positions,
                   Frequency order, int n, const RangeChoice& range, int drawCount);

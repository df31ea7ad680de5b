#pragma once
// The history-pattern filters: each compares the rows of a combination table with the draws
// of a history window, the latest n draws, and takes out the rows like one of them:
//   - OddEven, BigSmall: the same parity / big-small pattern position by position;
//   - SameDigits: the same three digits in any order (on NumstringArr);
//   - SameOrder: the same digits position by position (on Numstring, "3 0 1 ");
//   - equal positions: at least k positions equal to one draw (k = 3, 2; the stored kinds
//     with k = 6, 5, 4 can never match three positions and take nothing out).
// The draw side is computed here from the draws given, the row side by one set-based
// statement; no table is left behind in the filter database, and its draw copy `fig` is
// never touched.
#include <QString>
#include <QVariant>
#include <array>
#include <optional>
#include <vector>

class Database;

using DrawKeyDigits = std::array<int, 3>;

// The draws a count selects for the pattern and same-digit filters, latest first: 0 selects
// every draw; otherwise the latest draws, as many as the count's whole part, at most all of
// them (a count below 1 or negative selects none). Read from g.DrawDigits, 1..g.DrawCount.
std::vector<DrawKeyDigits> historyWindow(double count);

// The draws the equal-position filters compare with for a count n, latest first. 0 takes
// every draw. Otherwise the bound row g.DrawCount - n + 1, rounded to the nearest with
// halves to even, must be a draw: its issue number is the bound, and every draw whose issue
// number is at least that one takes part (the last n draws while issue numbers rise with
// the draws). Nothing when the bound row is no draw (n above g.DrawCount, or negative): the
// filter then does not run.
struct EqualPositionDraws {
    std::vector<DrawKeyDigits> draws;
    std::optional<int32_t> issueBound;  // none when every draw takes part
};
std::optional<EqualPositionDraws> equalPositionDraws(double count);

// The reason: caption, " 检索 ", the count as typed or stored, " 期".
QString historyReason(const QString& caption, const QVariant& count);

enum class HistoryMatch { OddEven, BigSmall, SameDigits, SameOrder };

// The key of a draw as the filter's row key holds it: OddEven "110" for 3 5 4, BigSmall
// "0-10" (-1 for a big digit), SameDigits "013" for 3 0 1, SameOrder "3 0 1 ".
QString historyDrawKey(HistoryMatch match, const DrawKeyDigits& draw);

// One filtering operation in one transaction: the undo point, the row key of every row
// (Numstring; NumstringArr for SameDigits, built first when buildSortedKey), then the rows
// still in whose key is a draw's key go out with the reason. Throws DbError with nothing
// changed. Returns the rows taken out.
int runHistoryPatternFilter(Database& db, const QString& table, HistoryMatch match,
                            const std::vector<DrawKeyDigits>& draws, const QString& reason,
                            bool buildSortedKey = false);

// The equal-position family: the undo point, then every row with at least k positions equal
// to one of the draws goes out with the reason, also a row already out (which stays out and
// takes this reason). Throws DbError with nothing changed. Returns the rows marked.
int runEqualPositionFilter(Database& db, const QString& table, int k,
                           const std::vector<DrawKeyDigits>& draws, const QString& reason);

#pragma once
// The prize check: every row of a combination table (zuhe or the group template zuheMoban)
// scored against the latest draw as a bet of 2 for the rows still in. The score lives in
// work columns of the table: jiben, the longest run of positions matching the draw in place
// (3 is an exact hit), and jing, the prize of an exact hit; temp and tebie go with them.
#include <QString>
#include <QVariantList>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "workbench/number_list.h"

class Database;

// The tables a prize check may score: "zuhe" and "zuheMoban" (any letter case) give their
// name, bare or bracketed for a statement; any other text is a DbError.
QString prizeTableName(const QString& table);
QString prizeTableSql(const QString& table);

// Drops and re-adds the work columns, then scores every row against the draw's digits and
// gives the exact hits the prize. One transaction: on DbError the table is as it was.
void scorePrizeTable(Database& db, const QString& table, const std::array<int, 3>& draw,
                     int32_t prize);

struct PrizeTotals {
    qint64 rowsIn = 0;   // rows still in: the bets
    qint64 rowsOut = 0;  // rows filtered out
    qint64 hitsIn = 0;   // exact hits among the bets
    qint64 hitsOut = 0;  // exact hits among the filtered-out rows
    qint64 income = 0;   // sum of the bets' prizes
    qint64 cost() const { return 2 * rowsIn; }
    qint64 balance() const { return income - cost(); }
};
// The counts and money of a scored table.
PrizeTotals prizeTotals(Database& db, const QString& table);

// The two lists of the window: the bets and the filtered-out rows (with their reasons).
enum class PrizeSide { RowsIn, RowsOut };
// The whole list in table order, or sorted by hit length, exact hits first.
NumberListQuery prizeListQuery(const QString& table, PrizeSide side, bool sorted);
// One page: the rows whose idx lies in pageStart * 10000 + 1 .. pageStart * 10000 + 10000, in
// table order, without the reason column.
NumberListQuery prizePageQuery(const QString& table, PrizeSide side, int32_t pageStart);
// The page box's text as pageStart: the number minus 1, halves to even; nothing when it is
// not a number or the page's last index does not fit in 32 bits.
std::optional<int32_t> prizePageStart(const QString& pageText);

// Every record of a list, each as its column values.
struct PrizeRows {
    int columns = 0;
    std::vector<QVariantList> rows;
};
PrizeRows fetchPrizeRows(Database& db, const NumberListQuery& list);

#pragma once
// Table Ylqs of the history database: one row per draw, the k-th in stored (rowid) order
// belonging to draw k, with the draw's issue in qihao and, after that draw, the omission
// count of digit d at position p in ylqs<10p+d>. Every statement that reads or writes those
// counts names them through omissionColumnList() and reads or binds them here.
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

#include "history/draw_record.h"
#include "storage/database.h"

// The omission columns in stored order, each in brackets: ylqs10..ylqs19 for digits 0..9 at
// position 1, then ylqs20..ylqs29 and ylqs30..ylqs39.
const QStringList& omissionColumns();
// The same joined with ", ", for a SELECT or an INSERT.
const QString& omissionColumnList();

// One row's counts by [position 1..3][digit] (position 0 unused): each as the column's value
// converts to a whole number (QVariant::toInt), nothing where the column is NULL or holds
// what is no number.
using OmissionCounts = std::array<std::array<std::optional<int>, 10>, 4>;

// The counts in the columns first .. first + 29 of the row the statement stands on, those
// columns selected as omissionColumnList() lists them.
OmissionCounts omissionCounts(const Statement& row, int first = 0);

// The counts as an omission state, each narrowed to int16_t: nothing when one is missing.
std::optional<OmissionState> omissionState(const OmissionCounts& counts);
// omissionState(omissionCounts(row, first)), with a row of integers read in one call: for the
// loops over every row of the history.
std::optional<OmissionState> omissionStateOf(const Statement& row, int first = 0);
// The same with each missing count taken as 0.
OmissionState omissionStateWithZeros(const OmissionCounts& counts);

// Binds the state's counts to the parameters first .. first + 29 in the order of
// omissionColumnList().
void bindOmission(Statement& statement, int first, const OmissionState& state);

// The readers of a row. A column Ylqs lacks (a database altered by hand) is a missing count in
// each, as a NULL is: the other counts are read.
// The counts of the last row (after the latest draw); nothing when Ylqs is empty.
std::optional<OmissionCounts> lastOmissionCounts(Database& history);
// The counts of the row of draw k (the k-th row), k from 1; nothing when there is none.
std::optional<OmissionCounts> omissionCountsOfDraw(Database& history, int k);
// The counts of the last row whose qihao is the issue; nothing when there is none.
std::optional<OmissionCounts> latestOmissionCountsOfIssue(Database& history, int32_t issue);

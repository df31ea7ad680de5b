#pragma once
// What the number, group and history filters share: the two text keys of a combination row
// (Numstring in position order, NumstringArr sorted), the sort of the entered digits, the
// reading of a count as a dialogue typed it or a template step stored it, and the "*"
// patterns the filters match the keys with (SQLite GLOB: "*" any run, as the patterns need).
#include <QString>
#include <QStringList>
#include <QVariant>
#include <array>
#include <cstdint>
#include <optional>

class Database;

// NumstringArr of every row, in or out: the three digits ascending without separator
// (3 0 1 -> "013"). One statement; the caller's transaction covers it.
void buildSortedDigits(Database& db, const QString& table);
// Numstring of every row, in or out: the digits in position order, one blank between them
// (3 0 1 -> "3 0 1").
void writeOrderedKey(Database& db, const QString& table);
// The key column a number or group filter matches: NumstringArr in any order, else Numstring.
QString keyColumn(bool orderFree);

// Sorts digits[1..n] ascending by exchanges; equal entries are not swapped, the rest stays.
void sortEnteredDigits(std::array<int16_t, 11>& digits, int n);

// The value of a count as typed or stored; nothing when it is empty or not a number.
std::optional<double> countValue(const QVariant& count);
// Its whole part: how many entries or draws a count of 2.5 stands for (2).
std::optional<int> wholeCount(const QVariant& count);

// "*" + text + "*".
QString starred(const QString& text);

// "UPDATE <table> SET [preunslt] = [unslt]": the undo point of one filtering operation.
void snapshotFilterState(Database& db, const QString& table);

// " (<key> GLOB ? OR <key> GLOB ? ...)" with `count` placeholders; "negated" puts NOT before
// each test. Empty when count is 0.
QString globAny(const QString& key, int count, bool negated = false);
QVariantList toParams(const QStringList& values);

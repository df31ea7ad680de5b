#pragma once
// The parameter distribution view's numbers: for one fig column, how many draws hold each
// whole number from the column's smallest to its largest value.
#include <QString>
#include <vector>

class Database;

struct ValueCount {
    int value;
    int count;
};

// One entry per whole number from the minimum to the maximum, ascending, values that no
// draw has included with count 0. Empty when the column holds no value (an empty history,
// or fig4..fig7 that are never written). `column` must be a column of fig. Throws DbError.
std::vector<ValueCount> valueDistribution(Database& history, const QString& column);

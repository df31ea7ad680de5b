/*
 * Computes three digit-pattern values in C++ instead of SQL. Each compute function hands
 * rowFunctionValue a name and a captureless lambda, which turns the raw integers into TickedValues
 * through tickedOf and passes them to one of the plain counting functions.
 */
#include "workbench/conditions/pattern_pages.h"

namespace {

// The number of distinct values among the first n of a list.
template <size_t N>
int distinctAmong(const std::array<int, N>& values, int n) {
    int distinct = 0;
    // Stops at n because unused slots hold no value of the row. For the digits 4 and 7, acValue
    // fills one difference, 3, and the zeros left behind it would otherwise count as a second
    // value.
    for (int i = 0; i < n; ++i) {
        bool earlier = false;
        for (int j = 0; j < i; ++j) earlier = earlier || values[j] == values[i];
        distinct += earlier ? 0 : 1;
    }
    return distinct;
}

}  // namespace

int acValue(const TickedValues& t) {
    // In the order (2,1), (3,1), (3,2), signed: 1 3 2 has 2, 1, -1.
    std::array<int, 3> differences{};
    int n = 0;
    for (int a = 1; a < t.count; ++a)
        for (int b = 0; b < a; ++b) differences[n++] = t.value[a] - t.value[b];
    return distinctAmong(differences, n);
}

int distinctDigitCount(const TickedValues& t) { return distinctAmong(t.value, t.count); }

int repeatedValueCount(const TickedValues& t) {
    std::array<int, 10> seen{};
    int repeated = 0;
    for (int i = 0; i < t.count; ++i) {
        const int d = t.value[i];
        if (d < 0 || d > 9) continue;  // not a digit: it cannot repeat one
        // Tests for exactly 2 so that a value is counted once, at its second occurrence; a third
        // one raises seen to 3 and adds nothing.
        if (++seen[d] == 2) ++repeated;
    }
    return repeated;
}

std::optional<PageValue> computeAcValue(Database& db, const ConditionPage&, const PageInputs& in) {
    return rowFunctionValue(
        db, "ac_value", [](const int* a) -> qint64 { return acValue(tickedOf(a)); }, in);
}

std::optional<PageValue> computeDistinctDigits(Database& db, const ConditionPage&,
                                               const PageInputs& in) {
    return rowFunctionValue(
        db, "distinct_digits",
        [](const int* a) -> qint64 { return distinctDigitCount(tickedOf(a)); }, in);
}

std::optional<PageValue> computeRepeatedDigits(Database& db, const ConditionPage&,
                                               const PageInputs& in) {
    return rowFunctionValue(
        db, "repeated_digits",
        [](const int* a) -> qint64 { return repeatedValueCount(tickedOf(a)); }, in);
}

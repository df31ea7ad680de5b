#include "workbench/conditions/pattern_pages.h"

#include "common/database.h"

namespace {

// The number of distinct values among the first n of a list.
template <size_t N>
int distinctAmong(const std::array<int, N>& values, int n) {
    int distinct = 0;
    for (int i = 0; i < n; ++i) {
        bool earlier = false;
        for (int j = 0; j < i; ++j) earlier = earlier || values[j] == values[i];
        distinct += earlier ? 0 : 1;
    }
    return distinct;
}

}  // namespace

TickedValues tickedDigits(const Digits& digits, const std::array<int, 3>& weights) {
    TickedValues t;
    for (int k = 0; k < 3; ++k)
        if (weights[k] == 1) t.value[t.count++] = digits[k];
    return t;
}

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
        if (++seen[d] == 2) ++repeated;
    }
    return repeated;
}

PageValue rowFunctionValue(Database& db, const char* name, qint64 (*body)(const int* arguments),
                           const PageInputs& in) {
    db.defineFunction(name, 6, body);
    return {QStringLiteral("%1([fig1], [fig2], [fig3], ?, ?, ?)").arg(QLatin1String(name)),
            {in.weights[0], in.weights[1], in.weights[2]}};
}

Digits digitsOf(const int* arguments) { return {arguments[0], arguments[1], arguments[2]}; }

std::array<int, 3> weightsOf(const int* arguments) {
    return {arguments[3], arguments[4], arguments[5]};
}

TickedValues tickedOf(const int* arguments) {
    return tickedDigits(digitsOf(arguments), weightsOf(arguments));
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

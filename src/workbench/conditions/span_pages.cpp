/*
 * Computes the spans through functions registered on the connection: each unpacks a row's
 * arguments, keeps the values at the ticked positions and passes them to spanOf with its own
 * start. The omission variant first swaps the digits for their counts in the shared
 * g.CurrentOmission.
 */
#include "workbench/conditions/span_pages.h"

#include "common/state.h"

int spanOf(const TickedValues& values, int smallestStart) {
    // Counts 120 and 150 with start 99 give 150 - 99 = 51, since neither lowers the start.
    int largest = 0;
    int smallest = smallestStart;
    for (int i = 0; i < values.count; ++i) {
        if (values.value[i] > largest) largest = values.value[i];
        if (values.value[i] < smallest) smallest = values.value[i];
    }
    return largest - smallest;
}

Digits omissionsOf(const Digits& digits, const OmissionState& omission) {
    Digits counts{};
    // Positions in the omission table count from 1, hence k + 1; the range test keeps a stray
    // digit from indexing outside it.
    for (int k = 0; k < 3; ++k)
        if (digits[k] >= 0 && digits[k] <= 9) counts[k] = omission[digits[k]][k + 1];
    return counts;
}

std::optional<PageValue> computeSpan(Database& db, const ConditionPage&, const PageInputs& in) {
    return rowFunctionValue(
        db, "digit_span",
        [](const int* a) -> qint64 { return spanOf(tickedOf(a), kDigitSpanStart); }, in);
}

std::optional<PageValue> computeOmissionSpan(Database& db, const ConditionPage&,
                                             const PageInputs& in) {
    // The counts are those of the moment the statement runs, within the same user action.
    return rowFunctionValue(
        db, "omission_span",
        [](const int* a) -> qint64 {
            // The counts are looked up before the ticks apply, because tickedDigits packs its
            // values and loses their positions.
            return spanOf(tickedDigits(omissionsOf(digitsOf(a), g.CurrentOmission), weightsOf(a)),
                          kOmissionSpanStart);
        },
        in);
}

#include "workbench/conditions/span_pages.h"

#include "common/state.h"

int spanOf(const TickedValues& values, int smallestStart) {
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
    for (int k = 0; k < 3; ++k)
        if (digits[k] >= 0 && digits[k] <= 9) counts[k] = omission[digits[k]][k + 1];
    return counts;
}

void computeSpan(Database& db, const QString& tableSql, const ConditionPage&,
                 const PageInputs& in) {
    setValuesRowByRow(db, tableSql, [&in](const Digits& d) {
        return spanOf(tickedDigits(d, in.weights), kDigitSpanStart);
    });
}

void computeOmissionSpan(Database& db, const QString& tableSql, const ConditionPage&,
                         const PageInputs& in) {
    const OmissionState omission = g.CurrentOmission;
    setValuesRowByRow(db, tableSql, [&in, &omission](const Digits& d) {
        return spanOf(tickedDigits(omissionsOf(d, omission), in.weights), kOmissionSpanStart);
    });
}

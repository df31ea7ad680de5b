/*
 * Builds the question for an omission bound and picks the digits whose latest omission count meets
 * it, leaving the picking itself to the main window.
 */
#include "selection/omission_picks.h"

#include "common/main_window_api.h"
#include "common/state.h"
#include "history/omission_row.h"

OmissionQuestion omissionQuestion(OmissionTest test) {
    if (test == OmissionTest::AtLeast)
        return {
            QStringLiteral("高次遗漏选号"),
            QStringLiteral("请在下面填写需要选择的遗漏次数高于的条件（比如填“6”将选择遗漏次数大于"
                           "或等于“6”的号码），软件将自动检索相应号码并选号"),
            QStringLiteral("6")};
    return {QStringLiteral("低次遗漏选号"),
            QStringLiteral("请在下面填写需要选择的遗漏次数低于的条件（比如填“3”将选择遗漏次数小于"
                           "或等于“3”的号码），软件将自动检索相应号码并选号"),
            QStringLiteral("3")};
}

int omissionPick(Database& history, MainWindowApi& picks, OmissionTest test, int bound) {
    // A count that is NULL or no number is left out.
    const std::optional<OmissionCounts> omissions = lastOmissionCounts(history);
    if (!omissions) return 0;
    int added = 0;
    // k holds position and digit in one number: 27 is position 2, digit 7.
    for (int k = 10; k <= 39; ++k) {
        const int p = k / 10;
        const int d = k % 10;
        const std::optional<int> omission = (*omissions)[p][d];
        // Skipping picked digits keeps the return value a count of new picks only. With AtLeast
        // and bound 6, a count of 6 qualifies and 5 does not.
        if (!omission || g.DigitPicked[p][d]) continue;
        const bool meets = test == OmissionTest::AtLeast ? *omission >= bound : *omission <= bound;
        if (!meets) continue;
        picks.CliskselAdd(static_cast<int16_t>(p), static_cast<int16_t>(d));
        ++added;
    }
    return added;
}

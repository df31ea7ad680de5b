/*
 * Builds the sum values as SQL text with bound parameters and runs no statement itself. Each
 * function gives weightedSum a callback that returns the term of one position, and the ticks in
 * the inputs decide what each term contributes.
 */
#include "workbench/conditions/sum_pages.h"

#include "common/state.h"
#include "workbench/conditions/position_terms.h"

namespace {

PositionTerm plainDigit(int position) { return {digitColumn(position), {}}; }

// The digit itself where it belongs to the class, else 0; "%1" stands for the digit.
const char* const kClassTests[] = {
    "%1 % 2 = 1",  // odd
    "%1 % 2 = 0",  // even
    "%1 > 4",      // big
    "%1 <= 4",     // small
};

}  // namespace

std::optional<PageValue> computeDigitSum(Database&, const ConditionPage&, const PageInputs& in) {
    return weightedSum(plainDigit, in);
}

std::optional<PageValue> computeSumUnitDigit(Database&, const ConditionPage&,
                                             const PageInputs& in) {
    PageValue sum = weightedSum(plainDigit, in);
    // In SQL % binds tighter than +, so the parentheses make 7 + 8 + 9 give 4 and not 24.
    sum.sql = QStringLiteral("(%1) % 10").arg(sum.sql);
    return sum;
}

std::optional<PageValue> computeClassSum(Database&, const ConditionPage& page,
                                         const PageInputs& in) {
    // The index picks one of the four entries of kClassTests, so a page with any other index must
    // not be routed here.
    Q_ASSERT(page.buttonIndex >= 0 && page.buttonIndex < 4);
    const QString test = QString::fromUtf8(kClassTests[page.buttonIndex]);
    return weightedSum(
        [&test](int p) {
            // A comparison yields 1 or 0 in SQLite, so with the odd test 7 counts as 7 * 1 and 4
            // as 4 * 0.
            const QString digit = digitColumn(p);
            return PositionTerm{QStringLiteral("%1 * (%2)").arg(digit, test.arg(digit)), {}};
        },
        in);
}

std::optional<PageValue> computeOmissionSum(Database&, const ConditionPage&, const PageInputs& in) {
    // The counts enter as a look-up by digit, so the whole table takes one expression.
    return weightedSum(
        [](int p) {
            PositionTerm t{QStringLiteral("CASE %1").arg(digitColumn(p)), {}};
            for (int d = 0; d <= 9; ++d) {
                t.sql += QStringLiteral(" WHEN %1 THEN ?").arg(d);
                // Parameters are appended in the order of the question marks, ten per position.
                // The counts are copied now, so a later change of g.CurrentOmission does not reach
                // an expression already built.
                t.params << int(g.CurrentOmission[d][p]);
            }
            t.sql += QStringLiteral(" ELSE 0 END");
            return t;
        },
        in);
}

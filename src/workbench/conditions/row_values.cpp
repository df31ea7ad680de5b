/*
 * Lets a page value be computed in C++ inside an SQL statement. rowFunctionValue registers the
 * function and returns its call, with the weights bound; the unpackers read the same six integers
 * back, digits at 0..2 and weights at 3..5, so both orders must agree.
 */
#include "workbench/conditions/row_values.h"

#include "storage/database.h"

TickedValues tickedDigits(const Digits& digits, const std::array<int, 3>& weights) {
    TickedValues t;
    // Digits 7 2 5 with weights 1 0 1 pack to 7 5 and count 2; slots from count on hold only
    // filler zeros.
    for (int k = 0; k < 3; ++k)
        if (weights[k] == 1) t.value[t.count++] = digits[k];
    return t;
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

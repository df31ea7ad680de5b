/*
 * Turns positions and their tick weights into SQL text with its bound values.
 */
#include "workbench/conditions/position_terms.h"

#include <QStringList>

QString digitColumn(int position) { return QStringLiteral("[fig%1]").arg(position); }

std::vector<int> tickedPositions(const PageInputs& in) {
    std::vector<int> positions;
    for (int k = 1; k <= 3; ++k)
        if (in.weights[k - 1] == 1) positions.push_back(k);
    return positions;
}

PageValue weightedSum(const std::function<PositionTerm(int)>& term, const PageInputs& in) {
    QStringList terms;
    PageValue value;
    for (int p = 1; p <= 3; ++p) {
        const PositionTerm t = term(p);
        terms << QStringLiteral("(%1) * ?").arg(t.sql);
        // The order must follow the question marks in the text: the term's own values, then its
        // weight, as in "([fig1] % 3 = ?) * ?".
        value.params << t.params << in.weights[p - 1];
    }
    value.sql = terms.join(QStringLiteral(" + "));
    return value;
}

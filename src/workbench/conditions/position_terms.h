#pragma once
// SQL over a combination's positions for the value expressions of the condition pages: the
// digit column of a position, the positions the ChkBt ticks take part, and a sum over the
// positions weighted by those ticks.
#include <QString>
#include <QVariantList>
#include <functional>
#include <vector>

#include "workbench/conditions/page_row.h"

// "[fig1]" .. "[fig3]": the digit column of position 1..3.
QString digitColumn(int position);

// The ticked positions (1..3) in ascending order.
std::vector<int> tickedPositions(const PageInputs& in);

// One position's term of a weighted sum: SQL over the position's digit column and its
// bound parameters.
struct PositionTerm {
    QString sql;
    QVariantList params;
};

// The sum over positions 1..3 of term(k) times the weight of k; a true comparison counts 1.
PageValue weightedSum(const std::function<PositionTerm(int position)>& term, const PageInputs& in);

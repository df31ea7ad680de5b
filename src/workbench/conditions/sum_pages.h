#pragma once
// Value computations of the sum pages: the digit sum, its unit digit, the sums of the odd,
// even, big and small digits and the sum of the digits' current omission counts, each over
// the ticked positions (ChkBt weights). With all three positions ticked a combination gets
// the statistic it would have as the next draw (Sumnum, Sumgwnum, ZnumJ, ZnumO, ZnumD,
// ZnumX, ZnumY). Each sets canshu of every row, in or out, in one UPDATE; throws DbError.
#include <QString>
#include <QVariantList>
#include <functional>

#include "workbench/conditions/page_table.h"

// One position's term of a weighted sum: SQL over the position's digit column and its
// bound parameters.
struct PositionTerm {
    QString sql;
    QVariantList params;
};

// canshu of every row = the sum over positions 1..3 of term(k) times the weight of k.
void setWeightedSum(Database& db, const QString& tableSql,
                    const std::function<PositionTerm(int position)>& term, const PageInputs& in);

// OptSh: the sum of the digits at the ticked positions.
void computeDigitSum(Database& db, const QString& tableSql, const ConditionPage& page,
                     const PageInputs& in);
// OptShgw: the unit digit of that sum.
void computeSumUnitDigit(Database& db, const QString& tableSql, const ConditionPage& page,
                         const PageInputs& in);
// Opt5c(0..3): the sum of the ticked digits that are odd, even, big (5..9) or small (0..4),
// by the page's index.
void computeClassSum(Database& db, const QString& tableSql, const ConditionPage& page,
                     const PageInputs& in);
// Opt5c(4): the sum of g.CurrentOmission of each ticked position's digit at that position.
// A digit outside 0..9 adds nothing.
void computeOmissionSum(Database& db, const QString& tableSql, const ConditionPage& page,
                        const PageInputs& in);

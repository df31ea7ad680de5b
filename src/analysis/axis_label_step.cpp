/*
 * Picks a round label step by trying 1, 2, 5, 10, 20 upwards: a span of 95 in at most 10 steps
 * wants 9.5 and gets 10.
 */
#include "analysis/axis_label_step.h"

#include <algorithm>

int wholeLabelStep(double span, int maxSteps) {
    const double wanted = span / std::max(maxSteps, 1);
    for (int power = 1; power <= 1'000'000'000 / 10; power *= 10)
        for (int factor : {1, 2, 5})
            if (factor * power >= wanted) return factor * power;
    return 1'000'000'000;
}

#pragma once
// The weighted trend line of the enlarged charts: a linearly weighted moving average over the
// last ten draws (weights 10 for the draw itself down to 1), with the first ten draws
// averaged over what exists (weights 1..n). Sums are kept as 16-bit integers and every
// running addition is rounded half to even, so a series of halves loses its halves on the
// way exactly as the charts have always shown it.
#include <cstdint>
#include <vector>

// x[n] for draws n = 1..N (x[0] is not read). Returns T[0..N], T[0] = 0.
std::vector<int16_t> weightedTrendLine(const std::vector<double>& x);

#pragma once
// The chart windows read the per-draw arrays as the history module keeps them; they load them
// from the history database first when that has not happened yet.
//
// A database that cannot be read leaves the arrays as they are (still marked not loaded, so
// the next drawing tries again) and the chart shows what memory holds.
void ensureParamArrays();

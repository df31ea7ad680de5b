#include "charts/chart_data.h"

#include "common/state.h"

void ensureParamArrays() {
    if (g.ParamArraysLoaded || !g.dbHistory) return;
    try {
        LoadParamArrays();
    } catch (const DbError&) {
        // Drawn from memory; the flag stays false so the next activation reads again.
    }
}

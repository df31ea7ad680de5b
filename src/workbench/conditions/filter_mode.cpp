/*
 * Holds the one keep/exclude mode all windows share, starting as keep.
 */
#include "workbench/conditions/filter_mode.h"

int16_t ParamFilterMode = -1;

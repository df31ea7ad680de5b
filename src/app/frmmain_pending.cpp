// Main window commands whose features are built elsewhere; each group moves to the file of
// the feature that fills it.
#include "app/frmmain.h"

// History analysis window, profit and loss report, prize check and fortune calculator.

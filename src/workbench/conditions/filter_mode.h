#pragma once
// ParamFilterMode: the keep/exclude mode of the condition pages, -1 keep (the rows outside
// a page's range or list go out), 0 exclude (the rows inside go out). It always shows the
// workbench's option "保留" (Option1(0)): the window sets it at its load and whenever that
// option changes, by mouse, keyboard or code. The integrated filter hands its own effective
// mode to the pages it runs and leaves this one alone.
#include <cstdint>

extern int16_t ParamFilterMode;

inline bool keepMode() { return ParamFilterMode == -1; }

#pragma once
// Bringing the program to the player when a second start asks for it (docs/desktop.md, "A second
// start"). On X11 the program's windows move to the workspace shown and the topmost is
// activated as a pager asks it, the request window managers honour where they refuse an
// application's own; where the program is still not active a moment later (a window manager
// that will not switch), its topmost window is marked as demanding attention, so the task bar
// shows it. Elsewhere Qt raises and activates the windows, with the same mark as fallback.

// Brings this program's visible windows forward and activates the topmost one.
void raiseProgramWindows();

// How long the window manager has to activate the window before it is marked instead.
constexpr int kActivationWaitMs = 1000;

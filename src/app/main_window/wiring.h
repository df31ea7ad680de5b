#pragma once
// The composition root: the main window, windows of later subsystems, openers and panels are
// registered here, so no window has to include the windows of the subsystems built on it.

// Registers every opener, panel and handler of the program. Called once by main().
void wireApplication();

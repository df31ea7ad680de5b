#pragma once
// What the program does before its first window: what an unfinished settings save left
// removed, settings files that cannot be read kept aside, the program folder prepared
// (created on the first start), and the user told of both.

// False when the program cannot go on (a template database could not be created); the user
// has been told. Files that could not be written are reported and the program goes on: they
// are written at the next start.
bool prepareProgramStart();

class SingleInstance;

enum class StartOutcome { AnotherCopyRuns, FolderUnusable, Ready };

// The whole start before the first window: the running copy is asked first, so a second start
// touches nothing of the first's; then the folders are prepared (prepareProgramStart).
StartOutcome startProgram(SingleInstance& instance);

#pragma once
// Draws the user took out of the history with a command that asked first: the last draw
// deleted, the history cleared. A copy of the draws that still holds one of them holds nothing
// the user wants back, so it is not counted among the draws the history lacks, and a file of
// nothing else may be overwritten.
#include <vector>

#include "history/append_draws.h"

class Database;

// Inside the command's transaction, before the draws leave the history: they are then known
// as removed exactly when their removal committed.
void recordRemovedDraws(Database& history, const std::vector<NewDraw>& draws);

// Every draw recorded as removed; none for a history that never removed one.
std::vector<NewDraw> removedDraws(Database& history);

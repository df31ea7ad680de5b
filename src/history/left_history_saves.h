#pragma once
// The saves of the user's files in the history text's folder that a process ended before their
// final rename left there (storage/left_saves.h), removed when the user's history is opened.
#include <QString>

// Removes from "数字历史号码" what saves of the user's history text, its staged text and the
// user's kept files left ("<name>." and six letters), each only while no other process holds it;
// any other file, the player's look-alikes and other users' files among them, stays.
void removeLeftHistorySaves(const QString& user);

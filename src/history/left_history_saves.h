#pragma once
// The saves of the user's files that a process ended before their final rename left beside
// them (storage/left_saves.h), removed when the user's history is opened.
#include <QString>

// Removes from "数字历史号码" what saves of the user's history text, its staged text, the user's
// kept files and the backups of the user's reads left (".<name>.lotto3d." and six characters),
// the same from the folder of the file a link at the text's name leads to, what saves of the
// user's replaced copies left in "数字历史号码/已替换" (or beside that file), from the user's
// folder what saves of the user's kept files left there, and from "3D历史号码" and the folder of
// the file the user's last whole read took what saves of the reads' backups and of the user's
// kept files left, each only while no other process holds it; any other file, the player's
// copies of any name and other users' files among them, stays.
void removeLeftHistorySaves(const QString& user);

// Removes from `folder` what saves of the user's backup copies "… By <user>.TXT" that a read
// ended half way left, each only while no other process holds it.
void removeLeftBackupCopySaves(const QString& folder, const QString& user);

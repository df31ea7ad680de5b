#pragma once
// The saves of the user's files that a process ended before their final rename left beside
// them (storage/left_saves.h), and the downloads of online updates it left in the user's folder,
// removed when the user's history is opened.
#include <QString>

// Removes from "数字历史号码" what saves of the user's history text, its staged text, the user's
// kept files, the backups of the user's reads and the games' downloaded texts left
// (".<name>.lotto3d." and six characters),
// the same from the folder of the file a link at the text's name leads to, what saves of the
// user's replaced copies left in "数字历史号码/已替换" (or beside that file), from the user's
// folder what saves of the user's kept files left there, and from "3D历史号码" and the folder of
// the file the user's last whole read took what saves of the reads' backups and of the user's
// kept files left, each only while no other process holds it, and from the user's folder the
// scratch folders of online updates (removeLeftDownloads); any other file, the player's copies of
// any name and other users' files among them, stays.
void removeLeftHistorySaves(const QString& user);

// The scratch folder an online update downloads a game's history into, in the user's folder, as a
// template for QTemporaryDir: hidden, the game's name, the mark ".downloading-" and six
// characters. The download, its journal files and its save's temporary file are made inside it,
// so what an update ended half way leaves is known by the folder's mark alone: a player's file of
// any name beside the user's databases ("<game>.download" among them) is never taken for it.
QString downloadScratchTemplate(const QString& userFolder, const QString& game);
// Removes from `userFolder` the scratch folders of updates, with the files in them; a link of
// such a name goes as a link, and nothing it leads to is touched.
void removeLeftDownloads(const QString& userFolder);

// Removes from `folder` what saves of the user's backup copies "… By <user>.TXT" that a read
// ended half way left, each only while no other process holds it.
void removeLeftBackupCopySaves(const QString& folder, const QString& user);

#pragma once
// What the file system of a folder grants the file layer: the rename's RENAME_NOREPLACE flag,
// hard links, write leases. Learnt from the first refusal of each in a folder while the program
// runs, and remembered: from then on the file layer takes the one way that folder's file system
// allows, instead of trying each again at every call. The hooks that make a file system refuse
// (file_hooks.h) count as what was learnt.
#include <QString>

enum class Grant { NoReplaceFlag, Links, Leases };

// Whether the file system of the folder that holds `path` is not known to refuse the grant.
bool granted(const QString& path, Grant grant);
// Remembers that the file system of the folder that holds `path` refused the grant.
void learnRefused(const QString& path, Grant grant);

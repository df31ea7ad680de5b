#pragma once
// A database file as a writer that ended half way leaves it: with a hot rollback journal
// beside it, which must be rolled back before the file can be read.
#include <QString>

// Switches the file at path to a rollback journal and leaves such a journal beside it; false
// when it could not be made.
bool placeHotJournal(const QString& path);

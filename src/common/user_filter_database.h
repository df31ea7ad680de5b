#pragma once
// The current user's filter database, shared through the program-wide state.
#include <QStringList>

#include "storage/database.h"

// The current user's filter database "filnum.mdb": the handle every window shares when it is
// open, else the user's file (copied from the template when missing), opened, upgraded and
// kept as that handle. Tables in reportedWhenMissing are not added by the upgrade: their
// callers tell the user when they are gone. Throws DbError.
DbPtr userFilterDatabase(const QStringList& reportedWhenMissing);

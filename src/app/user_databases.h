#pragma once
// Opening the current user's database set when the main window is created (and again after
// the online update replaced the history database).
#include <QString>
#include <optional>

enum class InitOutcome {
    Ready,       // g.dbHistory, g.dbFilnum and g.dbSave are open, the arrays loaded
    EndProcess,  // a message has been shown; the caller ends the process
};

// Sets g.UserDbPath and opens the three databases of g.CurrentUser's folder, adding what an
// older file lacks. A missing folder or file is copied from the templates; a history
// database without Ylqs or Gailv has them rebuilt from fig; a damaged or foreign database of
// the folder ("Gailv.mdb" too, though it is never opened) is kept under a dated ".bak" name
// and replaced by a template copy, and the user is told. CurrentOmission is read from the
// last Ylqs row, and LoadParamArrays runs while ParamArraysLoaded is false; when it ran,
// *drawsLoaded (if given) receives how many draws it placed in DrawDigits, so the caller
// need not read them again. A damaged file that cannot be replaced (the folder takes no
// change) ends the process with the database error message.
InitOutcome InitializeUserDatabases(std::optional<int>* drawsLoaded = nullptr);

// Starts the damage checks of g.CurrentUser's databases (history, filter, saved selections,
// percentages) on threads of their own, so they run while the caller does other work before
// InitializeUserDatabases.
// That open takes a check that passed as its file's check and checks anything else itself;
// it forgets the checks started ahead when it ends.
void startUserDatabaseChecks();

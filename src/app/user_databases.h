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
// database without Ylqs or Gailv has them rebuilt from fig; an unreadable history or filter
// database is kept under a dated ".bak" name and replaced by a template copy (the user is
// told). CurrentOmission is read from the last Ylqs row, and LoadParamArrays runs while
// ParamArraysLoaded is false; when it ran, *drawsLoaded (if given) receives how many draws it
// placed in DrawDigits, so the caller need not read them again. An unusable "numsave.mdb", a
// missing table SAVE or a history database without fig end the process with the database
// error message.
InitOutcome InitializeUserDatabases(std::optional<int>* drawsLoaded = nullptr);

// The name a damaged file is kept under: "<file>.<yyyyMMdd-HHmmss>.bak", unused so far.
QString backupName(const QString& path);

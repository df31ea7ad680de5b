#pragma once
// Where the program keeps its data (the program folder: templates, user folders, history
// texts) and its settings. Both are passed in at start so tests use temporary folders.
#include <QString>
#include <QStringList>

#include "common/database.h"

class SettingsStore;

void setProgramFolders(const QString& programDir, const QString& settingsDir);
QString programDir();
QString settingsDir();
// programDir() joined with a relative path.
QString programPath(const QString& relative);
// The settings store over settingsDir().
const SettingsStore& settings();

// Names inside the program folder.
inline const QString kDigitHistoryFolder = QStringLiteral("数字历史号码");
inline const QString k3dHistoryFolder = QStringLiteral("3D历史号码");
inline const QString kTipsFile = QStringLiteral("Newuser.TXT");
inline const QString kHelpFile = QStringLiteral("数字帮助.html");

// Writes a file the program ships (a Qt resource) to `target`, all or nothing, as a file the
// user may edit. False when it could not be written.
bool writeShippedFile(const QString& resource, const QString& target);

// Creates the program folder with its template databases and history text folders when
// missing, and writes the settings' placeholders and the files the program ships only where
// none exists yet. The files it could not write (tried again at the next start); throws
// DbError when a template cannot be created.
QStringList prepareProgramFolder();

// The current user's filter database "filnum.mdb": the handle every window shares when it is
// open, else the user's file (copied from the template when missing), opened, upgraded and
// kept as that handle. Tables in reportedWhenMissing are not added by the upgrade: their
// callers tell the user when they are gone. Throws DbError.
DbPtr userFilterDatabase(const QStringList& reportedWhenMissing);

#pragma once
// Where the program keeps its data (the program folder: templates, user folders, history
// texts) and its settings. Both are passed in at start so tests use temporary folders.
#include <QString>

#include "storage/database.h"
#include "storage/schema.h"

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

// Copies one template of the program folder to target unless target exists already, all or
// nothing and synced (a half copy would be taken for a damaged file). The reason it could not
// be copied, as the user is told it; empty when target exists afterwards.
QString copyTemplateIfMissing(const QString& programDir, TemplateKind kind, const QString& target);

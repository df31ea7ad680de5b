#pragma once
// Where the program keeps its data (the program folder: templates, user folders, history
// texts) and its settings. Both are passed in at start so tests use temporary folders.
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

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

struct ProgramFolderReport {
    QStringList unwritten;  // files that could not be written, tried again at the next start
    // Templates found damaged or foreign, each kept under the backup name given here and
    // made again from our schema code: a user's set copied from them could never be opened.
    QList<QPair<QString, QString>> renewedTemplates;  // template path, backup path
};

// Writes a file the program ships (a Qt resource) to `target`, all or nothing, as a file the
// user may edit. False when it could not be written.
bool writeShippedFile(const QString& resource, const QString& target);

// Creates the program folder with its template databases and history text folders when
// missing, renews a template that is not sound, and writes the settings' placeholders and
// the files the program ships only where none exists yet. Throws DbError when a template
// cannot be created or a damaged one cannot be moved aside.
ProgramFolderReport prepareProgramFolder();

// Copies one template of the program folder to target unless target exists already, all or
// nothing and synced (a half copy would be taken for a damaged file). The reason it could not
// be copied, as the user is told it; empty when target exists afterwards.
QString copyTemplateIfMissing(const QString& programDir, TemplateKind kind, const QString& target);

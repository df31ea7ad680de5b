#pragma once
// Making the program folder (program_folder.h) ready at start: its folders, its template
// databases, the addresses' placeholders in the settings and the files the program ships.
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

struct ProgramFolderReport {
    QStringList unwritten;  // files that could not be written, tried again at the next start
    // Templates found damaged or foreign, each kept under the backup name given here and
    // made again from our schema code: a user's set copied from them could never be opened.
    QList<QPair<QString, QString>> renewedTemplates;  // template path, backup path
};

// Creates the program folder with its template databases and history text folders when
// missing, renews a template that is not sound, and writes the settings' placeholders and
// the files the program ships only where none exists yet. Throws DbError when a template
// cannot be created or a damaged one cannot be moved aside.
ProgramFolderReport prepareProgramFolder();

#pragma once
// What the user must be told of their draws outlives the process that tells it. The notice of
// a kept copy is saved in the user's settings before the kept file is made, and forgotten only
// once a box showed it; the next start shows whatever a process ended before showing.
#include <QString>
#include <QStringList>

// Saves the notice of the file about to be made at keptPath; throws DbError when the settings
// file cannot be saved, so that nothing is kept untold.
void storeKeptNotice(const QString& user, const QString& keptPath, const QString& notice);

// Forgets every stored notice that the box text `shown` holds. Best effort: a notice not
// forgotten is shown once more at the next start.
void forgetShownNotices(const QString& user, const QString& shown);

// The stored notices a process ended before showing, whose kept file was made; one whose file
// never came to be (the process ended before the keep) is forgotten: nothing was kept.
QStringList leftKeptNotices(const QString& user);

#pragma once
// What the user must be told of their draws outlives the process that tells it. The notice of
// a kept copy is saved in the user's settings before the kept file is made, and forgotten only
// once the player answered its box; the next start shows whatever a process ended before it was
// answered, and only where what it tells happened.
#include <QString>
#include <QStringList>

#include "desktop/message_terms.h"

// Saves the notice of a file kept at keptPath: one about to be made under a name no file has
// yet, or one left where it is. Throws DbError when the settings file cannot be saved, so that
// nothing is kept untold.
// `unless`: a file whose making tells more than this notice (the text kept beside the file kept
// at keptPath, under a notice of its own): where it stands, this notice is not shown.
void storeKeptNotice(const QString& user, const QString& keptPath, const QString& notice,
                     const QString& unless = {});

// The same for a file about to be moved from `from` to `to`, where a file may stand already:
// with it go what the moved file holds and what stands at `to` now, by which the next start
// tells a move made from one never made. Throws DbError as storeKeptNotice does.
void storeMoveNotice(const QString& user, const QString& from, const QString& to,
                     const QString& notice);

// Forgets the notice stored for keptPath: the act it told of failed. Best effort: the next
// start looks at the act itself.
void forgetKeptNotice(const QString& user, const QString& keptPath);

// Forgets every stored notice that the box text `shown` holds. Best effort: a notice not
// forgotten is shown once more at the next start.
void forgetShownNotices(const QString& user, const QString& shown);

// Shows the box of a notice stored until the player has read it, whatever stores it (these
// notices, a rebuild's, a change's dropped draws), and says whether they answered it. A box
// closed unanswered, because the program is ending or the window it stood over went, leaves
// the notice stored: the next start shows it.
bool answeredNoticeBox(const QString& box, const QString& title, MsgIcon icon);

// Shows a box that holds stored notices of the user's and forgets them once it is answered.
void tellStoredNotices(const QString& user, const QString& box, const QString& title, MsgIcon icon);

// Whether a box's text is made of the user's stored notices alone: it tells of files kept,
// and of nothing that went wrong.
bool onlyKeptNotices(const QString& user, const QString& box);

// Forgets every notice stored for the user, whose kept files stay where they are; false when
// the settings file could not be saved.
bool forgetAllKeptNotices(const QString& user);

// The stored notices a process ended before showing, whose act happened: the kept file was
// made, the file moved. One whose act never happened (the process ended before it, or it
// failed) is forgotten: nothing was kept.
QStringList leftKeptNotices(const QString& user);

#pragma once
// What the tests of a lost history's rebuild do to a user's draws and look for afterwards: the
// program entered as the start-up window enters a user, a draw typed, the filter copy's writes
// refused, a database damaged, and the draws and texts read back.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>

class Frmmain;
class ScriptedUi;

// What a damaged database holds in place of one.
inline const QByteArray kDamagedBytes(4096, 'x');

// Enters the user: the main window opened on the user's databases, the messages shown so far
// forgotten. The window, which the caller ends; check mustEnd() for an entry that ended the
// program.
std::unique_ptr<Frmmain> enterUser(const QString& user, ScriptedUi& ui);

// The draws the program holds, as history text lines in draw order.
QStringList heldDraws();

// A text's lines; "(no file)" where it cannot be read.
QStringList linesOf(const QString& path);

// Types the three digits into the entry boxes; fails the test when the draw is not stored,
// with the last message shown.
void enterDraw(const QString& digits, const ScriptedUi& ui);

// The disk refuses every write of the filter database's copy.
void refuseCopyWrites();

// The file's bytes replaced by kDamagedBytes; its journal files stay.
void damageFile(const QString& file);

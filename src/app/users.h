#pragma once
// The user list of the start-up window: names and passwords in the settings store, the
// checks a name must pass (it becomes a folder and file names), the user's folder filled
// from the templates, and the create, delete and enter commands. Plain logic: messages go
// through the ui service handed in, the password dialog through a callback.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <optional>

#include "storage/addresses.h"
#include "storage/schema.h"

class SettingsStore;
class UiService;

// Settings application of the user list and of the program-wide user settings.
inline const QString kUserSettingsApp = kProgramSettingsApp;
// The lock file that keeps a second copy from running, in the program folder.
inline const QString kLockFileName = QStringLiteral("lotto3d.lock");
// The program folder's own id, by which every copy knows the folder however it reaches it.
inline const QString kFolderIdFileName = QStringLiteral("lotto3d.id");

// The start-up window's public variables. They outlive the window: the password dialog reads
// strPword, the user-name setting reads intIdx and intUsernum after the window closed.
struct FrmpreVars {
    int16_t intUsernum = 0;
    int16_t intIdx = 0;  // 1-based index of the user chosen by the last enter or delete
    QString strPword;
};
FrmpreVars& frmpreVars();

struct UserList {
    QStringList names;      // user i at index i - 1
    QStringList passwords;  // parallel to names, empty for none
    int count() const { return static_cast<int>(names.size()); }
};

// Shows the password dialog for frmpreVars().strPword; true when the right one was typed.
using PasswordCheck = std::function<bool()>;

// Reads the list ("Usernum" and "Ftopt" clamped, empty names as "新用户" + i) and publishes it
// to g.UserNames, g.LastUserIdx and frmpreVars().intUsernum.
UserList loadUsers(const SettingsStore& store);
// The settings applications of a user ("FDL<user>": print and entry settings; "<user>": the
// history text's records), and every one the program saves: its own and each listed user's.
QStringList userSettingsApps(const QString& user);
QStringList settingsApps(const SettingsStore& store);
// The 0-based row to preselect: the first name equal to user g.LastUserIdx; -1 for none.
int preselectedRow(const UserList& users);

// Why a name cannot be a user's, or nothing when it can. A user's name is a folder of the
// program folder and part of file names, so it must stay a plain, short, unused name: every
// file name the program makes from it, backups included, must fit the file system.
std::optional<QString> userNameProblem(const QString& name, const QString& programDir);
// The part of those checks an existing user's name must pass to be entered: it names a
// folder of its own directly inside the program folder.
std::optional<QString> unusableUserFolder(const QString& name, const QString& programDir);

// Creates the user's folder and copies the four templates into it where files are missing.
void fillUserFolder(const QString& programDir, const QString& name);

enum class EmptyName { Refuse, Ends };
// Asks for a user name until it is neither in `taken` (exact comparison) nor refused by
// userNameProblem. Nothing when the box is cancelled (or answered empty, with Ends).
std::optional<QString> askUserName(UiService& ui, const QString& programDir,
                                   const QString& proposed, const QStringList& taken,
                                   EmptyName empty);
// Asks for the password twice until both answers agree; cancelled boxes count as empty.
QString askNewPassword(UiService& ui);

// The new-user command: name, password, store, folder and templates. Returns the new user's
// 1-based index, or nothing when cancelled or the list is full.
std::optional<int> createUser(UiService& ui, const SettingsStore& store, const QString& programDir,
                              UserList& users);
// The delete command for the user at 0-based row (-1: none selected). True when deleted.
bool deleteUser(UiService& ui, const SettingsStore& store, const QString& programDir,
                UserList& users, int row, const PasswordCheck& checkPassword);
// The enter command for the user at row: password, "Ftopt", g.CurrentUser and
// g.UserDbRelPath. True when the user entered (the caller then shows the main window).
bool enterUser(UiService& ui, const SettingsStore& store, const QString& programDir,
               const UserList& users, int row, const PasswordCheck& checkPassword);

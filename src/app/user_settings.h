#pragma once
// The settings of the main window's menu "用户设置": the prize per exact hit, the numbers per
// printed line and a user name with password. Each asks through ui() and writes settings().
#include <QString>
#include <cstdint>

// Numbers per printed line of a user: "dayin" of "FDL" + user, section "setup"; 6 when
// missing, not a number or below 1 (the printer divides by it).
int16_t readPrintPerLine(const QString& user);

// Asks for the prize; stores any whole answer other than 0 (halves to even).
void runPrizeSetting();
// Asks for the numbers per printed line; g.PrintPerLine and "dayin" take a whole answer of at
// least 1, a smaller one is refused with a message, anything else keeps the old value.
void runPrintLineSetting();
// Asks for a user name (another user's name or a name refused for a folder is asked again)
// and a password; fills that name's folder from the templates where files are missing and
// stores "Name" and "Password". Changes neither the current user nor the user list.
void runUserNameSetting();

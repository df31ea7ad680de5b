#pragma once
// What a message box is asked to show and what it answers, the same whichever service shows
// it (ui_service.h): its icon, its buttons, the user's choice, and the title it takes when its
// caller gives none.
#include <QString>

enum class MsgIcon { None, Information, Warning, Critical, Question };
enum class MsgButtons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel };
// Unanswered: the box closed without the user's answer, because the program is ending (the
// application quits, the session ends) or the window it stood over went. A question so closed
// was not agreed to; what a box tells until it is read stays to be told.
enum class MsgResult { Ok, Cancel, Yes, No, Retry, Unanswered };

// The title shown by message boxes whose caller gives none.
void setDefaultTitle(const QString& title);
QString defaultTitle();

#pragma once
// Paths and names a message inserts are marked, so that the box showing the message keeps
// each of them whole on one line: only the writer knows where a name begins and ends, and a
// name may hold blanks and Chinese characters like the prose around it. The marks are the
// Unicode isolate controls FIRST STRONG ISOLATE and POP DIRECTIONAL ISOLATE: no one types
// them, and a widget that got one by mistake would show nothing for it. The dialog service
// removes them before a text reaches a widget.
#include <QString>

inline constexpr QChar kNameStart = QChar(0x2068);
inline constexpr QChar kNameEnd = QChar(0x2069);

// The path with the system's separators, marked as one name.
QString shownPath(const QString& path);
// A file or user name, marked, unchanged otherwise.
QString shownName(const QString& name);
// The text as the user reads it: the marks removed.
QString withoutNameMarks(const QString& text);

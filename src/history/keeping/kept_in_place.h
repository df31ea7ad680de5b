#pragma once
// The files a read takes where they stand and as they are: a file the program kept for any user
// ("<user> 保留 yyyyMMdd-HHmmss.TXT", which a box named to that user), every file of the replaced
// copies ("数字历史号码/已替换", which holds the program's own files only), and another user's
// history text or dated text ("<other> 3D号码.TXT", "<other> yyyy-MM-dd日前 3D号码 .TXT"), which
// may hold draws its owner typed or added by hand and its owner's history lacks: those stay
// where the owner's next change judges them. A read never renames, changes or backs up such a
// file: an append read takes it where it stands, a whole read a copy of it put where the reader's
// history text stands.
#include <QString>

bool isKeptInPlace(const QString& path, const QString& reader);

#pragma once
// Opening a file or an address with the desktop's program. The desktop's opener (xdg-open)
// says by its exit status whether a program took the file; starting it is not enough, or a
// file no program opens would pass for shown and the caller's fallback would never run.
#include <QString>
#include <QUrl>
#include <chrono>

// The desktop's opener found on the search path, or an empty text when there is none.
QString desktopOpener();

// Runs `opener` with the file's path or the address as its one argument (never through a
// shell) and waits for its exit status at most `patience`, repainting but taking no input
// meanwhile. True when it ended with status 0, or was still running then (an opener that
// runs the program it found until that ends); false when it failed to start or failed. With
// no opener, Qt's own search for a program decides.
bool openWithDesktop(const QUrl& url, const QString& opener = desktopOpener(),
                     std::chrono::milliseconds patience = std::chrono::seconds(3));

#pragma once
// What tests hook into the file layer to refuse its steps, as a full or failing disk would, and to
// watch what it did. The program never installs a hook; the file layer, and writers whose saving
// a library does, ask them.
#include <QString>
#include <functional>

// The steps of changing a file: a save's write and rename, a removal. A hook may refuse any; tests
// install one to check that a refused change loses nothing and is reported.
enum class SaveStep { Write, Rename, Remove };
using SaveFaultHook = std::function<bool(const QString& path, SaveStep step)>;  // true: refuse
void setSaveFaultHook(SaveFaultHook hook);
// Whether the installed hook refuses this step (false without a hook). For writers whose
// saving is done by a library (the settings files, the workbooks), asked before they save.
bool saveStepRefused(const QString& path, SaveStep step);

// What the file layer did to make a change durable: a file renamed into place or aside (the
// path is its new name), and a folder synced after such a rename. Tests watch these to see
// that every rename is made durable.
// Placing where none stands reports too a file moved aside to a name only this program makes, or
// put back, which is not synced (MovedAside: a power cut that undoes it leaves a state the next
// opening settles), and the moment it holds the target's name and has not yet finished: a hard
// link made (Linked), a target created exclusively (Claimed), so that tests can save a file of
// the player's right then. Removing an unheld file reports the moment between its two looks at
// the file's holders, once its bytes are judged (Judged, the file's path).
enum class FileEvent { Renamed, FolderSynced, MovedAside, Linked, Claimed, Judged };
using FileEventWatcher = std::function<void(FileEvent event, const QString& path)>;
void setFileEventWatcher(FileEventWatcher watcher);
// Tells the installed watcher, if any.
void tellFileEvent(FileEvent event, const QString& path);

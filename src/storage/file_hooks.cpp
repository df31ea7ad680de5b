/*
 * Keeps one save hook and one file watcher for the whole process; setting either replaces the
 * last, and an empty one uninstalls it.
 */
#include "storage/file_hooks.h"

namespace {
SaveFaultHook& saveFaultHook() {
    static SaveFaultHook hook;
    return hook;
}

FileEventWatcher& fileEventWatcher() {
    static FileEventWatcher watcher;
    return watcher;
}
}  // namespace

void setSaveFaultHook(SaveFaultHook hook) { saveFaultHook() = std::move(hook); }

bool saveStepRefused(const QString& path, SaveStep step) {
    // Calling an empty std::function throws, so it is tested first.
    return saveFaultHook() && saveFaultHook()(path, step);
}

void setFileEventWatcher(FileEventWatcher watcher) { fileEventWatcher() = std::move(watcher); }

void tellFileEvent(FileEvent event, const QString& path) {
    if (fileEventWatcher()) fileEventWatcher()(event, path);
}

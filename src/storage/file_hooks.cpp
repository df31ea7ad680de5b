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

std::function<RefusedPlacing(const QString& to)>& refusedPlacing() {
    static std::function<RefusedPlacing(const QString& to)> refused;
    return refused;
}
}  // namespace

void setSaveFaultHook(SaveFaultHook hook) { saveFaultHook() = std::move(hook); }

bool saveStepRefused(const QString& path, SaveStep step) {
    return saveFaultHook() && saveFaultHook()(path, step);
}

void setFileEventWatcher(FileEventWatcher watcher) { fileEventWatcher() = std::move(watcher); }

void tellFileEvent(FileEvent event, const QString& path) {
    if (fileEventWatcher()) fileEventWatcher()(event, path);
}

void setRefusedPlacing(std::function<RefusedPlacing(const QString& to)> refused) {
    refusedPlacing() = std::move(refused);
}

RefusedPlacing refusedPlacingAt(const QString& to) {
    return refusedPlacing() ? refusedPlacing()(to) : RefusedPlacing::None;
}

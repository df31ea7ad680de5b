/*
 * Remembers, by folder path, which grants a file system refused. learnRefused fills the table;
 * granted asks the hooks first, then the table, and says yes for a folder it does not know, so the
 * caller's own failed try is what teaches it.
 */
#include "storage/folder_grants.h"

#include <sys/stat.h>

#include <QFile>
#include <QFileInfo>
#include <QHash>

#include "storage/file_hooks.h"

namespace {

// What a folder's file system refused, and the device the folder was on then: a folder that
// stands on another file system now (a drive mounted there since) is learnt again.
struct Refusals {
    dev_t device = 0;
    bool noReplaceFlag = false, links = false, leases = false;
};

QHash<QString, Refusals>& learnt() {
    static QHash<QString, Refusals> refusals;
    return refusals;
}

std::optional<dev_t> deviceOf(const QString& folder) {
    struct stat status {};
    if (::stat(QFile::encodeName(folder).constData(), &status) != 0) return std::nullopt;
    return status.st_dev;
}

bool& refusedIn(Refusals& refusals, Grant grant) {
    switch (grant) {
        case Grant::NoReplaceFlag:
            return refusals.noReplaceFlag;
        case Grant::Links:
            return refusals.links;
        case Grant::Leases:
            break;
    }
    return refusals.leases;
}

bool refusedByHook(const QString& path, Grant grant) {
    if (grant == Grant::Leases) return leasesRefused();
    const RefusedPlacing refused = refusedPlacingAt(path);
    // NoReplaceFlagAndLinks refuses both the flag and links; any other value but None refuses the
    // flag alone.
    return grant == Grant::NoReplaceFlag ? refused != RefusedPlacing::None
                                         : refused == RefusedPlacing::NoReplaceFlagAndLinks;
}

}  // namespace

bool granted(const QString& path, Grant grant) {
    if (refusedByHook(path, grant)) return false;
    const QString folder = QFileInfo(path).absolutePath();
    const auto known = learnt().find(folder);
    if (known == learnt().end()) return true;
    // A folder that cannot be looked at gives nullopt, which equals no device, so its entry is
    // dropped too and the answer is yes.
    if (deviceOf(folder) != known->device) {
        learnt().erase(known);
        return true;
    }
    return !refusedIn(*known, grant);
}

void learnRefused(const QString& path, Grant grant) {
    const QString folder = QFileInfo(path).absolutePath();
    const std::optional<dev_t> device = deviceOf(folder);
    if (!device) return;
    Refusals& refusals = learnt()[folder];
    // Only a changed device clears the entry: on the same one, a refusal of links is added beside
    // an earlier one of the flag.
    if (refusals.device != *device) refusals = Refusals{*device};
    refusedIn(refusals, grant) = true;
}

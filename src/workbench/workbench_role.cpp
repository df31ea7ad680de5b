/*
 * Answers every question about a role's differences from one constant table. The enum value is the
 * index, so the rows must stay in the order in which WorkbenchRole declares its names.
 */
#include "workbench/workbench_role.h"

namespace {
const QStringList kBuildTitles = {"号码索引", "1位", "2位", "3位"};
const QStringList kResumeTitles = {"号码索引", "第一位", "第二位", "第三位"};
}  // namespace

const WorkbenchRoleInfo& roleInfo(WorkbenchRole role) {
    static const std::array<WorkbenchRoleInfo, 4> infos = {{
        {"GAgan", "zuhe", true, kBuildTitles, false, true, "Zuhe.xls"},
        {"GAganMB", "zuhe", false, kResumeTitles, false, true, "Zuhe.xls"},
        {"GAganRead", "zuheRead", false, kResumeTitles, false, true, "zuheRead.xls"},
        {"GAganZhMb", "zuheMoban", false, kResumeTitles, true, false, "zuheMoban.xls"},
    }};
    return infos[static_cast<size_t>(role)];
}

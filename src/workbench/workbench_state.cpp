/*
 * Holds each role's state for the run and guards its first opening. initialiseWorkbenchRole gets
 * the database through filterDatabase, checks both tables and sets the flag only on success, so
 * after a failure the next call checks again.
 */
#include "workbench/workbench_state.h"

#include <QCoreApplication>

#include "common/state.h"
#include "common/user_filter_database.h"
#include "desktop/ui_service.h"
#include "storage/database.h"

namespace {
std::array<WorkbenchRoleState, 4>& states() {
    static std::array<WorkbenchRoleState, 4> roleStates;
    return roleStates;
}
}  // namespace

Database& filterDatabase() {
    // canshu and moban are never made here: their absence is reported, as for any user file.
    return *userFilterDatabase({QStringLiteral("canshu"), QStringLiteral("moban")});
}

WorkbenchRoleState& workbenchRoleState(WorkbenchRole role) {
    return states()[static_cast<size_t>(role)];
}

void resetWorkbenchRoleStates() { states() = {}; }

bool initialiseWorkbenchRole(WorkbenchRole role) {
    WorkbenchRoleState& state = workbenchRoleState(role);
    if (state.initialised) return true;
    try {
        Database& db = filterDatabase();
        for (const char* table : {"canshu", "moban"})
            if (!db.hasTable(QLatin1String(table)))
                throw DbError(QStringLiteral("缺少数据表 ") + QLatin1String(table));
    } catch (const DbError&) {
        ui().message(QStringLiteral("数据库读写错误,程序即将退出!"), QStringLiteral("数据库错误"),
                     MsgIcon::Critical);
        // exit() only asks the event loop to stop and then returns, so the caller still has to
        // heed the false result and open nothing.
        QCoreApplication::exit(1);
        return false;
    }
    state.initialised = true;
    return true;
}

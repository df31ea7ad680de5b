/*
 * Opens the current user's filter database on first need and afterwards returns the shared handle,
 * without looking at reportedWhenMissing again.
 */
#include "common/user_filter_database.h"

#include "common/state.h"
#include "storage/program_folder.h"
#include "storage/schema.h"
#include "storage/shown_name.h"

DbPtr userFilterDatabase(const QStringList& reportedWhenMissing) {
    if (g.dbFilnum) return g.dbFilnum;
    const QString path = programPath(g.CurrentUser + QStringLiteral("/filnum.mdb"));
    if (const QString failure = copyTemplateIfMissing(programDir(), TemplateKind::Filnum, path);
        !failure.isEmpty())
        throw DbError(QStringLiteral("无法复制模板数据库到 %1：%2").arg(shownPath(path), failure));
    DbPtr db = Database::open(path);
    upgradeSchema(*db, TemplateKind::Filnum, reportedWhenMissing);
    // Stored last, so a throw while opening or upgrading leaves no handle behind and the next call
    // starts over.
    g.dbFilnum = db;
    return db;
}

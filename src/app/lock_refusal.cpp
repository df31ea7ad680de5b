/*
 * Turns what is known about the holder of a name into a refusal reason, and a refusal into the
 * Chinese text for it. refusalByName chooses the reason and keeps the holder; refusalText switches
 * on that reason and fills in the holder's details, the name or the lock file.
 */
#include "app/lock_refusal.h"

#include <unistd.h>

#include "storage/shown_name.h"

namespace {
const QString kAlreadyRunning =
    QStringLiteral("此程序已经执行,无法重复执行本程序,否则严重影响本程序执行速度!");

QString processOf(const NameHolder& holder) {
    return holder.pid > 0 ? QStringLiteral("进程 %1").arg(holder.pid) : QStringLiteral("一个进程");
}

QString computerOf(const Refusal& refusal) {
    return refusal.host.isEmpty() ? QStringLiteral("另一台计算机（锁文件没有记下它的名称）")
                                  : QStringLiteral("计算机 %1 ").arg(refusal.host);
}
}  // namespace

Refusal refusalByName(const QString& name, const std::optional<NameHolder>& holder) {
    using By = Refusal::By;
    By by = By::UnseenProcess;
    // Without a holder the reason stays UnseenProcess.
    if (holder) {
        // An empty program name is tested before the last branch because the AnotherProgram text
        // prints that name.
        if (holder->uid == ::geteuid() && holder->isThisProgram())
            by = By::RunningCopy;
        else if (holder->thisProgram)
            by = By::AnotherUsersCopy;
        else if (holder->program.isEmpty())
            by = By::AnotherUsersProcess;
        else
            by = By::AnotherProgram;
    }
    return {by, name, holder, {}, {}};
}

QString refusalText(const Refusal& refusal) {
    // A refusal may carry no holder; the default one lets the cases below read its fields
    // regardless.
    const NameHolder holder = refusal.holder.value_or(NameHolder{});
    switch (refusal.by) {
        case Refusal::By::RunningCopy:
            return kAlreadyRunning;
        case Refusal::By::AnotherUsersCopy:
            // One arg call with several strings fills the markers in a single pass, so a user name
            // that contains %2 is left as it is.
            return QStringLiteral("此程序已经由用户 %1 执行（%2），无法重复执行本程序。")
                .arg(holder.user, processOf(holder));
        case Refusal::By::AnotherUsersProcess:
            return QStringLiteral(
                       "本程序的运行标记 %1 已被用户 %2 的%3占用（可能是该用户正在"
                       "运行的本程序），无法重复执行本程序。")
                .arg(refusal.name, holder.user, processOf(holder));
        case Refusal::By::AnotherProgram:
            return QStringLiteral(
                       "本程序无法启动：用户 %1 的%2（%3）不是本程序，却占用了本程序的"
                       "运行标记 %4。请结束该进程后再启动本程序。")
                .arg(holder.user, processOf(holder), holder.program, refusal.name);
        case Refusal::By::UnseenProcess:
            return QStringLiteral(
                       "本程序无法启动：本程序的运行标记 %1 被一个您无权查看的进程占用，"
                       "它不是您正在运行的本程序（可能属于其他用户）。请该进程的用户或"
                       "系统管理员结束它后再启动本程序。")
                .arg(refusal.name);
        case Refusal::By::CopyElsewhere:
            return kAlreadyRunning +
                   QStringLiteral(
                       "\n\n本程序正在%1上运行。如果它并没有在运行，请删除文件 %2 "
                       "后再启动本程序。")
                       .arg(computerOf(refusal), shownPath(refusal.lockFile));
    }
    // Reached only by a value outside the enum.
    return kAlreadyRunning;
}

#include "app/program_start.h"

#include <QFileInfo>

#include "app/single_instance.h"
#include "app/users.h"
#include "desktop/ui_service.h"
#include "storage/damaged_database.h"
#include "storage/database.h"
#include "storage/program_folder.h"
#include "storage/program_folder_setup.h"
#include "storage/settings_store.h"
#include "storage/shown_name.h"

namespace {
const QString kStartTitle = QStringLiteral("启动");

// A settings file that cannot be read is kept under a backup name, and the program starts
// from empty settings in its place (a missing file reads as empty): saving into the damaged
// file would only write its bytes back as keys. The user is told, also of a file that could
// not be moved (a read-only folder): its settings cannot be used, nor likely saved.
void replaceUnreadableSettings() {
    QStringList replaced, stuck;
    for (const QString& path : settings().unreadableFiles()) {
        const QString backup = backupName(path);
        try {
            moveAside(path, backup);
        } catch (const DbError&) {
            stuck << shownPath(path);
            continue;
        }
        replaced << QStringLiteral("%1，已另存为 %2")
                        .arg(shownPath(path), shownName(QFileInfo(backup).fileName()));
    }
    if (!replaced.isEmpty())
        ui().message(QStringLiteral("以下设置文件无法读取，已另存备份，并以空白设置代替：\n") +
                         replaced.join(QLatin1Char('\n')),
                     kStartTitle, MsgIcon::Warning);
    if (!stuck.isEmpty())
        ui().message(QStringLiteral("以下设置文件无法读取，也无法另存备份，其中的设置不能使用，"
                                    "更改的设置也可能无法保存：\n") +
                         stuck.join(QLatin1Char('\n')) +
                         QStringLiteral("\n请检查这些文件和它们所在文件夹的写入权限。"),
                     kStartTitle, MsgIcon::Warning);
}
}  // namespace

bool prepareProgramStart() {
    settings().removeLeftScratch();
    settings().removeLeftSaves(settingsApps(settings()));
    replaceUnreadableSettings();
    ProgramFolderReport report;
    try {
        report = prepareProgramFolder();
    } catch (const DbError& error) {
        ui().message(QStringLiteral("无法建立程序的模板数据库，程序即将退出。\n") + error.message(),
                     QStringLiteral("数据库错误"), MsgIcon::Critical);
        return false;
    }
    for (const auto& [path, backup] : report.renewedTemplates)
        ui().message(
            QStringLiteral("程序文件夹中的模板数据库 %1 已损坏，已另存为 %2，并已重新建立。")
                .arg(shownPath(path), shownPath(backup)),
            kStartTitle, MsgIcon::Warning);
    QStringList unwritten;
    for (const QString& path : report.unwritten) unwritten << shownPath(path);
    if (!unwritten.isEmpty())
        ui().message(QStringLiteral("以下文件无法写入，程序将在下次启动时再写：\n") +
                         unwritten.join(QLatin1Char('\n')),
                     kStartTitle, MsgIcon::Warning);
    return true;
}

StartOutcome startProgram(SingleInstance& instance) {
    if (CheckExist(instance)) return StartOutcome::AnotherCopyRuns;
    return prepareProgramStart() ? StartOutcome::Ready : StartOutcome::FolderUnusable;
}

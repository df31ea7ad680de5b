#include "app/program_start.h"

#include <QDir>

#include "common/database.h"
#include "common/program_folder.h"
#include "common/ui_service.h"

bool prepareProgramStart() {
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
                .arg(QDir::toNativeSeparators(path), QDir::toNativeSeparators(backup)),
            QStringLiteral("启动"), MsgIcon::Warning);
    const QStringList& unwritten = report.unwritten;
    if (!unwritten.isEmpty())
        ui().message(QStringLiteral("以下文件无法写入，程序将在下次启动时再写：\n") +
                         unwritten.join(QLatin1Char('\n')),
                     QStringLiteral("启动"), MsgIcon::Warning);
    return true;
}

// The program: creates the application, prepares its folders and shows the first window.
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QStandardPaths>

#include "app/product.h"
#include "common/database.h"
#include "common/program_folder.h"
#include "common/ui_service.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("lotto3d"));
    setProgramFolders(QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation),
                      QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
                          .filePath(QStringLiteral("lotto3d")));
    try {
        prepareProgramFolder();
    } catch (const DbError& error) {
        ui().message(error.message(), QStringLiteral("数据库错误"), MsgIcon::Critical);
        return 1;
    }
    QLabel window(kProductName);
    window.setWindowTitle(kProductName);
    window.resize(480, 200);
    window.show();
    return app.exec();
}

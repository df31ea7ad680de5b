// The program: creates the application, prepares its folders, makes sure it runs once and
// shows the start-up window.
#include <QApplication>
#include <QDir>
#include <QStandardPaths>

#include "app/frmpre.h"
#include "app/program_start.h"
#include "app/single_instance.h"
#include "app/wiring.h"
#include "common/program_folder.h"
#include "common/qt_translation.h"
#include "common/state.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("lotto3d"));
    loadQtChineseTranslation();
    setProgramFolders(QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation),
                      QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
                          .filePath(QStringLiteral("lotto3d")));
    wireApplication();

    // The running copy is asked first, so a second start touches nothing of the first's.
    QDir().mkpath(programDir());
    SingleInstance instance(programDir());
    if (CheckExist(instance)) return 0;
    if (!prepareProgramStart()) return 1;
    QObject::connect(&instance, &SingleInstance::raiseRequested, &raiseProgramWindows);

    auto* start = new Frmpre;
    start->setAttribute(Qt::WA_DeleteOnClose);
    start->show();
    const int result = app.exec();
    // The open databases must close while Qt's SQL layer still exists, not at static exit.
    resetProgramState();
    return result;
}

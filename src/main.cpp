// The program: creates the application, prepares its folders, makes sure it runs once and
// shows the start-up window.
#include <QApplication>
#include <QDir>
#include <QStandardPaths>
#include <QTimer>

#include "app/frmpre.h"
#include "app/program_start.h"
#include "app/single_instance.h"
#include "app/wiring.h"
#include "common/program_folder.h"
#include "common/state.h"

// LOTTO3D_SMOKE_START set: a start with no one at the keyboard, as the build's own test runs
// the program. "进入系统" is pressed for the preselected user and the main window closed as
// soon as it is shown, so the exit status says whether a user could be entered.
static void pressEnterAndCloseWhenSmokeStart(Frmpre* start) {
    if (!qEnvironmentVariableIsSet("LOTTO3D_SMOKE_START")) return;
    QTimer::singleShot(0, start, [start] {
        start->Label3_Click();
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window->objectName() == QLatin1String("Frmmain") && window->isVisible())
                QTimer::singleShot(0, window, &QWidget::close);
    });
}

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("lotto3d"));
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
    pressEnterAndCloseWhenSmokeStart(start);
    const int result = app.exec();
    // The open databases must close while Qt's SQL layer still exists, not at static exit.
    resetProgramState();
    return result;
}

// The program: creates the application, prepares its folders, makes sure it runs once and
// shows the start-up window.
#include <QApplication>
#include <QDate>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QLocale>
#include <QPushButton>
#include <QStandardPaths>
#include <QTextStream>
#include <QTimer>
#include <csignal>

#include "app/frmpre.h"
#include "app/main_window/wiring.h"
#include "app/program_start.h"
#include "app/single_instance.h"
#include "desktop/bring_forward.h"
#include "desktop/chinese_locale.h"
#include "storage/database.h"
#include "storage/program_folder.h"

// LOTTO3D_SMOKE_START set: a start with no one at the keyboard, as the build's own tests run
// the program. "进入系统" is pressed for the preselected user and the main window closed as
// soon as it is shown, so the exit status says whether a user could be entered; set to
// "enter", the windows stay up, for a test that ends the program otherwise (its display gone).
static void pressEnterAndCloseWhenSmokeStart(Frmpre* start) {
    if (!qEnvironmentVariableIsSet("LOTTO3D_SMOKE_START")) return;
    const bool close = qgetenv("LOTTO3D_SMOKE_START") != "enter";
    QTimer::singleShot(0, start, [start, close] {
        start->Label3_Click();
        if (!close) return;
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window->objectName() == QLatin1String("Frmmain") && window->isVisible())
                QTimer::singleShot(0, window, &QWidget::close);
    });
}

// LOTTO3D_SMOKE_START also has the program say on its output how Qt's own widgets speak: a
// standard button, a folder's type name, a size and a date, as the build's test expects them
// in Chinese whatever the system's language.
static void reportQtLanguageWhenSmokeStart() {
    if (!qEnvironmentVariableIsSet("LOTTO3D_SMOKE_START")) return;
    const QDialogButtonBox buttons(QDialogButtonBox::Cancel);
    QTextStream(stdout) << "Qt: " << buttons.button(QDialogButtonBox::Cancel)->text() << " | "
                        << QFileIconProvider().type(QFileInfo(QDir::tempPath())) << " | "
                        << QLocale::system().formattedDataSize(50) << " | "
                        << QLocale::system().toString(QDate(2026, 12, 13), QLocale::ShortFormat)
                        << Qt::endl;
}

int main(int argc, char** argv) {
    // A display that goes while the program writes to it (its server killed, a remote session
    // dropped) must end the program through Qt's own exit, its databases closed, not by the
    // signal a write to a closed connection raises: the write fails instead, and Qt notices. A
    // handler rather than ignoring it, so that the programs it starts (the desktop's opener, an
    // editor) get the signal's usual meaning back at their start.
    struct sigaction writeToClosed {};
    writeToClosed.sa_handler = [](int) {};
    ::sigaction(SIGPIPE, &writeToClosed, nullptr);
    const std::unique_ptr<QApplication> app = createChineseApplication(argc, argv);
    QApplication::setApplicationName(QStringLiteral("lotto3d"));
    reportQtLanguageWhenSmokeStart();
    setProgramFolders(QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation),
                      QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
                          .filePath(QStringLiteral("lotto3d")));
    wireApplication();

    QDir().mkpath(programDir());
    SingleInstance instance(programDir());
    const StartOutcome outcome = startProgram(instance);
    if (outcome != StartOutcome::Ready) return outcome == StartOutcome::AnotherCopyRuns ? 0 : 1;
    QObject::connect(&instance, &SingleInstance::raiseRequested, &raiseProgramWindows);

    auto* start = new Frmpre;
    start->setAttribute(Qt::WA_DeleteOnClose);
    start->show();
    pressEnterAndCloseWhenSmokeStart(start);
    const int result = QApplication::exec();
    // An orderly end closes the databases while the application still stands; an exit() from
    // inside Qt (its display lost) closes them at exit, still ahead of Qt's SQL layer.
    closeOpenDatabases();
    return result;
}

// Shared main of every test program: the application created as the program creates it, on
// the offscreen platform and as on a system without a Chinese locale, so that every test
// shows the program's own language does not depend on the system's.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <stdexcept>

#include "desktop/chinese_locale.h"

namespace {

// A test that cannot run fails, it never skips: a skip anywhere (the test, its fixture, its
// suite's set-up) is turned into a failure that gives the skip's reason. Google Test holds a
// lock while it reports, so the failure is an exception it catches, not a new assertion.
class SkipIsFailure : public ::testing::EmptyTestEventListener {
    void OnTestPartResult(const ::testing::TestPartResult& result) override {
        if (result.skipped())
            throw std::runtime_error(std::string("a test that cannot run fails: ") +
                                     result.message());
    }
};

void useSystemWithoutChineseLocale() {
    for (const QString& name : QProcessEnvironment::systemEnvironment().keys())
        if (name.startsWith(QLatin1String("LC_"))) qunsetenv(name.toLatin1().constData());
    qunsetenv("LANGUAGE");
    qputenv("LANG", "C.UTF-8");
}

// Qt keeps settings of its own in the configuration folder (the file dialog's last folder and
// column widths). Each test program names a folder of its own, made only when Qt writes there
// (a child process ended with _exit leaves nothing) and removed at the end, so no test meets
// what another run or the user left.
class OwnQtConfigFolder {
  public:
    OwnQtConfigFolder()
        : path_(QDir::temp().filePath(
              QStringLiteral("lotto3d-tests-config-%1").arg(QCoreApplication::applicationPid()))) {
        QDir(path_).removeRecursively();
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(path_));
    }
    ~OwnQtConfigFolder() { QDir(path_).removeRecursively(); }
    OwnQtConfigFolder(const OwnQtConfigFolder&) = delete;
    OwnQtConfigFolder& operator=(const OwnQtConfigFolder&) = delete;

  private:
    QString path_;
};

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    useSystemWithoutChineseLocale();
    const OwnQtConfigFolder config;
    const std::unique_ptr<QApplication> app = createChineseApplication(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new SkipIsFailure);
    return RUN_ALL_TESTS();
}

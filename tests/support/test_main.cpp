// Shared main of every test program: the application created as the program creates it, on
// the offscreen platform and as on a system without a Chinese locale, so that every test
// shows the program's own language does not depend on the system's.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <cstdio>
#include <stdexcept>
#include <vector>

#include "desktop/chinese_locale.h"
#include "support/privileges.h"
#include "support/waiting_copy.h"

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

// CI runs every test: there a test that did not run fails the program.
bool underCi() {
    const QByteArray ci = qgetenv("CI");
    return !ci.isEmpty() && ci != "0" && ci != "false";
}

// A test whose surroundings need more privilege than this process has (support/privileges.h)
// failed only because a helper could not make them: it is reported as not run, with the reason,
// in the line CTest takes for a skip. Its failure stays in the program's own count, which main
// sets aside when nothing else failed.
class NotRunHere : public ::testing::EmptyTestEventListener {
  public:
    void OnTestStart(const ::testing::TestInfo&) override { forgetNotRunReason(); }
    void OnTestEnd(const ::testing::TestInfo& test) override {
        const QString reason = notRunReason();
        if (reason.isEmpty() || !test.result()->Failed()) return;
        const std::string line = std::string(test.test_suite_name()) + '.' + test.name() +
                                 ": not run here: " + reason.toStdString();
        std::printf("[  SKIPPED ] %s\n", line.c_str());
        std::fflush(stdout);
        notRun_.push_back(line);
    }
    const std::vector<std::string>& notRun() const { return notRun_; }

  private:
    std::vector<std::string> notRun_;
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
    // A copy of a test program started to stand for another program's process only waits to be
    // ended (support/waiting_copy.h).
    if (qEnvironmentVariableIsSet(kOnlyWaitVariable)) return ::pause();
    // First, while the process has one thread, as a user namespace needs.
    enterOwnNamespacesUnlessRoot();
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    useSystemWithoutChineseLocale();
    const OwnQtConfigFolder config;
    const std::unique_ptr<QApplication> app = createChineseApplication(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new SkipIsFailure);
    auto* notRunHere = new NotRunHere;
    ::testing::UnitTest::GetInstance()->listeners().Append(notRunHere);
    const int status = RUN_ALL_TESTS();
    const std::vector<std::string>& notRun = notRunHere->notRun();
    if (notRun.empty() ||
        std::size_t(::testing::UnitTest::GetInstance()->failed_test_count()) != notRun.size())
        return status;
    std::printf("%zu test(s) did not run here, for want of privileges; as root (as CI) they run:\n",
                notRun.size());
    for (const std::string& line : notRun) std::printf("  %s\n", line.c_str());
    return underCi() ? 1 : 0;
}

/*
 * Runs the current test a second time in a process of its own, so that the copy can end abruptly
 * while the caller goes on. run hands over the row, folder and write number as environment
 * variables and starts this same executable, filtered to that test; there ordersFor reads them
 * back, which tells child from parent. The last two functions inspect what stayed behind.
 */
#include "faults/killed_child.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QProcess>
#include <QTimer>

#include "support/write_faults.h"

namespace killed_child {
namespace {

constexpr char kRowEnv[] = "LOTTO3D_CRASH_ROW";
constexpr char kRootEnv[] = "LOTTO3D_CRASH_ROOT";
constexpr char kAtEnv[] = "LOTTO3D_CRASH_AT";
constexpr int kChildSeconds = 120;

}  // namespace

std::optional<Orders> ordersFor(const QString& row) {
    if (qEnvironmentVariable(kRowEnv) != row) return std::nullopt;
    return Orders{qEnvironmentVariable(kRootEnv), qEnvironmentVariableIntValue(kAtEnv)};
}

int run(const QString& row, const Orders& orders, const QString& temp,
        const QProcessEnvironment& extra) {
    // Null outside a running test, so run must be called from inside one.
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Goes in first: the four values below win over the same keys in it.
    env.insert(extra);
    env.insert(kRowEnv, row);
    env.insert(kRootEnv, orders.root);
    env.insert(kAtEnv, QString::number(orders.at));
    env.insert(QStringLiteral("TMPDIR"), temp);
    QProcess child;
    child.setProcessEnvironment(env);
    child.setStandardOutputFile(QProcess::nullDevice());
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QEventLoop loop;
    QObject::connect(&child, &QProcess::finished, &loop, &QEventLoop::quit);
    QObject::connect(&child, &QProcess::errorOccurred, &loop, &QEventLoop::quit);
    QTimer::singleShot(kChildSeconds * 1000, &loop, [&] { child.kill(); });
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=%1.%2")
                     .arg(QString::fromLatin1(test->test_suite_name()),
                          QString::fromLatin1(test->name()))});
    // A failed start may already have signalled, and a quit sent before exec would not end the
    // loop.
    if (child.state() != QProcess::NotRunning) loop.exec();
    child.waitForFinished();
    return child.exitStatus() == QProcess::NormalExit ? child.exitCode() : -1;
}

QStringList leftInTemp(const QString& temp) {
    // Names with a leading dot are listed only with Hidden.
    QStringList left =
        QDir(temp).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    left.removeIf([](const QString& name) { return name.startsWith(QLatin1String("runtime-")); });
    return left;
}

QStringList renamedWithoutFolderSync() {
    QStringList unsynced;
    for (const write_faults::RenameMade& rename : write_faults::renamesMade())
        if (!rename.folderSynced) unsynced << rename.path;
    return unsynced;
}

}  // namespace killed_child

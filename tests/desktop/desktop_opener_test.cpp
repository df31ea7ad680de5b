// Opening with the desktop's program through stand-in openers: scripts that fail, succeed
// or keep running, as xdg-open does on a desktop with no program, with one, or in its
// generic mode.
#include "desktop/desktop_opener.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "desktop/ui_service.h"

namespace {

using namespace std::chrono_literals;

class DesktopOpener : public ::testing::Test {
  protected:
    // An executable script `name` in the folder, its body after the shebang line.
    QString script(const QString& name, const QByteArray& body) {
        const QString path = dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\n" + body + "\n");
        file.close();
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                            QFileDevice::ExeOwner);
        return path;
    }
    QString seen() const {
        QFile file(dir.filePath("seen"));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    QTemporaryDir dir;
    const QString recorder = QStringLiteral("printf '%s|%s' \"$#\" \"$1\" > \"${0%/*}/seen\"");
};

TEST_F(DesktopOpener, SaysWhetherTheOpenerFoundAProgram) {
    const QString file = dir.filePath("打印 'Print' $(echo x).txt");
    const QUrl url = QUrl::fromLocalFile(file);
    EXPECT_TRUE(openWithDesktop(url, script("opens", recorder.toUtf8() + "\nexit 0")));
    EXPECT_EQ(seen(), "1|" + file);  // the path as one argument, no shell between
    EXPECT_TRUE(openWithDesktop(QUrl("http://example.invalid/a?b=c&d"),
                                script("opens", recorder.toUtf8())));
    EXPECT_EQ(seen(), "1|http://example.invalid/a?b=c&d");

    EXPECT_FALSE(openWithDesktop(url, script("finds-none", "exit 3")));
    EXPECT_FALSE(openWithDesktop(url, script("killed", "kill -9 $$")));
    EXPECT_FALSE(openWithDesktop(url, dir.filePath("no-such-opener")));
}

// An opener that runs the program it found until that ends has found one; the wait ends
// with the patience, not with the program.
TEST_F(DesktopOpener, AnOpenerStillRunningHasOpenedIt) {
    const QString opener = script("stays", "sleep 0.5\n" + recorder.toUtf8());
    QElapsedTimer clock;
    clock.start();
    EXPECT_TRUE(openWithDesktop(QUrl::fromLocalFile(dir.filePath("a.txt")), opener, 100ms));
    EXPECT_LT(clock.elapsed(), 400);
    QTRY_VERIFY_WITH_TIMEOUT(!seen().isEmpty(), 5000);  // it ran on to its end
}

// The program's service finds the opener on the search path.
TEST_F(DesktopOpener, TheServiceWaitsForXdgOpen) {
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(dir.path()));
    const QUrl url = QUrl::fromLocalFile(dir.filePath("Print.txt"));
    script("xdg-open", "exit 4");
    const bool failed = ui().openUrl(url);
    script("xdg-open", recorder.toUtf8());
    const bool opened = ui().openUrl(url);
    qputenv("PATH", path);
    EXPECT_FALSE(failed);
    EXPECT_TRUE(opened);
    EXPECT_EQ(seen(), "1|" + dir.filePath("Print.txt"));
}

}  // namespace

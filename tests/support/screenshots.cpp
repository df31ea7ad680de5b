/*
 * Grabs widgets into picture files, looking the folder up in the environment at each save; with
 * the variable unset, the name resolves against the current directory.
 */
#include "screenshots.h"

#include <QDir>
#include <QTest>
#include <QWidget>

QString screenshotFolder() {
    const QString folder = qEnvironmentVariable("LOTTO3D_SCREENSHOT_DIR");
    if (!folder.isEmpty()) QDir().mkpath(folder);
    return folder;
}

void saveScreenshot(QWidget& widget, const QString& name, int settleMs) {
    widget.show();
    if (settleMs > 0) QTest::qWait(settleMs);
    const QString path = QDir(screenshotFolder()).filePath(name);
    EXPECT_TRUE(widget.grab().save(path)) << path.toStdString();
}

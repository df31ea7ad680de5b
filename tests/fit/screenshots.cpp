/*
 * Grabs a widget as it is currently rendered and writes it under the folder named by the
 * environment, which is read on every call.
 */
#include "fit/screenshots.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QWidget>

QString screenshotFolder() {
    const QString folder = qEnvironmentVariable("LOTTO3D_SCREENSHOT_DIR");
    if (!folder.isEmpty()) QDir().mkpath(folder);
    return folder;
}

void saveScreenshot(QWidget& widget, const QString& name) {
    const QString path = QDir(screenshotFolder()).filePath(name);
    EXPECT_TRUE(widget.grab().save(path)) << path.toStdString();
}

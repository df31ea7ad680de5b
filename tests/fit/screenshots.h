#pragma once
// Pictures of windows for looking at their layout by eye, taken only when
// LOTTO3D_SCREENSHOT_DIR names a folder: LOTTO3D_SCREENSHOT_DIR=/tmp/shots tests/test_fit
// saves one picture of every window in every state the text-fit table looks at.
#include <QString>

class QWidget;

// The folder LOTTO3D_SCREENSHOT_DIR names, made when missing; empty when the variable is unset.
QString screenshotFolder();

// Saves the picture of the shown widget as `name` (a PNG file name) in the screenshot folder;
// a failed save fails the test.
void saveScreenshot(QWidget& widget, const QString& name);

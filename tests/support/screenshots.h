#pragma once
// Pictures of windows for looking at their layout by eye. They are taken only when
// LOTTO3D_SCREENSHOT_DIR names a folder, e.g. with LOTTO3D_SCREENSHOT_DIR=/tmp/shots
// QT_QPA_PLATFORM=xcb under xvfb-run -a -s "-screen 0 1920x1080x24" and a test program's
// --gtest_filter='*Screenshot*' (real fonts need a real display, not the offscreen one).
#include <gtest/gtest.h>

#include <QString>

class QWidget;

// The folder LOTTO3D_SCREENSHOT_DIR names, made when missing; empty when the variable is unset.
QString screenshotFolder();

// Skips the current test (or the fixture's SetUp) unless LOTTO3D_SCREENSHOT_DIR names a folder.
#define SKIP_UNLESS_SCREENSHOTS()        \
    if (!screenshotFolder().isEmpty()) { \
    } else                               \
        GTEST_SKIP() << "LOTTO3D_SCREENSHOT_DIR not set"

// Shows the widget, lets events run for `settleMs` so it lays out and paints, and saves its
// picture as `name` (a PNG file name) in the screenshot folder; a failed save fails the test.
void saveScreenshot(QWidget& widget, const QString& name, int settleMs = 300);

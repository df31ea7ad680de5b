#pragma once
// Tests of the main window on a user of its own: the dialogs scripted, a temporary program
// folder with one user entered, and the main window opened over a fixed work area. After each
// test the window closes and the screen's own work area is back.
#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>
#include <QRect>
#include <memory>
#include <optional>

#include "app/main_window/frmmain.h"
#include "app/main_window/frmmain_bars.h"
#include "app/main_window/frmmain_panel.h"
#include "desktop/geometry.h"
#include "support/history_fixture.h"
#include "support/scripted_ui.h"

// The main window's designed outer size.
inline const QRect kDesignWorkArea(0, 0, 800, 592);

class MainWindowTest : public ::testing::Test {
  protected:
    void TearDown() override {
        window.reset();
        setWorkAreaOverride(std::nullopt);
    }

    // Opens the main window for the user over `workArea` (the screen's own when none); the
    // test fails when the window must end at once. Callers that go on use the window, so they
    // wrap the call in ASSERT_NO_FATAL_FAILURE.
    void openMainWindow(std::optional<QRect> workArea = kDesignWorkArea) {
        ASSERT_TRUE(user.valid());
        if (workArea) setWorkAreaOverride(*workArea);
        window = std::make_unique<Frmmain>();
        ASSERT_FALSE(window->mustEnd());
    }

    template <typename T>
    T* find(const QString& name) const {
        T* found = window->findChild<T*>(name);
        EXPECT_TRUE(found) << name.toStdString();
        return found;
    }
    QString text(const QString& label) const { return find<QLabel>(label)->text(); }
    // Whether the bar of digit d at position p shows nothing but its background.
    bool barBlank(int p, int d) const {
        DigitBar* bar = window->panel().bar(p, d);
        const QImage image = bar->image();
        for (int y = 0; y < image.height(); ++y)
            if (image.pixelColor(image.width() / 2, y) != bar->background()) return false;
        return true;
    }

    ScriptedUi ui;
    TestUser user;
    std::unique_ptr<Frmmain> window;
};

/*
 * Answers where windows may stand and how thick their frames are, from the screen and Qt or from
 * two process-wide overrides. The other functions read through these overrides, so setting one
 * affects every later call.
 */
#include "desktop/geometry.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <utility>

namespace {
std::optional<QRect>& workAreaOverride() {
    static std::optional<QRect> area;
    return area;
}
std::function<QRect(const QWidget&)>& frameOverride() {
    static std::function<QRect(const QWidget&)> frame;
    return frame;
}
}  // namespace

QRect screenWorkArea(const QWidget* window) {
    if (workAreaOverride()) return *workAreaOverride();
    // Without a window, or one without a screen, the primary screen answers; with no screen at all
    // the result is an empty rectangle.
    const QScreen* shown =
        window && window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    return shown ? shown->availableGeometry() : QRect();
}

QRect clientInside(const QRect& outer, const QMargins& frame) {
    return outer.marginsRemoved(frame);
}

QRect frameRect(const QWidget& window) {
    return frameOverride() ? frameOverride()(window) : window.frameGeometry();
}

QMargins frameMargins(const QWidget& window) {
    // Each margin is the distance between matching edges: a frame starting at x 100 around a
    // client area at 104 gives a left margin of 4.
    const QRect outer = frameRect(window), inner = window.geometry();
    return QMargins(inner.left() - outer.left(), inner.top() - outer.top(),
                    outer.right() - inner.right(), outer.bottom() - inner.bottom());
}

void showOnWorkArea(QWidget& window) {
    if (!workAreaOverride()) return window.showMaximized();
    window.show();  // the frame is known once shown
    window.setGeometry(clientInside(*workAreaOverride(), frameMargins(window)));
}

void setWorkAreaOverride(std::optional<QRect> area) { workAreaOverride() = area; }

void setFrameOverride(std::function<QRect(const QWidget& window)> frame) {
    frameOverride() = std::move(frame);
}

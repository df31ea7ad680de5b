#pragma once
// Designed rectangles are in twips (15 twips make one pixel at 96 dpi); the windows that fill
// the screen take its work area from here.
#include <QMargins>
#include <QRect>
#include <functional>
#include <optional>

#include "common/numbers.h"

class QWidget;

struct TwipsRect {
    int left = 0, top = 0, width = 0, height = 0;

    QRect pixels() const {
        return QRect(twipsToPixels(left), twipsToPixels(top), twipsToPixels(width),
                     twipsToPixels(height));
    }
};

inline QRect twipsToRect(const TwipsRect& r) { return r.pixels(); }

inline QRect twipsRect(double left, double top, double width, double height) {
    return QRect(twipsToPixels(left), twipsToPixels(top), twipsToPixels(width),
                 twipsToPixels(height));
}

// The work area (the screen less the task bar) of the screen `window` is on, or of the
// primary screen; a fixed area when one is set.
QRect screenWorkArea(const QWidget* window);

// The client area of a window whose frame, of `frame` margins, covers `outer` exactly.
QRect clientInside(const QRect& outer, const QMargins& frame);

// Where a window's frame stands on the screen, as the window manager has it so far.
QRect frameRect(const QWidget& window);

// The margins a window's frame adds around its client area: none before a window manager
// has framed the shown window, and any at all, even below none, while it frames it.
QMargins frameMargins(const QWidget& window);

// Shows the window maximized, so that its frame covers the work area. With a fixed work
// area, which no screen has, it is shown on exactly that area instead.
void showOnWorkArea(QWidget& window);

// Fixes the work area every window sees (tests); nothing gives the screen's own back.
void setWorkAreaOverride(std::optional<QRect> area);

// Has `frame` tell where each window's frame stands, as a window manager still framing the
// windows may (tests); an empty function gives the real frames back.
void setFrameOverride(std::function<QRect(const QWidget& window)> frame);

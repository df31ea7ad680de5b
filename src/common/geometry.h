/*
 * Converts designed positions and sizes from twips to pixel rectangles.
 */
#pragma once
// Designed rectangles are in twips (15 twips make one pixel at 96 dpi).
#include <QRect>

#include "common/numbers.h"

struct TwipsRect {
    int left = 0, top = 0, width = 0, height = 0;

    // The size is converted apart from the position, so unlike in twipsToPixelRect adjoining
    // rectangles may miss by a pixel, and a zero width stays zero.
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

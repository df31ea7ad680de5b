#pragma once
// Chart windows are laid out in twips as designed (a rectangle of the design, in twips);
// 15 twips make one pixel at 96 dpi.
#include <QRect>

#include "common/numbers.h"

struct DesignRect {
    int left = 0, top = 0, width = 0, height = 0;

    QRect pixels() const {
        return QRect(twipsToPixels(left), twipsToPixels(top), twipsToPixels(width),
                     twipsToPixels(height));
    }
};

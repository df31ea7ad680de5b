#pragma once
// Controls of the selection windows are placed by their designed twips.
#include <QRect>

#include "common/numbers.h"

inline QRect twipsRect(double left, double top, double width, double height) {
    return QRect(twipsToPixels(left), twipsToPixels(top), twipsToPixels(width),
                 twipsToPixels(height));
}

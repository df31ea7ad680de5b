#pragma once
// Colours that stay the same whatever the desktop theme.
#include <QColor>

// The dark blue of the grid texts designed in the desktop's highlight or active title colour,
// both dark where the windows were designed. A theme's highlight may be light (Linux's reads at
// about 2.6:1 on green); this one reads at 4.5:1 or better on the light cells it is drawn on.
inline const QColor kDarkHighlight = QColor(0, 0, 128);

#pragma once
// The design of the workbench window in twips (15 twips = 1 pixel at 96 dpi): its size,
// the grid part on the left and the places of the later subsystems.
#include <QRect>

#include "desktop/geometry.h"
#include "workbench/workbench_panels.h"

class QWidget;

// Sets a control's geometry from twips relative to its parent (a frame's controls are
// placed relative to the frame).
void setTwipsGeometry(QWidget& control, const TwipsRect& rect);

constexpr int kWorkbenchWidth = 15300;  // with a frame, whole on a 1024-pixel screen
constexpr int kWorkbenchHeight = 9300;

// Where each place stands on the window.
TwipsRect placeRect(WorkbenchPlace place);

#include "workbench/workbench_layout.h"

#include <QWidget>

void setTwipsGeometry(QWidget& control, const TwipsRect& rect) {
    control.setGeometry(twipsToRect(rect));
}

TwipsRect placeRect(WorkbenchPlace place) {
    // The condition area covers the middle of the window: its frames stand at left 4920
    // (the search-mode frame) and 9000 (the bound boxes). The right column holds the rest.
    switch (place) {
        case WorkbenchPlace::ConditionArea:
            return {4860, 0, 6300, kWorkbenchHeight};
        case WorkbenchPlace::IntegratedFilter:
            return {11220, 60, 4080, 2580};
        case WorkbenchPlace::SuperFilters:
            return {11220, 2640, 4080, 3360};
        case WorkbenchPlace::ConditionSets:
            return {11220, 6000, 4080, 780};
        case WorkbenchPlace::TemplateFrame:
            return {11220, 6780, 4080, 2460};
    }
    return {};
}

#pragma once
// Building blocks of the main window: the designed twips rectangles of its controls and
// their scaling by the work-area factors.
#include <QRectF>
#include <QString>
#include <vector>

#include "desktop/designed_controls.h"

class QWidget;

// The kinds the load step scales differently.
enum class ControlKind { Label, Button, CheckBox, Picture, MaskedEdit, Grid, Container };

// A control's designed rectangle in twips (relative to its parent) and font size, scaled by
// the load step and turned into pixels.
class ControlScaler {
  public:
    void add(QWidget* widget, const QRectF& twips, ControlKind kind,
             double fontPoints = kDefaultFontPoints);
    // Left and width times x, top and height times y, fonts times x (not of picture boxes).
    void scale(double x, double y);
    // Puts every control at its rectangle in pixels and gives it its font size.
    void place() const;
    QRectF twipsOf(const QWidget* widget) const;
    double fontPointsOf(const QWidget* widget) const;

  private:
    struct Entry {
        QWidget* widget;
        QRectF twips;
        ControlKind kind;
        double fontPoints;
    };
    std::vector<Entry> entries_;
};

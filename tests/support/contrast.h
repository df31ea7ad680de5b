#pragma once
// How well one colour reads on another, as WCAG 2 measures it.
#include <QColor>
#include <QPalette>

// Text meant to be read needs this contrast at least.
constexpr double kLeastReadableContrast = 4.5;

// (L1 + 0.05) / (L2 + 0.05) of the relative luminances of two opaque colours, the lighter
// over the darker: from 1 (the same) to 21 (black and white).
double contrastRatio(const QColor& a, const QColor& b);

// The application's highlight set to a light blue, as Linux themes have it, for a scope: text
// drawn in the highlight would read poorly on light cells.
class LightHighlight {
  public:
    static inline const QColor kLightBlue = QColor(48, 140, 198);
    LightHighlight();
    ~LightHighlight();
    LightHighlight(const LightHighlight&) = delete;
    LightHighlight& operator=(const LightHighlight&) = delete;

  private:
    QPalette saved_;
};

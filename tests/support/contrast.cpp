/*
 * Weighs the linear light of a colour's three channels into one luminance and compares two of
 * those as a ratio. The guard swaps the palette of the whole application and puts the saved one
 * back at its end.
 */
#include "support/contrast.h"

#include <QApplication>
#include <algorithm>
#include <cmath>

namespace {
// An sRGB channel (0 to 1) as linear light.
double linear(double channel) {
    return channel <= 0.03928 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

double luminance(const QColor& colour) {
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) +
           0.0722 * linear(colour.blueF());
}
}  // namespace

double contrastRatio(const QColor& a, const QColor& b) {
    const double la = luminance(a), lb = luminance(b);
    // With max over min the order of the arguments does not matter.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

LightHighlight::LightHighlight() : saved_(QApplication::palette()) {
    QPalette palette = saved_;
    palette.setColor(QPalette::Highlight, kLightBlue);
    QApplication::setPalette(palette);
}

LightHighlight::~LightHighlight() { QApplication::setPalette(saved_); }

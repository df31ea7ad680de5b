#include "workbench/filters/integrated_tolerance.h"

#include <cmath>

#include "common/numbers.h"

namespace {

// A whole number as the boxes show it: its digits, no blanks.
QString wholeText(double value) { return QString::number(value + 0.0, 'f', 0); }

// A product a rounding error below a whole number counts as that number: the value is taken
// to 15 significant digits before it is floored (10 / 3 x 23 x 3 ...).
double floorOf15Digits(double value) {
    return std::floor(QString::number(value, 'g', 15).toDouble());
}

}  // namespace

std::optional<QString> toleranceCountForTicks(int ticked, const QString& percentText) {
    const double count = std::floor(ticked * leadingNumber(percentText) / 100 + 0.5);
    if (!(count > 0) || !std::isfinite(count)) return std::nullopt;
    return wholeText(count);
}

std::optional<QString> toleranceCountFromPercent(const QString& percentText, int ticked) {
    const std::optional<double> percent = toNumber(percentText);
    if (!percent) return std::nullopt;
    const double count = floorOf15Digits(*percent / 100 * ticked);
    if (!std::isfinite(count)) return std::nullopt;
    return wholeText(count);
}

std::optional<QString> tolerancePercentFromCount(const QString& countText, int ticked) {
    const std::optional<double> count = toNumber(countText);
    if (!count || ticked == 0) return std::nullopt;
    const double percent = floorOf15Digits(*count / ticked * 100);
    if (!std::isfinite(percent)) return std::nullopt;
    return wholeText(percent);
}

/*
 * Converts between text and numbers. The strict path runs toNumber and then roundTo, so typed text
 * and ready values share one rounding and range rule, and a failure at either step comes back as
 * an empty optional. leadingNumber is separate and takes what it can from the front. Both display
 * forms end in shortestDecimal.
 */
#include "common/numbers.h"

#include <QLocale>
#include <cmath>
#include <limits>

std::optional<double> toNumber(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) return std::nullopt;
    bool ok = false;
    const double value = trimmed.toDouble(&ok);
    if (!ok || !std::isfinite(value)) return std::nullopt;
    return value;
}

namespace {
template <typename T>
std::optional<T> roundTo(double value) {
    if (!std::isfinite(value)) return std::nullopt;
    const double rounded = std::nearbyint(value);  // default mode rounds halves to even
    // The range is tested after rounding: for int16_t, 32767.4 becomes 32767 and fits, while
    // 32767.5 becomes 32768 and gives nothing. T's limits must be exact as doubles, which those of
    // int64_t are not.
    if (rounded < std::numeric_limits<T>::min() || rounded > std::numeric_limits<T>::max())
        return std::nullopt;
    return static_cast<T>(rounded);
}
}  // namespace

std::optional<int16_t> roundToInt16(double value) { return roundTo<int16_t>(value); }
std::optional<int32_t> roundToInt32(double value) { return roundTo<int32_t>(value); }

std::optional<int16_t> toInt16(const QString& text) {
    const auto number = toNumber(text);
    return number ? roundToInt16(*number) : std::nullopt;
}

std::optional<int32_t> toInt32(const QString& text) {
    const auto number = toNumber(text);
    return number ? roundToInt32(*number) : std::nullopt;
}

double leadingNumber(const QString& text) {
    QString compact;
    compact.reserve(text.size());
    for (QChar c : text)
        if (c != QLatin1Char(' ') && c != QLatin1Char('\t')) compact.append(c);

    int i = 0;
    QString number;
    if (i < compact.size() && (compact[i] == QLatin1Char('-') || compact[i] == QLatin1Char('+')))
        number.append(compact[i++]);
    bool seenPoint = false;
    bool seenDigit = false;
    for (; i < compact.size(); ++i) {
        const QChar c = compact[i];
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            number.append(c);
            seenDigit = true;
        } else if (c == QLatin1Char('.') && !seenPoint) {
            number.append(c);
            seenPoint = true;
        } else {
            break;
        }
    }
    // A lone sign or point, as in "-" or "-.", holds no digit and reads as 0.
    if (!seenDigit) return 0.0;
    return number.toDouble();
}

QString shortestDecimal(double value) {
    // Negative zero equals 0 too, so it is written without a sign.
    if (value == 0) return QStringLiteral("0");
    // Fixed notation: a bound of 100000 reads "100000" in a reason, never "1e+05".
    return QString::number(value, 'f', QLocale::FloatingPointShortest);
}

// 0.1 + 0.2 is stored as 0.30000000000000004; the 15-digit pass makes it 0.3 again.
QString generalNumber(double value) {
    // Rounded to 15 significant digits, then written like any other number: in plain
    // decimal, which the boxes read back whole (an exponent would end their reading at "e").
    return shortestDecimal(QString::number(value, 'g', 15).toDouble());
}

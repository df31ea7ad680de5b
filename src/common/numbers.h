#pragma once
// Number reading and formatting used throughout: the strict conversions of typed answers,
// the lenient leading-number reading of condition boxes, and the display forms.
#include <QString>
#include <cstdint>
#include <optional>

// Whole number of a text, rounding halves to even ("2.5" -> 2, "3.5" -> 4); nothing when
// the text is not a number or the value lies outside the type's range.
std::optional<int16_t> toInt16(const QString& text);
std::optional<int32_t> toInt32(const QString& text);
// The same rounding for a value already numeric.
std::optional<int16_t> roundToInt16(double value);
std::optional<int32_t> roundToInt32(double value);
// A number of a text (blanks around it allowed), or nothing.
std::optional<double> toNumber(const QString& text);

// Lenient reading: blanks removed, an optional sign, then the leading digits with at most
// one point; whatever follows is ignored and nothing at all reads as 0.
// "1 2" -> 12, "2.5.1" -> 2.5, "" -> 0, "abc" -> 0.
double leadingNumber(const QString& text);

// Shortest decimal form, never with an exponent: 3 -> "3", 2.5 -> "2.5", 1e-8 -> "0.00000001".
QString shortestDecimal(double value);
// The value rounded to 15 significant digits, in the same plain decimal form:
// 100/3 -> "33.3333333333333". leadingNumber reads either form back to the value written.
QString generalNumber(double value);

// Whether a value is one digit of a draw, 0 to 9.
constexpr bool isDrawDigit(qint64 value) { return value >= 0 && value <= 9; }

// Designed sizes are in twips: 15 twips make one pixel at 96 dpi.
constexpr double kTwipsPerPixel = 15.0;
inline int twipsToPixels(double twips) { return static_cast<int>(twips / kTwipsPerPixel + 0.5); }

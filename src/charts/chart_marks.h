#pragma once
// What a chart box shows, as data: lines and dots in the box's user units with their colour
// and draw width in pixels, and the value tags that sit over the box. The chart logic builds
// these; the box widget only paints them, so every drawing can be checked without a screen.
#include <QPointF>
#include <QRgb>
#include <QString>
#include <array>
#include <vector>

namespace chart_colour {
constexpr QRgb Blue = 0xff0000ff;
constexpr QRgb Green = 0xff00ff00;
constexpr QRgb White = 0xffffffff;
constexpr QRgb Red = 0xffff0000;
constexpr QRgb Yellow = 0xffffff00;
constexpr QRgb Cyan = 0xff00ffff;
constexpr QRgb Magenta = 0xffff00ff;
constexpr QRgb DarkBlue = 0xff0000c0;
}  // namespace chart_colour

struct ChartMark {
    enum Kind { Line, Dot };
    Kind kind = Line;
    QPointF from;
    QPointF to;  // equals `from` for a dot
    QRgb colour = chart_colour::Blue;
    int width = 1;  // pixels, whatever the box's scale

    bool operator==(const ChartMark&) const = default;
};
using ChartMarks = std::vector<ChartMark>;

inline ChartMark lineMark(QPointF from, QPointF to, QRgb colour, int width = 1) {
    return {ChartMark::Line, from, to, colour, width};
}
inline ChartMark dotMark(QPointF at, QRgb colour, int width) {
    return {ChartMark::Dot, at, at, colour, width};
}

// A small label inside a box, placed by its top-left corner in the box's units.
struct ValueTag {
    bool visible = false;
    QString text;
    double left = 0;
    double top = 0;

    bool operator==(const ValueTag&) const = default;
};
// One row of tags of an enlarged chart, indexes 0..40.
constexpr int kTagCount = 41;
using TagRow = std::array<ValueTag, kTagCount>;

// The eight small-multiple windows, box by box, as designed.
#include "charts/small_multiples.h"

namespace {
// Rectangles here are in twips, with left and top measured in the window and not in the box.
constexpr int kBoxLabelHeight = 255;
constexpr int kClientWidth = 11880;

// Turns a member array chosen at compile time into a plain function of the arrays and a draw
// number, the form in which a box design stores its series. A new count chart needs only another
// template argument.
template <PerDraw<int16_t> ParamArrays::*Member>
int16_t countOf(const ParamArrays& p, int n) {
    return (p.*Member)[n];
}
// Remainder must be 0..2, the columns the FrmDiv3 boxes ask for; div5 below is used with 0..4.
template <int Remainder>
int16_t div3(const ParamArrays& p, int n) {
    return p.ParamDiv3[n][Remainder];
}
template <int Remainder>
int16_t div5(const ParamArrays& p, int n) {
    return p.ParamDiv5[n][Remainder];
}
// These flag accessors feed the pulse boxes. The box's two labels have to agree with what a set
// flag means, so change an accessor and its labels together.
bool sumEven(const ParamArrays& p, int n) { return p.ParamSumjonum[n]; }
template <int Position>
bool digitOdd(const ParamArrays& p, int n) {
    return p.ParamBitj[n][Position];
}
template <int Position>
bool digitSmall(const ParamArrays& p, int n) {
    return p.ParamBitsml[n][Position];
}

// A line at every whole y from `from` to `to`, green where y has the given parity.
std::vector<GridLine> grid(int from, int to, int greenParity) {
    std::vector<GridLine> lines;
    // Both ends are included: grid(1, 6, 1) gives green lines at 1, 3 and 5 and white ones at 2, 4
    // and 6. Keep `from` at 0 or more, because in C++ -1 % 2 is -1 and would match neither parity.
    for (int y = from; y <= to; ++y)
        lines.push_back(
            {double(y), y % 2 == greenParity ? chart_colour::Green : chart_colour::White});
    return lines;
}

// Labels level with the box's top and bottom edges.
std::vector<ChartText> edgeLabels(const QString& upper, const QString& lower, int left,
                                  const TwipsRect& box) {
    // Labels reach from `left` to the window's right edge; at left 11685 that is 195 twips.
    const int width = kClientWidth - left;
    // The lower label is raised by its own height to end at the box's bottom edge: a box at 120
    // with height 1575 gets it at 1440.
    return {{upper, {left, box.top, width, kBoxLabelHeight}},
            {lower, {left, box.top + box.height - kBoxLabelHeight, width, kBoxLabelHeight}}};
}

// Value labels at the listed tops.
std::vector<ChartText> valueLabels(int left, std::initializer_list<std::pair<int, int>> values) {
    std::vector<ChartText> labels;
    // Each pair is a value and the label's top in the window, so moving the box means changing the
    // tops as well.
    for (const auto& [value, top] : values)
        labels.push_back(
            {QString::number(value), {left, top, kClientWidth - left, kBoxLabelHeight}});
    return labels;
}

// Boxes of one window that share left edge, width, height, top value, grid and labels.
struct Stack {
    // Filled by position, so the field order matters. `top` is the value at the box's upper edge,
    // not a place in the window; trendBox takes that place as its own argument.
    int left, width, height, top;
    std::vector<GridLine> grid;
    int valueLeft, titleLeft, titleWidth;
    double titlePoints;
};

ChartBoxDesign trendBox(const Stack& s, const QString& name, int top, CountSeries series,
                        const QString& title) {
    ChartBoxDesign box;
    box.name = name;
    box.rect = {s.left, top, s.width, s.height};
    box.counts = series;
    box.top = s.top;
    box.grid = s.grid;
    // The title starts level with the box and is as tall as it, so it follows when the box is
    // moved.
    box.title = {title, {s.titleLeft, top, s.titleWidth, s.height}, s.titlePoints};
    // The scale labels come from the same top value as the box, with 0 at the bottom. A box
    // needing more labels replaces them afterwards, as frmtec2 does.
    box.labels = edgeLabels(QString::number(s.top), QStringLiteral("0"), s.valueLeft, box.rect);
    return box;
}

ChartBoxDesign pulseBox(const QString& name, TwipsRect rect, FlagSeries series, ChartText title,
                        const QString& lowerLabel, const QString& upperLabel, int labelLeft) {
    ChartBoxDesign box;
    box.name = name;
    box.rect = rect;
    box.flags = series;
    box.title = std::move(title);
    // The labels swap places here: pulseBox takes the lower one first, edgeLabels the upper one.
    box.labels = edgeLabels(upperLabel, lowerLabel, labelLeft, rect);
    return box;
}

const QString kRight = QStringLiteral("（鼠标右键可以选择打印）");

SmallMultipleDesign frmtec1() {
    // The boxes are 1575 high and 1680 apart, which leaves gaps of 105; the last ends at 8415,
    // inside the height of 8595. The grid covers 1..6, leaving the edges at 0 and 7 without a
    // line.
    const Stack s{360, 11295, 1575, 7, grid(1, 6, 1), 11685, 0, 255, 10.5};
    return {
        "Frmtec1",
        "参数走势" + kRight,
        "mnucan",
        kClientWidth,
        8595,
        {},
        {trendBox(s, "Picture1", 120, countOf<&ParamArrays::ParamJnum>, "奇数个数走势"),
         trendBox(s, "Picture2", 1800, countOf<&ParamArrays::ParamOnum>, "偶数个数走势"),
         trendBox(s, "Picture3", 3480, countOf<&ParamArrays::ParamBignum>, "大数个数走势"),
         trendBox(s, "Picture4", 5160, countOf<&ParamArrays::ParamSmlnum>, "小数个数走势"),
         trendBox(s, "Picture5", 6840, countOf<&ParamArrays::ParamCasenum>, "出现数字个数走势")}};
}

SmallMultipleDesign frmtec2() {
    // The scale of 70 is the one the enlarged sum chart uses, so a sum has the same relative
    // height in both.
    const Stack sum{360, 11295, 5655, 70, grid(1, 70, 0), 11715, 0, 255, 12};
    const Stack cpx{360, 11295, 2415, 20, grid(1, 20, 0), 11715, 0, 255, 12};
    ChartBoxDesign sumBox =
        trendBox(sum, "Picture1", 120, countOf<&ParamArrays::ParamSumnum>, "各期号码之和走势");
    // Replaces the two edge labels from trendBox with one for every ten. The tops were set by hand
    // for a box at 120 with height 5655: the line for 60 lies near 928 and its label starts at
    // 860.
    sumBox.labels = valueLabels(11715, {{70, 54},
                                        {60, 860},
                                        {50, 1666},
                                        {40, 2472},
                                        {30, 3278},
                                        {20, 4084},
                                        {10, 4890},
                                        {0, 5697}});
    // The window reads this flag to give the box a tooltip, a cursor and the click that opens the
    // enlarged chart; no other box sets it.
    sumBox.opensSumChart = true;
    ChartBoxDesign cpxBox =
        trendBox(cpx, "Picture2", 6000, countOf<&ParamArrays::ParamCpxnum>, "各期号码复杂度走势");
    cpxBox.labels = valueLabels(11715, {{20, 5957}, {10, 7140}, {0, 8303}});
    return {"Frmtec2", "和数参数走势" + kRight, "mnuSum", kClientWidth, 8595, {}, {sumBox, cpxBox}};
}

SmallMultipleDesign frmtec3() {
    // Here the grid reaches the top value, so a line also lies on the upper edge. The boxes are
    // 1380 high at steps of 1400.
    const Stack s{360, 11175, 1380, 6, grid(1, 6, 0), 11640, 0, 255, 0};
    return {
        "Frmtec3",
        "顺同走势" + kRight,
        "mnuShun",
        kClientWidth,
        8595,
        {},
        {trendBox(s, "Picture1", 0, countOf<&ParamArrays::ParamSeqnum>, "连同号走势"),
         trendBox(s, "Picture2", 1400, countOf<&ParamArrays::ParamHisequnum>, "高阶连同号走势"),
         trendBox(s, "Picture3", 2800, countOf<&ParamArrays::ParamArrnum>, "连顺号走势"),
         trendBox(s, "Picture4", 4200, countOf<&ParamArrays::ParamHiarrnum>, "高阶连顺号走势"),
         trendBox(s, "Picture5", 5600, countOf<&ParamArrays::ParamFarrnum>, "逆顺号走势"),
         trendBox(s, "Picture6", 7000, countOf<&ParamArrays::ParamHifarrnum>, "高阶逆顺号走势")}};
}

SmallMultipleDesign frmtec4() {
    // This grid runs 0..9 and so draws both edges, unlike the one for repeats, which leaves out 0
    // and 7.
    const Stack units{360, 11295, 1695, 9, grid(0, 9, 1), 11685, 0, 375, 10.5};
    const Stack repeats{360, 11295, 1455, 7, grid(1, 6, 1), 11685, 0, 255, 10.5};
    // Top and height are written again in the pulse box's title below; change them together.
    const TwipsRect pulseRect{360, 1920, 11295, 1410};
    return {
        "Frmtec4",
        "高级参数走势" + kRight,
        "mnuGao",
        kClientWidth,
        8070,
        {},
        {trendBox(units, "Picture1", 120, countOf<&ParamArrays::ParamSumgwnum>, "和数个位数走势"),
         pulseBox("Picture2", pulseRect, sumEven, {"和数奇偶脉冲", {0, 1920, 375, 1410}, 10.5},
                  "偶", "奇", 11685),
         trendBox(repeats, "Picture3", 3480, countOf<&ParamArrays::ParamEqulnum>, "重上期号走势"),
         trendBox(repeats, "Picture4", 5040, countOf<&ParamArrays::ParamHiEqulnum>, "高阶重号走势"),
         trendBox(repeats, "Picture5", 6600, countOf<&ParamArrays::ParamThsnum>, "同号个数走势")}};
}

SmallMultipleDesign frmDiv3() {
    // One box per remainder, 2600 high at steps of 2760, so the third ends at 8120.
    const Stack s{720, 10815, 2600, 7, grid(1, 6, 1), 11580, 240, 255, 12};
    return {"FrmDiv3",
            "除三分析" + kRight,
            "mnuDv3",
            kClientWidth,
            8595,
            {},
            {trendBox(s, "Picture1", 0, div3<0>, "除 3 余0"),
             trendBox(s, "Picture2", 2760, div3<1>, "除 3 余1"),
             trendBox(s, "Picture3", 5520, div3<2>, "除 3 余2")}};
}

SmallMultipleDesign frmDiv5() {
    // Five boxes share the window, hence 1516 high at steps of 1680; the last ends at 8236.
    const Stack s{840, 10815, 1516, 7, grid(1, 6, 1), 11670, 480, 255, 12};
    return {"FrmDiv5",
            "除五分析" + kRight,
            "mnuDv5",
            kClientWidth,
            8595,
            {},
            {trendBox(s, "Picture1", 0, div5<0>, "除 5 余 0"),
             trendBox(s, "Picture2", 1680, div5<1>, "除 5 余 1"),
             trendBox(s, "Picture3", 3360, div5<2>, "除 5 余 2"),
             trendBox(s, "Picture4", 5040, div5<3>, "除 5 余 3"),
             trendBox(s, "Picture5", 6720, div5<4>, "除 5 余 4")}};
}

// Pulse titles have a fixed height of 975 and a top of their own, so unlike trend titles they
// don't follow the box.
ChartText pulseTitle(const QString& caption, int top) { return {caption, {120, top, 255, 975}}; }

SmallMultipleDesign frmjo() {
    // The step between the boxes is 2120 but the height 2130, so neighbours overlap by 10 twips.
    auto rect = [](int top) { return TwipsRect{360, top, 11295, 2130}; };
    return {"Frmjo",
            "各位奇偶脉冲走势" + kRight,
            "mnuJo",
            kClientWidth,
            8640,
            "lb1",
            {pulseBox("Picture1(0)", rect(0), sumEven, pulseTitle("码和奇偶性", 480), "偶", "奇",
                      11685),
             pulseBox("Picture1(1)", rect(2120), digitOdd<1>, pulseTitle("1 位奇偶性", 2640), "奇",
                      "偶", 11685),
             pulseBox("Picture1(2)", rect(4240), digitOdd<2>, pulseTitle("2 位奇偶性", 4800), "奇",
                      "偶", 11685),
             pulseBox("Picture1(3)", rect(6360), digitOdd<3>, pulseTitle("3 位奇偶性", 7080), "奇",
                      "偶", 11685)}};
}

// The names start at index 1, matching the digit position. With a title array set, each box name
// needs its index in brackets, since the window takes the title's index from there.
SmallMultipleDesign frmbm() {
    auto rect = [](int top) { return TwipsRect{360, top, 11295, 2610}; };
    return {"Frmbm",
            "各位大小脉冲走势" + kRight,
            "mnuDx",
            kClientWidth,
            8595,
            "lb1",
            {pulseBox("Picture1(1)", rect(0), digitSmall<1>, pulseTitle("1 位大小性", 720), "小",
                      "大", 11685),
             pulseBox("Picture1(2)", rect(2880), digitSmall<2>, pulseTitle("2 位大小性", 3720),
                      "小", "大", 11685),
             pulseBox("Picture1(3)", rect(5760), digitSmall<3>, pulseTitle("3 位大小性", 6720),
                      "小", "大", 11685)}};
}
}  // namespace

const std::vector<SmallMultipleDesign>& smallMultipleDesigns() {
    // Built once, at the first call, and then shared, so the reference stays valid while the
    // program runs. The designs use kRight, so don't call this while another file's globals are
    // still being initialised.
    static const std::vector<SmallMultipleDesign> designs{
        frmtec1(), frmtec2(), frmtec3(), frmtec4(), frmDiv3(), frmDiv5(), frmjo(), frmbm()};
    return designs;
}

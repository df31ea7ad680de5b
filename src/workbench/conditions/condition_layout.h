#pragma once
// The design of the condition area in window twips. The page rows run down the middle of the
// window at the height of their boxes in Frame9 and Frame10; the option frames stand in the
// column to their left, above and below the search-mode frame Frame1.
#include "workbench/workbench_layout.h"

namespace condition_layout {

constexpr double kFontPoints = 8;
constexpr double kSearchFontPoints = 9;  // the bold captions of the search-mode frame

// Frame9 (bound boxes) and Frame10 (count and list boxes) cover the same rectangle.
constexpr TwipsRect kBoxFrames{9000, 0, 2000, 8415};
constexpr int kRowTop = 120;
constexpr int kRowPitch = 308;
constexpr int kRowHeight = 285;
inline int rowTop(int screenRow) { return kRowTop + kRowPitch * screenRow; }

// Inside Frame9: low box, "到", high box, and on the position rows the parity ticks.
constexpr int kLowLeft = 15, kBoundWidth = 420;
constexpr int kToLeft = 435, kToWidth = 195;
constexpr int kHighLeft = 630;
constexpr int kOddLeft = 1060, kEvenLeft = 1525, kParityWidth = 465;
// Inside Frame10: count box, "个", list box.
constexpr int kCountLeft = 0, kCountWidth = 255;
constexpr int kUnitLeft = 270, kUnitWidth = 165;
constexpr int kListLeft = 440, kListWidth = 1520;

// The page rows (window): the integrated filter's tick, the page button, the period list.
constexpr int kTickLeft = 6630, kTickWidth = 225;
constexpr int kPageLeft = 6855, kPageWidth = 1200;
constexpr int kPeriodLeft = 8070, kPeriodWidth = 915, kPeriodHeight = 300;

// The left column, 1695 twips wide, beside the grid.
constexpr int kColumnLeft = 4920, kColumnWidth = 1695;
constexpr TwipsRect kKeepFrame{kColumnLeft, 0, kColumnWidth, 555};  // "参数过滤设置方式"
constexpr TwipsRect kPositionFrame{kColumnLeft, 600, kColumnWidth, 555};  // "参数过滤选择"
constexpr TwipsRect kOrderFrame{kColumnLeft, 1200, kColumnWidth, 555};  // "生克过滤是否顺序对应"
constexpr TwipsRect kAllPagesPeriod{kColumnLeft, 1845, kColumnWidth, 300};  // Combo1(20)
constexpr TwipsRect kSearchFrame{kColumnLeft, 5400, kColumnWidth, 1455};    // Frame1
constexpr TwipsRect kLogicFrame{kColumnLeft, 6900, kColumnWidth, 1260};  // "多参数整合过滤"

}  // namespace condition_layout

#pragma once
// The digit picks of the three positions (g.DigitPicked, PickedCount, PickedDigits,
// PickedSlot, PickedText) and the operations that change them. Plain logic on g: the
// operations report which digits' looks (bar, label colour, tick) must follow the new state,
// and the panel shows them.
#include <QString>
#include <bitset>
#include <cstdint>

// Digits 0..9 of one position whose look has to be redrawn.
using TouchedDigits = std::bitset<10>;

// The whole-position commands of the buttons indexed 10, 11 and 12.
enum WholePositionOp : int16_t { kInvertPicks = 10, kClearPicks = 11, kPickAll = 12 };

bool validPosition(int position);
bool validDigit(int digit);

// An unpicked digit's PickedSlot is always 0.

// Toggles the digit (Clisksel and CliskselCmd): picked digits go to the end of the list,
// unpicked ones leave it and the later picks move up one slot keeping their order.
// Ends with the pick-label step. Out-of-range arguments change nothing.
TouchedDigits togglePick(int position, int digit);
// Picks the digit unless it is already picked (CliskselAdd); the pick-label step runs anyway.
TouchedDigits addPick(int position, int digit);
// Invert, clear or pick all of one position (Selagan); every digit of it is touched.
TouchedDigits pickWholePosition(int position, int op);

// The pick-label step: PickedText(p) rebuilt from the list, " 7  2 " for picks 7 then 2.
void rebuildPickedText(int position);
QString pickedTextOf(int position);

// The enabling rule of CmdSupLst and mnuSuplst: every position has at least one pick.
bool everyPositionPicked();

// Bar rule in the bar box's own units: the box is kBarScaleWidth wide and
// 4 x workScaleY high, the top standing for 12 percent and the bottom for 8 percent.
constexpr double kBarScaleWidth = 100.0;
struct BarSpan {
    double top;          // y of the coloured part's top (may lie outside the box)
    double bottom;       // y below the box's bottom edge
    double scaleHeight;  // the box's inner height in its own units
};
BarSpan barSpan(double percent, double workScaleY);
// The coloured share of the box's inner height, 0..1: (percent - 8) / 4, clipped.
double barFillFraction(double percent);

/*
 * Keeps the picks of three positions in the shared state g, where each position has a flag per
 * digit, an ordered list with its count, the slot of each digit and a display text. Slots count
 * from 1, and PickedDigits and PickedSlot must mirror each other. The public operations check
 * their arguments, change flag and list together, bring the text up to date and return the digits
 * to redraw. Two further functions turn a percentage into bar geometry.
 */
#include "selection/pick_state.h"

#include <algorithm>

#include "common/state.h"

namespace {

constexpr int kMaxSlot = 10;

void appendToList(int p, int d) {
    if (g.PickedCount[p] >= kMaxSlot) return;  // keeps a broken state from writing past slot 10
    const int slot = ++g.PickedCount[p];
    g.PickedDigits[p][slot] = static_cast<int16_t>(d);
    g.PickedSlot[p][d] = static_cast<int16_t>(slot);
}

// With picks 7, 2, 5, taking out 2 lowers the count to 2, copies 5 from slot 3 to slot 2 and
// lowers its PickedSlot to 2. Slot 3 keeps its old value, which lies past the count.
void takeOutOfList(int p, int d) {
    if (g.PickedCount[p] <= 0) return;
    const int count = --g.PickedCount[p];
    for (int j = std::max<int>(g.PickedSlot[p][d], 1); j <= count; ++j) {
        const int moved = g.PickedDigits[p][j + 1];
        g.PickedDigits[p][j] = static_cast<int16_t>(moved);
        if (validDigit(moved)) --g.PickedSlot[p][moved];
    }
    g.PickedSlot[p][d] = 0;
}

TouchedDigits allDigits() { return TouchedDigits().set(); }

}  // namespace

bool validPosition(int position) { return position >= 1 && position <= 3; }
bool validDigit(int digit) { return digit >= 0 && digit <= 9; }

// The position is used as an index without a check, so it must be 1 to 3. Clamping the count keeps
// the loop inside the ten slots.
QString pickedTextOf(int position) {
    QString text;
    const int count = std::clamp<int>(g.PickedCount[position], 0, kMaxSlot);
    for (int j = 1; j <= count; ++j)
        text += QLatin1Char(' ') + QString::number(g.PickedDigits[position][j]) + QLatin1Char(' ');
    return text;
}

void rebuildPickedText(int position) {
    if (validPosition(position)) g.PickedText[position] = pickedTextOf(position);
}

TouchedDigits togglePick(int position, int digit) {
    if (!validPosition(position) || !validDigit(digit)) return {};
    bool& picked = g.DigitPicked[position][digit];
    picked = !picked;
    if (picked)
        appendToList(position, digit);
    else
        takeOutOfList(position, digit);
    rebuildPickedText(position);
    return TouchedDigits().set(digit);
}

// A digit that is already picked keeps its slot and gives an empty set, so nothing is redrawn for
// it.
TouchedDigits addPick(int position, int digit) {
    if (!validPosition(position) || !validDigit(digit)) return {};
    const bool wasPicked = g.DigitPicked[position][digit];
    g.DigitPicked[position][digit] = true;
    if (!wasPicked) appendToList(position, digit);
    rebuildPickedText(position);
    return wasPicked ? TouchedDigits() : TouchedDigits().set(digit);
}

TouchedDigits pickWholePosition(int position, int op) {
    if (!validPosition(position)) return {};
    const int p = position;
    switch (op) {
        // Picks 7, 2 become 0, 1, 3, 4, 5, 6, 8, 9. Taking out and appending digit by digit keeps
        // the list and the slots matched at each step.
        case kInvertPicks:
            // Old picks leave and new ones join in rising digit order.
            for (int d = 0; d <= 9; ++d) {
                bool& picked = g.DigitPicked[p][d];
                picked = !picked;
                if (picked)
                    appendToList(p, d);
                else
                    takeOutOfList(p, d);
            }
            rebuildPickedText(p);
            break;
        case kClearPicks:
            // The list keeps its leftovers (never read past the count); an unpicked digit
            // has no slot.
            g.PickedCount[p] = 0;
            g.PickedText[p].clear();
            g.DigitPicked[p].fill(false);
            g.PickedSlot[p].fill(0);
            break;
        case kPickAll:
            // Digits go in rising order whatever was picked before: digit 4 always lands in slot
            // 5.
            g.PickedCount[p] = 10;
            for (int j = 1; j <= 10; ++j) {
                g.DigitPicked[p][j - 1] = true;
                g.PickedDigits[p][j] = static_cast<int16_t>(j - 1);
                g.PickedSlot[p][j - 1] = static_cast<int16_t>(j);
            }
            rebuildPickedText(p);
            break;
        // An unknown op changes no pick, yet all ten digits are still reported as touched.
        default:
            break;
    }
    return allDigits();
}

bool everyPositionPicked() {
    return g.PickedCount[1] >= 1 && g.PickedCount[2] >= 1 && g.PickedCount[3] >= 1;
}

// With percent 10 and workScaleY 100 the top is 200 in a box 400 high, so the lower half is
// coloured. At 13 percent the top is -100, above the box.
BarSpan barSpan(double percent, double workScaleY) {
    return {workScaleY * (12.0 - percent), 4.0 * workScaleY + 32.0, 4.0 * workScaleY};
}

// 11 percent gives 0.75; 8 or less gives 0, and 12 or more gives 1.
double barFillFraction(double percent) { return std::clamp((percent - 8.0) / 4.0, 0.0, 1.0); }

/*
 * Copies filter conditions between a ConditionSetValues and the controls of a ConditionArea.
 * Restoring settles list mode first, because the state Option36 ends in decides which boxes are
 * filled. A template step takes the same path as a named set, but adds the option pairs and page
 * ticks, which it reads straight from the row.
 */
#include "workbench/templates/condition_set_controls.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>

#include "workbench/conditions/condition_area.h"
#include "workbench/filters/super_filter_steps.h"

namespace {

// A stored empty text clears the box; only a missing value leaves it alone.
void setText(QLineEdit& box, const std::optional<QString>& text) {
    if (text) box.setText(*text);
}

// Without a stored value the option stays as it is, but the frame is still hidden if the option is
// off. If the option is already on, checking it again sends no toggle, so the click reaction does
// not run.
void restoreListMode(ConditionArea& area, const std::optional<bool>& listMode) {
    QRadioButton& option = area.Option36();
    if (listMode && *listMode) {
        option.setChecked(true);  // its toggle runs the click reaction
    } else if (listMode) {
        // An option of an exclusive group cannot be cleared while exclusive; no other option
        // of the group takes its place.
        option.setAutoExclusive(false);
        option.setChecked(false);
        // Exclusivity must come back, or later clicks in the group could leave two options
        // selected.
        option.setAutoExclusive(true);
    }
    // The boxes in view are those of the mode the pages now filter by.
    if (!option.isChecked()) area.Frame10().hide();
}

void restorePageBoxes(ConditionArea& area, const ConditionSetValues& values) {
    // The mode is read from the control, since the set's own listMode may have no value.
    const bool listMode = area.Option36().isChecked();
    for (const ConditionPage& page : conditionPages()) {
        const PageSetTexts& texts = values.of(page);
        if (listMode) {
            setText(area.box(page, page.boxes.list), texts.list);
        } else {
            setText(area.box(page, page.boxes.low), texts.low);
            setText(area.box(page, page.boxes.high), texts.high);
        }
    }
    // In list mode the bounds and parity ticks are not put back, even if the set holds them.
    if (listMode) return;
    for (int k = 0; k < kParityTickCount; ++k)
        if (values.parity[k]) area.Check2(kFirstParityTick + k).setChecked(*values.parity[k]);
}

void restoreTolerance(ConditionArea& area, const ConditionSetValues& values) {
    setText(area.TxtRc(1), values.tolerancePercent);
    setText(area.TxtRc(0), values.toleranceCount);
}

void restoreTicks(ConditionArea& area, const QSqlRecord& row) {
    for (int i : check1Indexes()) {
        const QVariant value = mobanField(row, QStringLiteral("chk%1").arg(i));
        bool ok = false;
        const int state = value.toInt(&ok);
        // Null, non-numeric and out-of-range values leave the tick alone. Of the accepted 0 to 2,
        // both 1 and 2 tick the box.
        if (value.isNull() || !ok || state < 0 || state > 2) continue;
        area.Check1(i).setChecked(state != 0);
    }
}

// Any nonzero number selects yes, so 1 and -1 act alike; text that is not a number reads as 0 and
// selects no.
void restorePair(QRadioButton& yes, QRadioButton& no, const QVariant& value) {
    if (value.isNull()) return;
    (value.toInt() != 0 ? yes : no).setChecked(true);
}

}  // namespace

// The boxes of both modes are read whichever is active, so the set also keeps the texts of the
// mode not in use.
ConditionSetValues readConditionBoxes(const ConditionArea& area) {
    ConditionSetValues values;
    values.listMode = area.Option36().isChecked();
    for (const ConditionPage& page : conditionPages()) {
        PageSetTexts& texts = values.of(page);
        texts.list = area.box(page, page.boxes.list).text();
        texts.low = area.box(page, page.boxes.low).text();
        texts.high = area.box(page, page.boxes.high).text();
    }
    for (int k = 0; k < kParityTickCount; ++k)
        values.parity[k] = area.Check2(kFirstParityTick + k).isChecked();
    values.tolerancePercent = area.TxtRc(1).text();
    values.toleranceCount = area.TxtRc(0).text();
    return values;
}

void restoreConditionSet(ConditionArea& area, const ConditionSetValues& values) {
    restoreListMode(area, values.listMode);
    restorePageBoxes(area, values);
    restoreTolerance(area, values);
}

void restoreConditionSetStep(ConditionArea& area, const QSqlRecord& row) {
    restorePair(area.Option37(0), area.Option37(1), mobanField(row, QStringLiteral("ljh")));
    restorePair(area.Option1(0), area.Option1(1), mobanField(row, QStringLiteral("baoliu")));
    const ConditionSetValues values = conditionSetFromRecord(row);
    // List mode has to precede the page boxes, which are chosen by Option36's state.
    restoreListMode(area, values.listMode);
    restorePageBoxes(area, values);
    // The ticks first: each change recounts the tolerance, which must end as stored.
    restoreTicks(area, row);
    restoreTolerance(area, values);
}
